// The PC's result codes (0 = success), which every file operation answers
// with, and the code for an errno value.
#pragma once

namespace tarv::platform {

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

// The result code for an errno value.
int ResultFromErrno(int err);

}  // namespace tarv::platform
