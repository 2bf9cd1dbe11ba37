// errno values as the PC's result codes.
#include "platform/result_codes.h"

#include <cerrno>

namespace tarv::platform {

// The code a PC program would have seen for the same failure.
int ResultFromErrno(int err) {
    switch (err) {
        case 0:
            return FileOk;
        case ENOENT:
            return FileNotFound;
        case ENOTDIR:
            return PathNotFound;
        case EMFILE:
        case ENFILE:
            return TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
            return AccessDenied;
        case EBADF:
            return FileNotOpen;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DiskWriteError;
        case EROFS:
            return WriteProtected;
        case ENXIO:
        case ENODEV:
            return DriveNotReady;
        default:
            return HardwareFailure;
    }
}

}  // namespace tarv::platform
