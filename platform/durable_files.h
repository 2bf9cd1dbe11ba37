// The system calls that make a file whole before it counts and that tell
// one file from another: fresh exclusive creation, rename, identity by
// device and inode, whole-file locks of a marker, and removal.
#pragma once

#include <cstdint>
#include <string>

namespace tarv::platform {

// The result of a fresh creation that found the name taken.
inline constexpr int FileExists = 80;

// A file's identity: the same device and inode is the same file, whatever
// the names or links that lead to it.
struct FileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool Known = false;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file, or of the file name leads to after links;
// Known is false when there is none.
FileIdentity IdentityOf(int fd);
FileIdentity IdentityOfName(const char* name);

// Makes name anew (O_CREAT|O_EXCL, never through a link) for reading and
// writing, with the permission bits of the open file like (never wider than
// them) and its group where this process may give it (where it may not, the
// group it keeps gets no more than others); fd is -1 on failure.
int CreateFreshLike(const char* name, int like, int& fd);

// Renames from over to in one step.
int RenameFile(const char* from, const char* to);

// Removes name; a name that is not there is no failure.
int RemoveFile(const char* name);

// Cuts the file to size bytes (nothing else of it changes).
int TruncateFileTo(int fd, int64_t size);

// Opens a marker file for reading and writing, never through a link and
// never waiting: a fresh one (create, and it must not exist: 80 when it
// does; readable by all, writable by its owner alone) or an existing one
// (for reading only where writing is not allowed or the file system is
// read-only). An existing name that cannot be opened for reading is
// answered as OpenToInspect answers it: a code, and fd a descriptor of the
// entry itself. fd is -1 when there is nothing.
int OpenMarker(const char* name, bool create, int& fd);

// Takes an open-file-description lock on the whole file, without waiting:
// exclusive, or shared on a descriptor open for reading only. 0, or 33
// while another holds a lock on it that clashes.
int LockWholeMarker(int fd);

// Whether another open file description holds a lock on the file.
bool MarkerLockedByOthers(int fd);

// Whether the open file still has a name (a removed file has none).
bool StillNamed(int fd);

}  // namespace tarv::platform
