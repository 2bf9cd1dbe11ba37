// Programs run on the simulated slow share (tests/tools/slow_share.h): the
// table's folder, its delay and its count file, and runs of a program with
// the shim preloaded, timed, their calls counted.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/tools/slow_share.h"

namespace tarv_bench {

using Environment = std::vector<std::pair<std::string, std::string>>;

// A folder on the share, the table's, with drive C: in a folder beside it
// (so that the path checks' calls are not the table's).
class ShareFolder {
  public:
    ShareFolder(const std::string& folder, const std::string& drive, const std::string& counts)
        : folder_(folder), drive_(drive), counts_(counts) {}
    const std::string& Folder() const { return folder_; }

    // The environment of tarv or of a reference program on the share with
    // the delay given, preloading the shim.
    Environment Env(int delayMicros) const;
    // The calls counted so far by every program run on it.
    tarv_tools::ShareCounts Counts() const { return tarv_tools::ReadShareCounts(counts_); }

  private:
    std::string folder_;
    std::string drive_;
    std::string counts_;
};

// What one run gave: its end, its time and the calls it made on the share.
struct SharedRun {
    bool Exited = false;
    int Code = -1;
    double Micros = 0;  // from the spawn until it was reaped
    tarv_tools::ShareCounts Calls;
};

// Runs argv in the share's folder with env added to this program's own
// environment, standard input from input ("/dev/null" when empty), output
// and errors to /dev/null.
SharedRun RunShared(const ShareFolder& share, const std::vector<std::string>& argv,
                    const Environment& env, const std::string& input = "");

}  // namespace tarv_bench
