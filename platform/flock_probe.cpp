#include "platform/flock_probe.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/open_mode.h"
#include "platform/result_codes.h"

namespace tarv::platform {

namespace {

// NFS clients turn flock into a POSIX lock over the whole file, which would
// meet this opener's own share claims.
constexpr long NfsMagic = 0x6969;

// A device's file system stays what it is while the program runs, so each
// device is asked once: a table and its backup side by side share one answer.
bool FlockIsPosixThere(int fd, uint64_t device) {
    static uint64_t knownDevice = 0;
    static bool knownAnswer = false;
    static bool known = false;
    if (known && knownDevice == device)
        return knownAnswer;
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0)
        return false;
    known = true;
    knownDevice = device;
    knownAnswer = fs.f_type == NfsMagic;
    return knownAnswer;
}

// The file of the hold there is, like a PC's one file-sharing table entry.
struct Held {
    bool Active = false;
    uint64_t Device = 0;
    uint64_t Inode = 0;
};
Held held;

// flock without waiting, a signal's interruption retried.
int TryFlock(int fd, int how) {
    int result;
    while ((result = flock(fd, how | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return result;
}

}  // namespace

// A shared flock holder reads and denies writing, so it keeps out writers,
// openers that deny reading, and compatibility mode (which meets any other
// sharing mode); an exclusive one keeps out everybody. An exclusive probe
// meets both kinds, a shared one only the exclusive kind.
int ProbeFlockHolders(int fd, uint64_t device, uint64_t inode, uint8_t openMode) {
    if (held.Active && held.Device == device && held.Inode == inode)
        return FileOk;
    uint8_t access = openMode & 0x07;
    uint8_t sharing = openMode & 0x70;
    bool writes = access != AccessRead;
    bool deniesRead = sharing == ShareDenyAll || sharing == ShareDenyRead;
    bool compat = sharing == ShareCompat;
    if (FlockIsPosixThere(fd, device))
        return FileOk;
    if (TryFlock(fd, writes || deniesRead || compat ? LOCK_EX : LOCK_SH) == 0) {
        flock(fd, LOCK_UN);
        return FileOk;
    }
    // A file system without flock locks has no holders to meet.
    return errno == EWOULDBLOCK ? AccessDenied : FileOk;
}

int HoldFlock(const char* name, int& fd) {
    fd = -1;
    int d = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (d < 0)
        return ResultFromErrno(errno);
    struct stat st;
    if (fstat(d, &st) != 0 || FlockIsPosixThere(d, static_cast<uint64_t>(st.st_dev))) {
        ::close(d);
        return FileOk;
    }
    if (TryFlock(d, LOCK_EX) != 0) {
        int err = errno;
        ::close(d);
        return err == EWOULDBLOCK ? AccessDenied : FileOk;
    }
    held = {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    fd = d;
    return FileOk;
}

void ReleaseFlock(int& fd) {
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
    held = {};
}

}  // namespace tarv::platform
