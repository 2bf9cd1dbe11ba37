#include "bench/all/share_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    SharedRun run;
    std::vector<std::string> merged = Merged(env);
    std::vector<char*> envp;
    for (std::string& entry : merged)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::string in = input.empty() ? "/dev/null" : input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, share.Folder().c_str());
    tarv_tools::ShareCounts before = share.Counts();
    pid_t pid = -1;
    auto start = SteadyClock::now();
    int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.Micros = Micros(start, SteadyClock::now());
    run.Exited = WIFEXITED(status);
    run.Code = run.Exited ? WEXITSTATUS(status) : -1;
    run.Calls = tarv_tools::CountsSince(before, share.Counts());
    return run;
}

}  // namespace tarv_bench
