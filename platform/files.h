// Files as the PC saw them: opens under an open-mode byte with sharing,
// transfers, sizes, byte-range locks and case-blind names, every operation
// answering with a PC result code (0 = success). The codes, the open-mode
// byte and the case-blind lookup have headers of their own, included here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_lookup.h"
#include "platform/open_mode.h"
#include "platform/result_codes.h"

namespace tarv::platform {

// Opens an existing file (never creates one) under openMode and claims its
// sharing mode; fd is -1 on failure. A file without any write permission
// bit refuses write access with 5, whoever asks. A conflict with another
// opener's sharing mode, or with a whole-file lock, gives 5, and leaves the
// wait on that holder noted (release_wait.h).
int OpenFile(const char* name, uint8_t openMode, int& fd);

// OpenFile whose flock probe is held until the close, so that a flock user
// meets this open for as long as it lasts (an exclusive taker waits for a
// read, any taker for a write), as it meets every other opener.
int OpenHeldFile(const char* name, uint8_t openMode, int& fd);

// OpenFile for a file only this program makes and uses (its scratch copy):
// nobody else's flock lock is looked for there.
int OpenOwnFile(const char* name, uint8_t openMode, int& fd);

// Creates a file, or empties an existing one in place, for reading and
// writing in compatibility mode. Never through a symbolic link unless
// throughLink: the area table itself may be a link to the board's real one.
int CreateFile(const char* name, int& fd, bool throughLink = false);

// The device and inode of a file OpenFile or CreateFile opened, as the open
// found them (no system call); false for any other descriptor.
bool OpenedIdentity(int fd, uint64_t& device, uint64_t& inode);

// Closes the handle and drops its share claims and locks; fd becomes -1.
// A handle that is not open gives 103.
int CloseFile(int& fd);

// Moves to a byte offset from the start (past the end is allowed).
int SeekFile(int fd, int64_t offset);

// Reads up to count bytes at the current position; got says how many came.
// Reaching the end of the file is no error (got < count); bytes another
// program has write-locked give 33 and nothing is read. lockedByCaller: the
// caller holds a lock of its own on those bytes, so nobody else can.
int ReadBytes(int fd, void* buffer, size_t count, size_t& got, bool lockedByCaller = false);

// Writes count bytes at the current position; put says how many went. A
// full disk gives 101 (with the count that did go); bytes another program
// has locked give 33 and nothing is written.
int WriteBytes(int fd, const void* buffer, size_t count, size_t& put, bool lockedByCaller = false);

// The file's size in bytes.
int FileSize(int fd, int64_t& size);

// The file's size as its open found it, from the check that admitted it:
// for a test made right after the open, at no call of its own. A handle
// this layer did not open is asked.
int SizeAtOpen(int fd, int64_t& size);

// Empties the file in place (same file, owner and permissions; other
// handles stay valid) and moves to its start.
int TruncateFile(int fd);

// Puts what was written through the handle on the disk itself, so that it
// outlives a crash or a power failure. A file that cannot be flushed (a
// pipe, a device, a file system without the means) is as flushed as it gets.
int FlushToDisk(int fd);

// The same for the directory that holds the file name, so that a file made
// just now keeps its name through a crash. A directory that cannot be
// opened for that is left as it is.
int FlushDirectoryOf(const char* name);

// Locks (lock true) or unlocks length bytes from offset, exclusively for
// this handle. A conflict with another holder gives 33, and the wait for
// that lock is noted (release_wait.h): granted, it stays taken.
int LockBytes(int fd, int64_t offset, int64_t length, bool lock);

}  // namespace tarv::platform
