// Many command-line writers of random areas side by side, on the simulated
// slow share or on the local disk, with an interactive tarv pressing + beside
// them when asked: how many updates landed, how many ended with 103, whether
// any was lost, and how many per second.
#pragma once

#include <map>
#include <string>

#include "bench/all/bench_options.h"

namespace tarv_bench {

struct LoadPlan {
    bool Floor = false;  // the reference writer instead of tarv
    int Writers = 0;
    int UpdatesEach = 0;
    int DelayMicros = -1;      // on the share with this delay; -1: the local disk, no shim
    bool Interactive = false;  // a tarv at the browse screen pressing + meanwhile
    double BudgetSeconds = 0;  // no update is started after this; 0: no limit
};

struct LoadFigures {
    bool Ran = false;
    int Planned = 0;
    int Started = 0;
    int Succeeded = 0;
    int Ended103 = 0;
    int OtherFailures = 0;          // any other exit code
    std::map<int, int> OtherCodes;  // how many ended with each of those
    int Lost = 0;                   // areas whose final level is no last successful write
    int FailedButWritten = 0;       // areas holding the level of an update that reported failure
    double Seconds = 0;
    double UpdatesPerSecond = 0;    // successful updates per second of the whole run
    int Presses = 0;                // + pressed and answered
    bool InteractiveEnded = false;  // the interactive tarv ended before it was told to quit
    std::string InteractiveEnd;     // how, when it did
};

LoadFigures RunLoad(const BenchOptions& options, const LoadPlan& plan);

}  // namespace tarv_bench
