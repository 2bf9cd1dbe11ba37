// tarv in a pseudo-terminal for the benchmarks: started in a directory of
// its own, its output timed as it is read, its CPU and memory read from
// /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace tarv_bench {

using SteadyClock = std::chrono::steady_clock;

// Seconds on the wall clock (CLOCK_REALTIME), as the program's clock reads it.
double WallSeconds();

// Microseconds between two steady times.
double Micros(SteadyClock::time_point from, SteadyClock::time_point to);

// The session and what its output did since the last Mark.
class TarvSession {
  public:
    TarvSession();

    // Starts argv (argv[0] the program) in dir with the benchmark's
    // terminal settings: TERM=xterm-256color, 16 colours, drive C: in dir.
    bool Start(const std::vector<std::string>& argv, const std::string& dir);
    // The same with env in place of drive C: in dir.
    bool Start(const std::vector<std::string>& argv, const std::string& dir,
               const std::vector<std::pair<std::string, std::string>>& env);

    tarv_e2e::Session& Screen() { return session_; }
    pid_t Pid() const { return session_.Pid(); }

    // Forgets the output counted so far.
    void Mark();
    size_t BytesSinceMark() const { return bytes_; }
    const std::string& OutputSinceMark() const { return output_; }
    // When the last piece of output was read.
    SteadyClock::time_point LastReadAt() const { return lastRead_; }
    int PiecesSinceMark() const { return pieces_; }

    // Pumps until no output came for quietMs (or deadlineMs passed).
    bool WaitQuiet(int quietMs, int deadlineMs);
    // Pumps until the wall clock is between from and to seconds into a
    // second, so that the clock does not tick in what comes next.
    void WaitForMoment(double from, double to);
    // Pumps until done() holds, reading everything already there before each
    // test, so that a test never delays a read.
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

    // CPU time the child used so far, in seconds; negative when unreadable.
    double CpuSeconds() const;
    // Peak resident memory (VmHWM) in KiB; negative when unreadable.
    long PeakKiB() const;
    // Voluntary context switches (wake-ups) so far; negative when unreadable.
    long Wakeups() const;

  private:
    tarv_e2e::Session session_;
    std::string output_;
    size_t bytes_ = 0;
    int pieces_ = 0;
    SteadyClock::time_point lastRead_{};
};

// A value from /proc/pid/status ("VmHWM:" and the like), -1 when absent.
long ProcStatusValue(pid_t pid, const char* key);

}  // namespace tarv_bench
