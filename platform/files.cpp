// Opens, transfers, sizes, truncation and byte-range locks with PC result
// codes.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/flock_probe.h"
#include "platform/release_wait.h"
#include "platform/sharing.h"

namespace tarv::platform {

namespace {

constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// What this layer knows of each handle it opened: whether it may write and
// where the next transfer goes. Positions are kept here, as the PC kept them
// in its file records, so that moving costs no system call and each
// transfer is one pread or pwrite.
struct Handle {
    bool Open = false;
    bool Writable = false;
    int64_t Position = 0;
    int64_t SizeAtOpen = 0;  // from the fstat that admitted it
    // The file's device and inode, from the open's own fstat.
    uint64_t Device = 0;
    uint64_t Inode = 0;
};

constexpr int TrackedHandles = 1024;
Handle handles[TrackedHandles];

// The handle's record; nullptr for a descriptor this layer did not open.
Handle* Tracked(int fd) {
    return fd >= 0 && fd < TrackedHandles && handles[fd].Open ? &handles[fd] : nullptr;
}

void Track(int fd, bool writable, int64_t size) {
    if (fd >= 0 && fd < TrackedHandles) {
        const Handle seen = handles[fd];
        handles[fd] = Handle{true, writable, 0, size, seen.Device, seen.Inode};
    }
}

// Kept from the check of an open, for the handle Track makes next.
void NoteIdentity(int fd, const struct stat& st) {
    if (fd >= 0 && fd < TrackedHandles) {
        handles[fd].Device = static_cast<uint64_t>(st.st_dev);
        handles[fd].Inode = static_cast<uint64_t>(st.st_ino);
    }
}

bool ReadOnlyDescriptor(int fd) {
    if (const Handle* h = Tracked(fd))
        return !h->Writable;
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

// How an open meets flock holders.
enum class FlockProbe : uint8_t { None, Dropped, Kept };

// The checks every open makes once it has a descriptor: no directories, the
// read-only attribute, then the sharing mode, against the scheme's claims
// and (unless probe is None) against flock holders. A regular file ignores
// O_NONBLOCK, so only other files (a FIFO, a device) need it taken off.
// size gets the file's size as the same fstat saw it.
int Admit(int fd, uint8_t openMode, bool checkAttribute, bool writable, int64_t& size,
          FlockProbe probe = FlockProbe::Dropped) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return ResultFromErrno(errno);
    size = st.st_size;
    NoteIdentity(fd, st);
    if (S_ISDIR(st.st_mode))
        return AccessDenied;
    bool writes = (openMode & 0x07) != AccessRead;
    if (checkAttribute && writes && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return AccessDenied;
    if (!S_ISREG(st.st_mode))
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int code = ClaimSharing(fd, openMode, writable);
    if (code != FileOk || probe == FlockProbe::None)
        return code;
    code = ProbeFlockHolders(fd, static_cast<uint64_t>(st.st_dev), openMode,
                             probe == FlockProbe::Kept);
    if (code != FileOk)
        DropSharing(fd);
    return code;
}

// Closes a descriptor that failed its checks and passes the code on; one
// kept for the wait on another program's hold stays open for that wait.
int Refuse(int fd, int code) {
    if (!RefusalUses(fd))
        ::close(fd);
    return code;
}

// A file system mounted read-only gets a read-only descriptor, so that the
// writes, not the open, report the write protection.
int OpenChecked(const char* name, uint8_t openMode, int& fd, FlockProbe probe) {
    fd = -1;
    ForgetRefusal();
    uint8_t access = openMode & 0x07;
    if (access > AccessReadWrite || (openMode & 0x70) > ShareDenyNone)
        return InvalidAccessCode;
    bool writable = access != AccessRead;
    // A writer whose wait was granted its turn goes on with the descriptor
    // that holds it, so that nobody queued behind it gets in first.
    int d = -1;
    struct stat named;
    if (TurnWaiting() && ::stat(name, &named) == 0)
        d = TakeTurn(static_cast<uint64_t>(named.st_dev), static_cast<uint64_t>(named.st_ino),
                     writable);
    const bool onTurn = d >= 0;
    if (d < 0)
        d = ::open(name, (writable ? O_RDWR : O_RDONLY) | OpenFlags);
    if (d < 0 && errno == EROFS) {
        writable = false;
        d = ::open(name, O_RDONLY | OpenFlags);
    }
    // A file lease of another program (an NFS or Samba server's) refuses a
    // non-blocking open for now and is broken for us: a conflict to wait out.
    if (d < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? AccessDenied : ResultFromErrno(errno);
    int64_t size = 0;
    int code = Admit(d, openMode, true, writable, size, probe);
    if (code != FileOk)
        return Refuse(d, code);
    if (onTurn)
        EndTurn(d, openMode, writable);
    Track(d, writable, size);
    fd = d;
    return FileOk;
}

}  // namespace

int OpenFile(const char* name, uint8_t openMode, int& fd) {
    return OpenChecked(name, openMode, fd, FlockProbe::Dropped);
}

int OpenHeldFile(const char* name, uint8_t openMode, int& fd) {
    return OpenChecked(name, openMode, fd, FlockProbe::Kept);
}

int OpenOwnFile(const char* name, uint8_t openMode, int& fd) {
    return OpenChecked(name, openMode, fd, FlockProbe::None);
}

// A file made just now is not held to the read-only attribute (a umask may
// have given it no write bit); an existing one is, and is emptied only once
// it is admitted. A device (such as /dev/full) has nothing to empty.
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
    int64_t size = 0;
    int code = Admit(d, AccessReadWrite | ShareCompat, !fresh, true, size);
    struct stat st;
    bool regular = ::fstat(d, &st) == 0 && S_ISREG(st.st_mode);
    if (code == FileOk && !fresh && regular && ::ftruncate(d, 0) != 0)
        code = HandleFailure(d, errno);
    if (code != FileOk)
        return Refuse(d, code);
    Track(d, true, regular ? 0 : size);
    fd = d;
    return FileOk;
}

bool OpenedIdentity(int fd, uint64_t& device, uint64_t& inode) {
    const Handle* h = Tracked(fd);
    if (h == nullptr)
        return false;
    device = h->Device;
    inode = h->Inode;
    return true;
}

int CloseFile(int& fd) {
    if (fd < 0)
        return FileNotOpen;
    if (RefusalUses(fd))
        ForgetRefusal();
    if (Handle* h = Tracked(fd))
        *h = Handle{};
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
    if (Handle* h = Tracked(fd)) {
        if (offset < 0)
            return ResultFromErrno(EINVAL);
        h->Position = offset;
        return FileOk;
    }
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return HandleFailure(fd, errno);
    return FileOk;
}

namespace {

// Where the next transfer on fd goes: the kept position, or the
// descriptor's own for one this layer did not open.
int64_t PositionOf(int fd) {
    if (const Handle* h = Tracked(fd))
        return h->Position;
    return ::lseek(fd, 0, SEEK_CUR);
}

// One piece of a transfer at at: pread/pwrite on a kept position, plain
// read/write otherwise.
ssize_t ReadPiece(int fd, char* bytes, size_t count, int64_t at) {
    return Tracked(fd) != nullptr ? ::pread(fd, bytes, count, static_cast<off_t>(at))
                                  : ::read(fd, bytes, count);
}

ssize_t WritePiece(int fd, const char* bytes, size_t count, int64_t at) {
    return Tracked(fd) != nullptr ? ::pwrite(fd, bytes, count, static_cast<off_t>(at))
                                  : ::write(fd, bytes, count);
}

void Advance(int fd, size_t count) {
    if (Handle* h = Tracked(fd))
        h->Position += static_cast<int64_t>(count);
}

}  // namespace

int ReadBytes(int fd, void* buffer, size_t count, size_t& got, bool lockedByCaller) {
    got = 0;
    if (fd < 0)
        return FileNotOpen;
    if (count == 0)
        return FileOk;
    int64_t at = PositionOf(fd);
    if (!lockedByCaller && at >= 0 && LockedByOthers(fd, at, static_cast<int64_t>(count), false))
        return LockViolation;
    auto* bytes = static_cast<char*>(buffer);
    while (got < count) {
        ssize_t n = ReadPiece(fd, bytes + got, count - got, at + static_cast<int64_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Advance(fd, got);
            return HandleFailure(fd, errno);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    Advance(fd, got);
    return FileOk;
}

int WriteBytes(int fd, const void* buffer, size_t count, size_t& put, bool lockedByCaller) {
    put = 0;
    if (fd < 0)
        return FileNotOpen;
    if (count == 0)
        return FileOk;
    int64_t at = PositionOf(fd);
    if (!lockedByCaller && at >= 0 && LockedByOthers(fd, at, static_cast<int64_t>(count), true))
        return LockViolation;
    const auto* bytes = static_cast<const char*>(buffer);
    int result = FileOk;
    while (put < count) {
        ssize_t n = WritePiece(fd, bytes + put, count - put, at + static_cast<int64_t>(put));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = HandleFailure(fd, errno);
            break;
        }
        if (n == 0) {
            result = DiskWriteError;
            break;
        }
        put += static_cast<size_t>(n);
    }
    Advance(fd, put);
    return result;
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

int SizeAtOpen(int fd, int64_t& size) {
    if (const Handle* h = Tracked(fd)) {
        size = h->SizeAtOpen;
        return FileOk;
    }
    return FileSize(fd, size);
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
    SeekFile(fd, 0);
    return FileOk;
}

int FlushToDisk(int fd) {
    if (fd < 0)
        return FileNotOpen;
    if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == EOPNOTSUPP)
        return FileOk;
    return HandleFailure(fd, errno);
}

int FlushDirectoryOf(const char* name) {
    std::string path(name);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileOk;  // a folder we may not read cannot be flushed by us
    int code = FlushToDisk(fd);
    ::close(fd);
    return code;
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
    if (errno == EAGAIN || errno == EACCES) {
        Refusal wait;
        wait.Kind = HoldKind::Bytes;
        wait.Fd = fd;
        wait.Type = f.l_type;
        wait.Offset = offset;
        wait.Length = length;
        wait.KeepGranted = true;
        NoteRefusal(wait);
        return LockViolation;
    }
    return HandleFailure(fd, errno);
}

}  // namespace tarv::platform
