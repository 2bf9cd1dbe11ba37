// Exclusive creation, renames, identities and marker locks.
#include "platform/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/sharing.h"

namespace tarv::platform {

namespace {

FileIdentity FromStat(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), true};
}

}  // namespace

// A handle this layer opened knows its identity from the open itself.
FileIdentity IdentityOf(int fd) {
    FileIdentity known;
    if (OpenedIdentity(fd, known.Device, known.Inode)) {
        known.Known = true;
        return known;
    }
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 ? FromStat(st) : FileIdentity{};
}

FileIdentity IdentityOfName(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 ? FromStat(st) : FileIdentity{};
}

// The bits are set after the open, so a umask cannot widen them and the new
// file is never readable by more users than the table, even for a moment:
// it is made with no bits for others at all.
int CreateFreshLike(const char* name, int like, int& fd) {
    fd = -1;
    struct stat model;
    if (::fstat(like, &model) != 0)
        return ResultFromErrno(errno);
    const mode_t bits = model.st_mode & 0777;
    int d = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits & 0600);
    if (d < 0)
        return errno == EEXIST ? FileExists : ResultFromErrno(errno);
    // Another group is only given where this process is a member of it;
    // otherwise the file keeps the process's own.
    if (::fchown(d, static_cast<uid_t>(-1), model.st_gid) != 0 && errno != EPERM) {
        int err = errno;
        ::close(d);
        ::unlink(name);
        return ResultFromErrno(err);
    }
    if (::fchmod(d, bits) != 0) {
        int err = errno;
        ::close(d);
        ::unlink(name);
        return ResultFromErrno(err);
    }
    fd = d;
    return FileOk;
}

int RenameFile(const char* from, const char* to) {
    return ::rename(from, to) == 0 ? FileOk : ResultFromErrno(errno);
}

int RemoveFile(const char* name) {
    if (::unlink(name) == 0 || errno == ENOENT)
        return FileOk;
    return ResultFromErrno(errno);
}

int TruncateFileTo(int fd, int64_t size) {
    if (fd < 0)
        return FileNotOpen;
    return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? FileOk : ResultFromErrno(errno);
}

// Every user who may read the table may see the marker; one who may not
// write it can still ask about its lock.
int OpenMarker(const char* name, bool create, int& fd) {
    fd = -1;
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    int d = ::open(name, flags, 0644);
    if (d < 0 && errno == EACCES && !create)
        d = ::open(name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (d < 0)
        return errno == EEXIST ? FileExists : ResultFromErrno(errno);
    fd = d;
    return FileOk;
}

int LockWholeMarker(int fd) {
    struct flock f = LockRange(F_WRLCK, 0, 0);
    if (::fcntl(fd, F_OFD_SETLK, &f) == 0)
        return FileOk;
    return errno == EAGAIN || errno == EACCES ? LockViolation : ResultFromErrno(errno);
}

bool MarkerLockedByOthers(int fd) {
    struct flock f = LockRange(F_WRLCK, 0, 0);
    if (::fcntl(fd, F_OFD_GETLK, &f) != 0)
        return false;
    return f.l_type != F_UNLCK;
}

bool StillNamed(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

}  // namespace tarv::platform
