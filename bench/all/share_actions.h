// Each of tarv's actions on a table of 1000 areas, run on the simulated
// slow share, and the one-open reference program doing the same: the calls
// on the table and the wall time.
#pragma once

#include <string>

#include "bench/all/bench_options.h"

namespace tarv_bench {

enum class ShareAction {
    StartUp,     // the browse screen to "Record No. 1 of 1000", and quit
    NextArea,    // +
    SaveField,   // S and a new level
    Insert,      // I before area 1 (999 areas to 1000)
    Purge,       // P of area 50
    Update,      // tarv /a:500 /s:N
    BulkUpdate,  // tarv /a:1..100 /s:N
    List,        // tarv /list
    Check,       // tarv /check
};

// Who does the action: tarv, the reference program, or dd (the one-area
// update only).
enum class Doer { Tarv, Floor, Dd };

const char* ActionName(ShareAction action);

// What the runs of one action gave: medians over the runs.
struct ActionFigure {
    bool Done = false;  // every run ended as it should and left the table right
    int Runs = 0;
    double Calls = 0;      // calls on the table's folder per action
    double Opens = 0;      // of them, opens
    double FileCalls = 0;  // calls on TARVREA.DAT itself
    double FileOpens = 0;  // of them, opens
    double Micros = 0;
};

// Runs the action runs times by doer on a fresh table in a folder with the
// delay given.
ActionFigure MeasureAction(const BenchOptions& options, ShareAction action, Doer doer,
                           int delayMicros, int runs);

}  // namespace tarv_bench
