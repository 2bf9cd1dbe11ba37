/*
 * Runs a child program to its end in one of two ways, blocking meanwhile. The timed way spawns it
 * and reads the clock before the spawn and after the wait. The memory way forks a child that asks
 * to be traced, then continues it from stop to stop and reads its peak at the exit stop.
 */
#include "bench/all/process_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "bench/all/tarv_session.h"

extern char** environ;

namespace tarv_bench {

ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                      const std::string& input, char* const* envp) {
    ProcessRun run;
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
    // The actions run in the order added, so a relative input path is opened from the caller's
    // directory, before the change to dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    auto start = SteadyClock::now();
    int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(),
                              envp != nullptr ? envp : environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves the defaults: Exited false, Code -1, Micros 0.
    if (failed != 0)
        return run;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.Micros = Micros(start, SteadyClock::now());
    run.Exited = WIFEXITED(status);
    run.Code = run.Exited ? WEXITSTATUS(status) : -1;
    return run;
}

long PeakKiBAtExit(const std::vector<std::string>& argv, const std::string& dir) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // Being traced makes the exec below stop the child with SIGTRAP, which the parent waits
        // for first.
        if (chdir(dir.c_str()) != 0 || ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
        execvp(args[0], args.data());
        _exit(127);
    }
    long peak = -1;
    int status = 0;
    // The first stop is at the exec; from there on the end is reported.
    if (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status) &&
        ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) == 0) {
        // Starts at 0 so that the exec's own SIGTRAP is not delivered to the program.
        int signal = 0;
        while (ptrace(PTRACE_CONT, pid, nullptr, signal) == 0 && waitpid(pid, &status, 0) == pid &&
               WIFSTOPPED(status)) {
            // At the exit stop the process still has its memory, so VmHWM can be read.
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
                peak = ProcStatusValue(pid, "VmHWM:");
                signal = 0;
            } else {
                // Other signals are handed on at the next continue, or the program would lose
                // them.
                signal = WSTOPSIG(status);
            }
        }
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) > 0 || errno == EINTR) {
    }
    return peak;
}

}  // namespace tarv_bench
