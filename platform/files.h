// Files as the PC saw them: opens under an open-mode byte with sharing,
// transfers, sizes, byte-range locks and case-blind names, every operation
// answering with a PC result code (0 = success).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarv::platform {

// Result codes.
inline constexpr int FileOk = 0;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;  // also a sharing conflict, the read-only attribute
inline constexpr int InvalidAccessCode = 12;
inline constexpr int LockViolation = 33;
inline constexpr int DiskReadError = 100;   // a short record read
inline constexpr int DiskWriteError = 101;  // a short write, a full disk
inline constexpr int FileNotOpen = 103;
inline constexpr int WriteProtected = 150;
inline constexpr int DriveNotReady = 152;
inline constexpr int HardwareFailure = 162;

// The open-mode byte: access in bits 0-2, sharing in bits 4-6.
inline constexpr uint8_t AccessRead = 0x00;
inline constexpr uint8_t AccessWrite = 0x01;
inline constexpr uint8_t AccessReadWrite = 0x02;
inline constexpr uint8_t ShareCompat = 0x00;
inline constexpr uint8_t ShareDenyAll = 0x10;
inline constexpr uint8_t ShareDenyWrite = 0x20;
inline constexpr uint8_t ShareDenyRead = 0x30;
inline constexpr uint8_t ShareDenyNone = 0x40;

// The result code for an errno value.
int ResultFromErrno(int err);

// Opens an existing file (never creates one) under openMode and claims its
// sharing mode; fd is -1 on failure. A file without any write permission
// bit refuses write access with 5, whoever asks. A conflict with another
// opener's sharing mode, or with a whole-file lock, gives 5.
int OpenFile(const char* name, uint8_t openMode, int& fd);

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
// this handle. A conflict with another holder gives 33.
int LockBytes(int fd, int64_t offset, int64_t length, bool lock);

// The entry of folder whose name equals name without regard to case (a to z)
// and for which fits(entry name) holds: the first in byte order, so that the
// choice does not depend on the directory's order. The exact spelling is
// the caller's to try first.
bool FindEntryCaseBlind(const std::string& folder, std::string_view name,
                        const std::function<bool(const char*)>& fits, std::string& found);

// The regular file in the current directory whose name equals name without
// regard to case, the exact spelling first. Directories and devices are not
// found.
bool FindFileCaseBlind(const char* name, std::string& found);

}  // namespace tarv::platform
