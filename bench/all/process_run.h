// A program run to its end without a terminal, timed.
#pragma once

#include <string>
#include <vector>

namespace tarv_bench {

struct ProcessRun {
    bool Exited = false;
    int Code = -1;
    double Micros = 0;  // from the spawn until it was reaped
};

// Runs argv (argv[0] looked up in PATH) in dir with standard input from
// input ("/dev/null" when empty) and standard output and error to /dev/null;
// in envp's environment where given, this program's own otherwise.
ProcessRun RunProcess(const std::vector<std::string>& argv, const std::string& dir,
                      const std::string& input, char* const* envp = nullptr);

// Runs argv the same way and reads its peak resident memory (VmHWM) as it
// ends, stopped there under ptrace: ru_maxrss would count the memory of the
// process it was forked from as well. -1 when that cannot be done.
long PeakKiBAtExit(const std::vector<std::string>& argv, const std::string& dir);

}  // namespace tarv_bench
