// Whole-file flock(2) locks of programs outside the sharing scheme (a
// backup script's `flock TARVREA.DAT cp ...`), taken as the matching
// whole-file POSIX lock is: exclusive as deny-all, shared as read access
// with deny-write. Used by the opens in files.cpp only.
#pragma once

#include <cstdint>

namespace tarv::platform {

// Asks, on the freshly opened descriptor fd (on device) itself and without waiting,
// whether another holder's flock lock clashes with an open under openMode:
// 0, or 5 on a clash (fd is then kept for the wait on the holder,
// release_wait.h). The probe lock is dropped at once, or with keep held
// until fd is closed, so that flock users meet the open as long as it
// lasts. A file system that
// has no flock locks of its own (NFS maps them onto POSIX locks, which the
// sharing check already sees) is not probed.
int ProbeFlockHolders(int fd, uint64_t device, uint8_t openMode, bool keep = false);

}  // namespace tarv::platform
