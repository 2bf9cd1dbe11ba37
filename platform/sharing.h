// The PC's sharing modes over open-file-description locks; used by the opens
// in files.cpp only.
#pragma once

#include <cstdint>

namespace tarv::platform {

// Claims the sharing mode of openMode on the freshly opened descriptor fd and
// checks it against every other opener: 0, or 5 on a conflict (the caller
// then closes fd, which drops every claim). On a file system without locks
// the access part alone applies and the answer is 0.
int ClaimSharing(int fd, uint8_t openMode);

// Whether another holder has a lock on length bytes from offset that keeps
// a read (forWrite false: a write lock) or a write (any lock) out.
bool LockedByOthers(int fd, int64_t offset, int64_t length, bool forWrite);

}  // namespace tarv::platform
