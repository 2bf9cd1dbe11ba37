// Opens, transfers, sizes, truncation and byte-range locks with PC result
// codes.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sharing.h"

namespace tarv::platform {

namespace {

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

bool ReadOnlyDescriptor(int fd) {
    return (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
}

// The code for a failed call on an open handle: a write through a handle
// opened for reading is refused (write-protected on a read-only file
// system), not a closed handle.
int HandleFailure(int fd, int err) {
    if (err == EBADF && fcntl(fd, F_GETFD) != -1) {
        struct statvfs fs;
        if (fstatvfs(fd, &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
            return WriteProtected;
        return AccessDenied;
    }
    return ResultFromErrno(err);
}

// The checks every open makes once it has a descriptor: no directories, the
// read-only attribute, then the sharing mode.
int Admit(int fd, uint8_t openMode, bool checkAttribute) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return ResultFromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return AccessDenied;
    bool writes = (openMode & 0x07) != AccessRead;
    if (checkAttribute && writes && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return AccessDenied;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return ClaimSharing(fd, openMode);
}

// Closes a descriptor that failed its checks and passes the code on.
int Refuse(int fd, int code) {
    ::close(fd);
    return code;
}

}  // namespace

// A file system mounted read-only gets a read-only descriptor, so that the
// writes, not the open, report the write protection.
int OpenFile(const char* name, uint8_t openMode, int& fd) {
    fd = -1;
    uint8_t access = openMode & 0x07;
    if (access > AccessReadWrite || (openMode & 0x70) > ShareDenyNone)
        return InvalidAccessCode;
    int d = ::open(name, (access == AccessRead ? O_RDONLY : O_RDWR) | OpenFlags);
    if (d < 0 && errno == EROFS)
        d = ::open(name, O_RDONLY | OpenFlags);
    // A file lease of another program (an NFS or Samba server's) refuses a
    // non-blocking open for now and is broken for us: a conflict to wait out.
    if (d < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? AccessDenied : ResultFromErrno(errno);
    int code = Admit(d, openMode, true);
    if (code != FileOk)
        return Refuse(d, code);
    fd = d;
    return FileOk;
}

// A file made just now is not held to the read-only attribute (a umask may
// have given it no write bit); an existing one is, and is emptied only once
// it is admitted.
int CreateFile(const char* name, int& fd, bool throughLink) {
    fd = -1;
    const int flags = O_RDWR | (throughLink ? 0 : O_NOFOLLOW) | OpenFlags;
    bool fresh = true;
    int d = ::open(name, flags | O_CREAT | O_EXCL, 0666);
    if (d < 0 && errno == EEXIST) {
        fresh = false;
        d = ::open(name, flags);
    }
    if (d < 0)
        return ResultFromErrno(errno);
    int code = Admit(d, AccessReadWrite | ShareCompat, !fresh);
    // A device (such as /dev/full) has nothing to empty.
    struct stat st;
    bool regular = ::fstat(d, &st) == 0 && S_ISREG(st.st_mode);
    if (code == FileOk && !fresh && regular && ::ftruncate(d, 0) != 0)
        code = HandleFailure(d, errno);
    if (code != FileOk)
        return Refuse(d, code);
    fd = d;
    return FileOk;
}

int CloseFile(int& fd) {
    if (fd < 0)
        return FileNotOpen;
    int r = ::close(fd);
    int err = errno;
    fd = -1;
    if (r != 0 && err != EINTR)
        return ResultFromErrno(err);
    return FileOk;
}

int SeekFile(int fd, int64_t offset) {
    if (fd < 0)
        return FileNotOpen;
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return HandleFailure(fd, errno);
    return FileOk;
}

int ReadBytes(int fd, void* buffer, size_t count, size_t& got) {
    got = 0;
    if (fd < 0)
        return FileNotOpen;
    if (count == 0)
        return FileOk;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && LockedByOthers(fd, at, static_cast<int64_t>(count), false))
        return LockViolation;
    auto* bytes = static_cast<char*>(buffer);
    while (got < count) {
        ssize_t n = ::read(fd, bytes + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return HandleFailure(fd, errno);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return FileOk;
}

int WriteBytes(int fd, const void* buffer, size_t count, size_t& put) {
    put = 0;
    if (fd < 0)
        return FileNotOpen;
    if (count == 0)
        return FileOk;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && LockedByOthers(fd, at, static_cast<int64_t>(count), true))
        return LockViolation;
    const auto* bytes = static_cast<const char*>(buffer);
    while (put < count) {
        ssize_t n = ::write(fd, bytes + put, count - put);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return HandleFailure(fd, errno);
        if (n == 0)
            return DiskWriteError;
        put += static_cast<size_t>(n);
    }
    return FileOk;
}

int FileSize(int fd, int64_t& size) {
    size = 0;
    if (fd < 0)
        return FileNotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return HandleFailure(fd, errno);
    size = st.st_size;
    return FileOk;
}

int TruncateFile(int fd) {
    if (fd < 0)
        return FileNotOpen;
    if (fcntl(fd, F_GETFD) == -1)
        return FileNotOpen;
    if (ReadOnlyDescriptor(fd))
        return HandleFailure(fd, EBADF);
    if (::ftruncate(fd, 0) != 0)
        return HandleFailure(fd, errno);
    ::lseek(fd, 0, SEEK_SET);
    return FileOk;
}

// A read-only descriptor can only hold a shared lock; it still keeps every
// writer out.
int LockBytes(int fd, int64_t offset, int64_t length, bool lock) {
    if (fd < 0)
        return FileNotOpen;
    if (length <= 0)
        return FileOk;
    struct flock f = LockRange(!lock                    ? F_UNLCK
                               : ReadOnlyDescriptor(fd) ? F_RDLCK
                                                        : F_WRLCK,
                               offset, length);
    if (fcntl(fd, F_OFD_SETLK, &f) == 0)
        return FileOk;
    if (errno == EAGAIN || errno == EACCES)
        return LockViolation;
    return HandleFailure(fd, errno);
}

}  // namespace tarv::platform
