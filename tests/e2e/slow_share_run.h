// tarv on a simulated slow share: the shim of tests/tools/slow_share.h
// preloaded, delaying and counting every call on one folder (the table's).
//
//   tarv_e2e::SlowShare share{dir.Path(), 1000, counts.File("calls")};
//   PlainRun run = RunOnSlowShare(dir, share, {"/a:3", "/s:20"});
//   tarv_tools::ShareCounts calls = tarv_tools::ReadShareCounts(share.CountFile);
//
// or, for a session in a pseudo-terminal, LaunchOptions::Env gets
// SlowShareEnv(share).
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/tools/slow_share.h"

namespace tarv_e2e {

struct SlowShare {
    std::string Folder;                // the calls on this folder (and below it) are slowed
    int DelayMicros = 0;               // added before each of them
    std::string CountFile;             // where they are counted; empty: not counted
    std::string File = "TARVREA.DAT";  // the name in the folder counted apart too
};

// The environment that preloads the shim so set up. A sanitizer build's
// program is told that a library ahead of its runtime is meant.
inline std::vector<std::pair<std::string, std::string>> SlowShareEnv(const SlowShare& share) {
    std::string asan = "verify_asan_link_order=0";
    if (const char* set = std::getenv("ASAN_OPTIONS"); set != nullptr && *set != '\0')
        asan = std::string(set) + ":" + asan;
    return {{"LD_PRELOAD", SLOW_SHARE_LIBRARY},
            {tarv_tools::ShareDirVariable, share.Folder},
            {tarv_tools::ShareDelayVariable, std::to_string(share.DelayMicros)},
            {tarv_tools::ShareCountVariable, share.CountFile},
            {tarv_tools::ShareFileVariable, share.File},
            {"ASAN_OPTIONS", asan}};
}

// RunWithoutTerminal (area_table.h) with the shim preloaded: the settings
// are made in this process's environment for the run, which the child
// inherits, and put back afterwards.
inline PlainRun RunOnSlowShare(const TempDir& dir, const SlowShare& share,
                               const std::vector<std::string>& args, const std::string& input = "",
                               int deadlineMs = 60000) {
    std::vector<std::pair<std::string, std::string>> env = SlowShareEnv(share);
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::string> unset;
    for (const auto& [name, value] : env) {
        if (const char* old = std::getenv(name.c_str()); old != nullptr)
            before.emplace_back(name, old);
        else
            unset.push_back(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    PlainRun run = RunWithoutTerminal(dir, args, input, deadlineMs);
    for (const auto& [name, value] : before)
        setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : unset)
        unsetenv(name.c_str());
    return run;
}

}  // namespace tarv_e2e
