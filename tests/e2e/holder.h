// A second program holding the area file (tests/tools/share_holder), started
// outside the terminal, for the end-to-end tests.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace tarv_e2e {

// The second line, on standard error, of a run without a screen that a
// holder kept out of TARVREA.DAT for the whole of the retries.
inline constexpr const char* HeldTooLong =
    "tarv: TARVREA.DAT stayed held by another program for 10 seconds (open in a mode that keeps "
    "tarv out, or locked whole); try again once it lets go (fuser -v TARVREA.DAT shows who has it "
    "open).\n";

// A second program holding the area file, started outside the terminal.
class Holder {
  public:
    // Starts share_holder MODE FILE SECONDS and waits until it holds.
    bool Start(const std::string& mode, const std::string& file, double seconds) {
        int out[2];
        if (pipe(out) != 0)
            return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::string time = std::to_string(seconds);
            execl(SHARE_HOLDER_BINARY, SHARE_HOLDER_BINARY, mode.c_str(), file.c_str(),
                  time.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string seen;
        char buffer[256];
        ssize_t got;
        while (seen.find("holding") == std::string::npos &&
               (got = read(out[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        return seen.find("holding") != std::string::npos;
    }
    // Whether the holder is still there (and so still holds what it took).
    // The ended holder is left for Wait to take.
    bool Running() const {
        if (pid_ <= 0)
            return false;
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    // Waits until the holder has let go and ended; its exit code.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ends a holder still holding at once.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    ~Holder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};
}  // namespace tarv_e2e
