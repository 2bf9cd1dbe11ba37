/*
 * Drives a program in a pseudo-terminal and measures its output, CPU time and memory. The wait
 * methods pump the session, and the observer installed by the constructor adds each piece of
 * output to the counters that Mark resets. A measurement therefore calls Mark, sends its input,
 * waits, and then reads the counters.
 */
#include "bench/all/tarv_session.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tarv_bench {

double WallSeconds() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Micros(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

TarvSession::TarvSession() {
    // The observer holds this object's address, so the object must stay where it was built.
    session_.SetOutputObserver([this](std::string_view piece) {
        lastRead_ = SteadyClock::now();
        output_.append(piece);
        bytes_ += piece.size();
        ++pieces_;
    });
}

bool TarvSession::Start(const std::vector<std::string>& argv, const std::string& dir) {
    return Start(argv, dir, {{"TARV_DRIVE_C", dir}});
}

bool TarvSession::Start(const std::vector<std::string>& argv, const std::string& dir,
                        const std::vector<std::pair<std::string, std::string>>& env) {
    tarv_e2e::LaunchOptions options;
    options.Argv = argv;
    options.WorkDir = dir;
    options.Env = env;
    if (!session_.Start(options)) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0].c_str(), session_.Error().c_str());
        return false;
    }
    return true;
}

void TarvSession::Mark() {
    // lastRead_ is kept, so until new output comes LastReadAt still gives a time from before the
    // mark.
    output_.clear();
    bytes_ = 0;
    pieces_ = 0;
}

bool TarvSession::WaitQuiet(int quietMs, int deadlineMs) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(deadlineMs);
    while (SteadyClock::now() < deadline) {
        // Each piece of output starts the quiet span anew; a negative result ends the wait as a
        // failure.
        int got = session_.Pump(quietMs);
        if (got == 0)
            return true;
        if (got < 0)
            return false;
    }
    return false;
}

void TarvSession::WaitForMoment(double from, double to) {
    for (;;) {
        double now = WallSeconds();
        double into = now - std::floor(now);
        if (into >= from && into < to)
            break;
        // Past the window, the wait runs into the next second: from 0.2 at 0.7 gives 1.0 - 0.7 +
        // 0.2 = 0.5 s. The extra millisecond below makes up for the cast cutting off fractions.
        double wait = into < from ? from - into : 1.0 - into + from;
        if (session_.Pump(static_cast<int>(wait * 1000) + 1) < 0)
            return;
    }
    // What the clock sent meanwhile is taken in before anything is timed.
    while (session_.Pump(0) > 0) {
    }
}

bool TarvSession::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        // When time is up, the condition gets one last test instead of counting as failed.
        if (left.count() <= 0)
            return done();
        int got = session_.Pump(static_cast<int>(left.count()));
        if (got < 0)
            return done();
        if (got == 0)
            continue;
        while (session_.Pump(0) > 0) {
        }
        if (done())
            return true;
    }
}

double TarvSession::CpuSeconds() const {
    // schedstat counts nanoseconds on the CPU; stat only clock ticks.
    std::ifstream schedstat("/proc/" + std::to_string(Pid()) + "/schedstat");
    long long ns = -1;
    if (schedstat >> ns && ns >= 0)
        return static_cast<double>(ns) / 1e9;
    std::ifstream in("/proc/" + std::to_string(Pid()) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in brackets and may itself hold blanks or brackets, so fields are
    // counted from the last one.
    size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long ticks = 0;
    // The text after the bracket begins with field 3; fields 14 and 15 are user and system time in
    // clock ticks.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15)
            ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ProcStatusValue(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    size_t length = std::strlen(key);
    while (std::getline(in, line)) {
        // The key includes its colon, so a longer name does not match; stol skips the blanks and
        // stops before a unit, so "VmHWM: 5120 kB" gives 5120.
        if (line.compare(0, length, key) == 0)
            return std::stol(line.substr(length));
    }
    return -1;
}

long TarvSession::PeakKiB() const {
    return ProcStatusValue(Pid(), "VmHWM:");
}

long TarvSession::Wakeups() const {
    return ProcStatusValue(Pid(), "voluntary_ctxt_switches:");
}

}  // namespace tarv_bench
