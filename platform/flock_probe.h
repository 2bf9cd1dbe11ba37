// Whole-file flock(2) locks of programs outside the sharing scheme (a
// backup script's `flock TARVREA.DAT cp ...`), taken as the matching
// whole-file POSIX lock is: exclusive as deny-all, shared as read access
// with deny-write; and the exclusive one this program holds itself while it
// rebuilds a file.
#pragma once

#include <cstdint>

namespace tarv::platform {

// Asks, on the freshly opened descriptor fd (file inode on device) itself
// and without waiting, whether another holder's flock lock clashes with an
// open under openMode: 0, or 5 on a clash. The probe lock is dropped at
// once. A file system that has no flock locks of its own (NFS maps them onto
// POSIX locks, which the sharing check already sees) is not probed, and
// neither is a file this program holds with HoldFlock. Used by the opens in
// files.cpp.
int ProbeFlockHolders(int fd, uint64_t device, uint64_t inode, uint8_t openMode);

// Takes an exclusive flock on name through a descriptor of its own (fd),
// without waiting, so that a flock taker cannot get in until ReleaseFlock,
// however often the file is opened and closed meanwhile; this program's own
// opens of it make no probe while it lasts. 5 while another holds a flock
// there. Where the file system has no flock locks of its own, nothing is
// held (fd -1) and the answer is 0.
int HoldFlock(const char* name, int& fd);

// Lets a hold go; one not held (fd -1) is let be.
void ReleaseFlock(int& fd);

}  // namespace tarv::platform
