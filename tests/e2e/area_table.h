// Helpers for end-to-end tests of tarv on a real area table: records as the
// host writes them, a second program that holds the file, and runs of tarv
// with no terminal at all.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tarv_e2e {

// One area record's fields.
struct Area {
    std::string Description;
    std::string DownloadPath;
    std::string UploadPath;
    int16_t Security = 10;
    uint8_t PreviewArea = 0;
    uint8_t AccessEqual = 0;
};

// The record's 256 bytes; everything not set is a pattern, so that stray
// writes would show.
inline std::string RecordBytes(const Area& area) {
    std::string record(256, '\0');
    for (int i = 0; i < 256; ++i)
        record[i] = static_cast<char>(0xA5 ^ i);
    auto put = [&](int offset, const std::string& text) {
        record[offset] = static_cast<char>(text.size());
        record.replace(offset + 1, text.size(), text);
    };
    record[0] = static_cast<char>(area.Security & 0xFF);
    record[1] = static_cast<char>((area.Security >> 8) & 0xFF);
    put(2, area.Description);
    put(43, area.DownloadPath);
    put(104, area.UploadPath);
    record[165] = static_cast<char>(area.PreviewArea);
    record[166] = static_cast<char>(area.AccessEqual);
    return record;
}

inline std::string TableBytes(const std::vector<Area>& areas) {
    std::string bytes;
    for (const Area& area : areas)
        bytes += RecordBytes(area);
    return bytes;
}

// A second program holding the area file (tests/tools/share_holder).
class Holder {
  public:
    // Starts share_holder MODE FILE SECONDS and waits until it holds.
    bool Start(const std::string& mode, const std::string& file, int seconds) {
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
    ~Holder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};

// How a run without a terminal went.
struct PlainRun {
    int Code = -1;  // the exit code; -1 when it did not exit, -2 when killed at the deadline
    std::string Out;
    std::string Err;
};

// Runs tarv in dir with no terminal and no controlling terminal: standard
// input from input (a pipe), standard output and error into pipes. A run
// still going after deadlineMs is killed.
inline PlainRun RunWithoutTerminal(const TempDir& dir, const std::vector<std::string>& args,
                                   const std::string& input = "", int deadlineMs = 30000) {
    PlainRun run;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        if (chdir(dir.Path().c_str()) != 0)
            _exit(126);
        setsid();
        std::vector<char*> argv = {const_cast<char*>(TARV_BINARY)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TARV_BINARY, argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(inPipe[1], input.data(), input.size()) < 0) {
    }
    close(inPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.Out, &run.Err};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, 2, left) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0)
            close(f.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.Code = killed ? -2 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
}

}  // namespace tarv_e2e
