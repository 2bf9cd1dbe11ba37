#include "platform/flock_probe.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/vfs.h>

#include "platform/open_mode.h"
#include "platform/release_wait.h"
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

}  // namespace

// A shared flock holder reads and denies writing, so it keeps out writers,
// openers that deny reading, and compatibility mode (which meets any other
// sharing mode); an exclusive one keeps out everybody. An exclusive probe
// meets both kinds, a shared one only the exclusive kind.
int ProbeFlockHolders(int fd, uint64_t device, uint8_t openMode, bool keep) {
    uint8_t access = openMode & 0x07;
    uint8_t sharing = openMode & 0x70;
    bool writes = access != AccessRead;
    bool deniesRead = sharing == ShareDenyAll || sharing == ShareDenyRead;
    bool compat = sharing == ShareCompat;
    if (FlockIsPosixThere(fd, device))
        return FileOk;
    int probe = writes || deniesRead || compat ? LOCK_EX : LOCK_SH;
    int result;
    while ((result = flock(fd, probe | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        if (!keep)
            flock(fd, LOCK_UN);
        return FileOk;
    }
    // A file system without flock locks has no holders to meet.
    if (errno != EWOULDBLOCK)
        return FileOk;
    Refusal wait;
    wait.Kind = HoldKind::Flock;
    wait.Fd = fd;
    wait.OwnsFd = true;
    wait.Type = probe == LOCK_EX ? F_WRLCK : F_RDLCK;
    NoteRefusal(wait);
    return AccessDenied;
}

}  // namespace tarv::platform
