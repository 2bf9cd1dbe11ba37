// The PC's sharing modes over open-file-description locks; used by the opens
// in files.cpp only.
#pragma once

#include <fcntl.h>

#include <cstdint>

namespace tarv::platform {

// A lock request of type over length bytes from start (0: to the end).
struct flock LockRange(short type, int64_t start, int64_t length);

// Claims the sharing mode of openMode on the freshly opened descriptor fd
// (writable: opened for writing) and checks it against every other opener:
// 0, or 5 on a conflict: the claims are taken back and fd is kept for the
// wait on the holder (release_wait.h), which closes it. On a file system without locks the access
// part alone applies, no claim is kept and the answer is 0.
int ClaimSharing(int fd, uint8_t openMode, bool writable);

// Takes back every claim of fd (its descriptor stays open).
void DropSharing(int fd);

// After an open that came in on a waited turn: the turn's lock on the
// emulators' byte is let go where the open's own mode holds none there, so
// that it denies nothing beyond what that mode denies.
void EndTurn(int fd, uint8_t openMode, bool writable);

// Whether another holder has a lock on length bytes from offset that keeps
// a read (forWrite false: a write lock) or a write (any lock) out.
bool LockedByOthers(int fd, int64_t offset, int64_t length, bool forWrite);

}  // namespace tarv::platform
