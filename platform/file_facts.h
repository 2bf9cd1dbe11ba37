// What the system says of a file beside the table, asked so that nobody can
// make tarv hang or follow a link by what they put under its names: the
// file's kind, device, owner, group and permission bits; opens that never
// wait on a FIFO or a device and never follow a symbolic link; where a file
// really lies once every link is followed.
#pragma once

#include <cstdint>
#include <string>

namespace tarv::platform {

struct FileFacts {
    bool Known = false;
    bool Regular = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint32_t Owner = 0;
    uint32_t Group = 0;
    uint32_t Mode = 0;    // the permission bits
    int64_t Changed = 0;  // the inode's last change, in nanoseconds
};

// The same file in the same state: a file made anew under a reused inode,
// or changed since, is another.
bool SameFileUnchanged(const FileFacts& a, const FileFacts& b);

// The facts of the open file (also of one opened only as a path); Known is
// false when they cannot be had.
FileFacts FactsOf(int fd);

// The facts of the file name leads to after symbolic links.
FileFacts FactsOfName(const char* name);

// Opens name for reading without waiting and never through a symbolic
// link. When the name is there but cannot be opened for reading (a link, a
// socket, no read permission), fd is still a descriptor of the entry itself
// (for FactsOf and nothing else) and the code says why it could not be
// opened; fd is -1 only when nothing is there.
int OpenToInspect(const char* name, int& fd);

// Whether the descriptor was opened for writing.
bool OpenForWriting(int fd);

// The absolute path name leads to after every symbolic link; empty when it
// cannot be told.
std::string RealPathOf(const char* name);

}  // namespace tarv::platform
