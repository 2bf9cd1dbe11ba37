/*
 * Runs a program on the simulated share and works out what that run alone cost. RunShared lays the
 * given variables over this program's environment, starts the program in the share's folder and
 * reads the running call count before and after it. The difference belongs to one run only while
 * no other program uses the same count file meanwhile.
 */
#include "bench/all/share_runs.h"

#include <unistd.h>

#include <cstring>

#include "bench/all/process_run.h"
#include "bench/all/tarv_session.h"

extern char** environ;

namespace tarv_bench {

Environment ShareFolder::Env(int delayMicros) const {
    return {{"LD_PRELOAD", SLOW_SHARE_LIBRARY},
            {tarv_tools::ShareDirVariable, folder_},
            {tarv_tools::ShareDelayVariable, std::to_string(delayMicros)},
            {tarv_tools::ShareCountVariable, counts_},
            {tarv_tools::ShareFileVariable, "TARVREA.DAT"},
            {"TARV_DRIVE_C", drive_}};
}

namespace {

// This program's environment with env's names set anew.
std::vector<std::string> Merged(const Environment& env) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        bool replaced = false;
        for (const auto& [name, value] : env) {
            // Equal up to the name's length is not enough: the = keeps TARV_DRIVE_CD=x when only
            // TARV_DRIVE_C is set anew.
            if (std::strncmp(*entry, name.c_str(), name.size()) == 0 &&
                (*entry)[name.size()] == '=')
                replaced = true;
        }
        if (!replaced)
            merged.emplace_back(*entry);
    }
    for (const auto& [name, value] : env)
        merged.push_back(name + "=" + value);
    return merged;
}

}  // namespace

SharedRun RunShared(const ShareFolder& share, const std::vector<std::string>& argv,
                    const Environment& env, const std::string& input) {
    std::vector<std::string> merged = Merged(env);
    // These pointers lead into merged's strings, so merged must stay unchanged until RunProcess
    // returns.
    std::vector<char*> envp;
    for (std::string& entry : merged)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const tarv_tools::ShareCounts before = share.Counts();
    const ProcessRun done = RunProcess(argv, share.Folder(), input, envp.data());
    SharedRun run;
    run.Exited = done.Exited;
    run.Code = done.Code;
    run.Micros = done.Micros;
    run.Calls = tarv_tools::CountsSince(before, share.Counts());
    return run;
}

}  // namespace tarv_bench
