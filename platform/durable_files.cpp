// Exclusive creation, renames, identities and marker locks.
#include "platform/durable_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_facts.h"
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
    // otherwise the file keeps the process's own, and that group gets no
    // more than everyone else: the table's group bits are not for it.
    mode_t given = bits;
    if (::fchown(d, static_cast<uid_t>(-1), model.st_gid) != 0) {
        int err = errno;
        if (err != EPERM) {
            ::close(d);
            ::unlink(name);
            return ResultFromErrno(err);
        }
        given = (bits & ~mode_t(070)) | (bits & ((bits & 07) << 3));
    }
    if (::fchmod(d, given) != 0) {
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

// Every user who may read the table may see the marker, whatever the umask;
// one who may not write it, or on a read-only file system, can still read
// it and ask about its lock. Whatever else is under the name is never
// waited on: a FIFO or a device opens at once (and is then found out by its
// facts), and a link or an entry that cannot be opened is answered as a
// path descriptor with the code of the failed open.
int OpenMarker(const char* name, bool create, int& fd) {
    fd = -1;
    const int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    if (create) {
        int d = ::open(name, O_RDWR | O_CREAT | O_EXCL | flags, 0600);
        if (d < 0)
            return errno == EEXIST ? FileExists : ResultFromErrno(errno);
        if (::fchmod(d, 0644) != 0) {
            int err = errno;
            ::close(d);
            ::unlink(name);
            return ResultFromErrno(err);
        }
        fd = d;
        return FileOk;
    }
    int d = ::open(name, O_RDWR | flags);
    // No marker is the common case, and on a share each look is a round trip.
    if (d < 0 && (errno == ENOENT || errno == ENOTDIR))
        return ResultFromErrno(errno);
    if (d < 0 && (errno == EACCES || errno == EROFS))
        d = ::open(name, O_RDONLY | flags);
    if (d >= 0) {
        fd = d;
        return FileOk;
    }
    return OpenToInspect(name, fd);
}

// A marker open for reading only takes a shared lock: it still meets the
// live rebuild's exclusive one, and changes nothing.
int LockWholeMarker(int fd) {
    struct flock f = LockRange(OpenForWriting(fd) ? F_WRLCK : F_RDLCK, 0, 0);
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
