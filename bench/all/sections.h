// The measurements of the benchmark command, one per section.
#pragma once

#include "bench/all/bench_options.h"

namespace tarv_bench {

// 1: CPU while a key is awaited at the browse screen, and how soon the clock
// shows each new second.
void MeasureIdleWait(const BenchOptions& options);

// 2: the bytes sent for each kind of screen change against ncurses painting
// the same screens.
void MeasureScreenBytes(const BenchOptions& options);

// 3: the time from a key to its whole effect on the screen.
void MeasureKeystrokes(const BenchOptions& options);

// 4: insert and purge on a full table: time and system calls per record.
void MeasureRebuilds(const BenchOptions& options);

// 5: the command-line update against dd writing the same two bytes.
void MeasureCommandLine(const BenchOptions& options);

// 6: peak resident memory of a browse session, an insert and a command line.
void MeasurePeakMemory(const BenchOptions& options);

// 7: the time and CPU a key costs beyond what it costs the echo program;
// 8: the system calls per key and per clock tick.
void MeasureKeyCosts(const BenchOptions& options);

// 9: every action on a simulated slow share against a one-open reference,
// calls and time, and many writers at once.
void MeasureSlowShare(const BenchOptions& options);

}  // namespace tarv_bench
