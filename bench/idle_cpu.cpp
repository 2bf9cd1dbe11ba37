// CPU used by the console demo while it waits 10 s for a key, its idle hook
// repainting. Usage: bench_idle_cpu [path to console_demo]
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MeasureSeconds = 10;

// utime + stime of pid in seconds from /proc; negative when unreadable.
double ProcCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');  // the command name may hold blanks
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Fields 3..13 come first; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads and drops the child's output until deadline, so it never blocks on
// a full pty; false once the child's side is closed.
bool Drain(int master, Clock::time_point deadline, long& bytes) {
    char buffer[65536];
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* demo = argc > 1 ? argv[1] : "build/tests/console_demo";
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(demo, demo, "picture", static_cast<char*>(nullptr));
        std::fprintf(stderr, "cannot start %s\r\n", demo);
        _exit(127);
    }

    long bytes = 0;
    // Let it start and draw before the measured span.
    if (!Drain(master, Clock::now() + std::chrono::seconds(1), bytes)) {
        std::fprintf(stderr, "%s ended at start\n", demo);
        return 1;
    }
    double before = ProcCpuSeconds(pid);
    auto start = Clock::now();
    long startBytes = bytes;
    bool alive = Drain(master, start + std::chrono::seconds(MeasureSeconds), bytes);
    double after = ProcCpuSeconds(pid);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();

    if (alive) {
        ssize_t ignored = write(master, "q", 1);
        (void)ignored;
        Drain(master, Clock::now() + std::chrono::seconds(2), bytes);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    struct rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    double total = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;

    double idle = after - before;
    std::printf("idle wait:      %.1f s\n", wall);
    std::printf("idle CPU:       %.3f s (%.3f %% of one core)\n", idle, 100.0 * idle / wall);
    std::printf("output meanwhile: %ld bytes\n", bytes - startBytes);
    std::printf("whole run CPU:  %.3f s (start-up, idle wait and exit)\n", total);
    return alive ? 0 : 1;
}
