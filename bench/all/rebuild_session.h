// One session of tarv that inserts into or purges from a full table
// through its dialogues, timed, traced or measured.
#pragma once

#include <string>

#include "bench/all/bench_options.h"

namespace tarv_bench {

enum class Command { Insert, Purge, Nothing };

// What one session gave.
struct RebuildRun {
    bool Done = false;
    double Seconds = 0;  // the rebuild, without the time the dialogue waited for keys
    long PeakKiB = -1;   // VmHWM before quitting (not measured under strace)
    bool TableRight = false;
};

// Runs tarv on a fresh table (999 areas for an insert, 1000 otherwise, or
// areas when that is given), under strace -c -f into straceFile when one is
// named, carries out the command and quits. Nothing opens the purge
// dialogue and cancels it.
RebuildRun RunCommand(const BenchOptions& options, Command command, const std::string& straceFile,
                      int areas = 0);

}  // namespace tarv_bench
