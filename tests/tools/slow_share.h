// A simulated slow share: libtarv_slow_share.so, preloaded (LD_PRELOAD) into
// any program, adds a fixed delay to every call that names a path at or
// under one folder or uses a descriptor opened there, as each such call is
// a round trip to the server on NFS or SMB, and counts those calls.
//
// Set in the environment of the program started:
//   SLOWSHARE_DIR       the folder (made absolute and resolved once at start);
//                       without it nothing is delayed or counted
//   SLOWSHARE_DELAY_US  microseconds added before each such call (default 0)
//   SLOWSHARE_COUNT     a file the counts go to (made when missing): one
//                       64-bit counter per kind of call, shared by every
//                       process preloaded with the same file and read at
//                       any moment, also while they run
//   SLOWSHARE_FILE      a name in the folder (any case, such as
//                       TARVREA.DAT) whose own calls are counted once more,
//                       apart, after the folder's counters
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace tarv_tools {

// The counters of the count file, in order; Total is the sum of the rest.
enum class ShareCall : int {
    Total,
    Open,       // open, openat, creat, fopen, opendir on the folder
    Read,       // read, pread, readv
    Write,      // write, pwrite, writev
    Lock,       // fcntl's record locks and lock queries, flock, lockf
    Control,    // fcntl's other commands, ioctl
    Status,     // stat, fstat, fstatat, statx, statfs, access, readlink, realpath
    Seek,       // lseek
    Sync,       // fsync, fdatasync
    Close,      // close, fclose, closedir
    Truncate,   // ftruncate, truncate, fallocate
    Name,       // unlink, rename, mkdir, rmdir, link, chmod, chown
    Directory,  // the reads of a directory listing that reach the server
    Kinds
};

constexpr int ShareCallKinds = static_cast<int>(ShareCall::Kinds);

// The counts as the file holds them now: those of the folder, then those
// of the one file named.
struct ShareCounts {
    uint64_t Calls[ShareCallKinds] = {};
    uint64_t FileCalls[ShareCallKinds] = {};
    uint64_t Of(ShareCall kind) const { return Calls[static_cast<int>(kind)]; }
    uint64_t OfFile(ShareCall kind) const { return FileCalls[static_cast<int>(kind)]; }
};

// The size of the count file.
constexpr int ShareCountBytes = 4096;

// The names of the settings.
constexpr const char* ShareDirVariable = "SLOWSHARE_DIR";
constexpr const char* ShareDelayVariable = "SLOWSHARE_DELAY_US";
constexpr const char* ShareCountVariable = "SLOWSHARE_COUNT";
constexpr const char* ShareFileVariable = "SLOWSHARE_FILE";

// Reads the count file; all zeros when it is missing or short. (Inline, so
// that a reader need not link the shim, whose calls would replace its own.)
inline ShareCounts ReadShareCounts(const std::string& countFile) {
    ShareCounts counts;
    int fd = open(countFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return counts;
    if (pread(fd, counts.Calls, sizeof counts.Calls, 0) != sizeof counts.Calls ||
        pread(fd, counts.FileCalls, sizeof counts.FileCalls, sizeof counts.Calls) !=
            sizeof counts.FileCalls)
        counts = ShareCounts{};
    close(fd);
    return counts;
}

// The counts of `later` beyond `earlier`, kind by kind.
inline ShareCounts CountsSince(const ShareCounts& earlier, const ShareCounts& later) {
    ShareCounts since;
    for (int i = 0; i < ShareCallKinds; ++i) {
        since.Calls[i] = later.Calls[i] - earlier.Calls[i];
        since.FileCalls[i] = later.FileCalls[i] - earlier.FileCalls[i];
    }
    return since;
}

}  // namespace tarv_tools
