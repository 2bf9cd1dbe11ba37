// What the benchmark command was asked to do.
#pragma once

#include <set>
#include <string>

namespace tarv_bench {

struct BenchOptions {
    std::string Tarv;           // the program measured
    std::string Echo;           // the echo program, the floor a key is measured against
    std::string Floor;          // the one-open reference of the slow share's actions
    int IdleSeconds = 10;       // the idle wait measured
    int KeySamples = 101;       // keystrokes timed per kind
    int RebuildRuns = 3;        // timed inserts and purges
    int CommandLineRuns = 201;  // runs of tarv and of dd each
    int ShareLoadSeconds = 90;  // the longest the writers on the slow share go on starting updates
    std::set<int> Only;         // the sections to run; empty: all
    bool Wanted(int section) const { return Only.empty() || Only.count(section) != 0; }
};

}  // namespace tarv_bench
