// Sharing modes as one-byte open-file-description locks beyond any record:
// each open claims what it does and what it denies, then looks for an
// opener whose claims clash with its own.
#include "platform/sharing.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/files.h"

namespace tarv::platform {

namespace {

// The claim bytes: read access, write access, deny read, deny write,
// compatibility mode, another sharing mode.
constexpr off_t ClaimBase = 0x100000100;
enum Claim { HasRead, HasWrite, DeniesRead, DeniesWrite, Compat, NonCompat, ClaimCount };

// The byte DOS emulators lock for their guests' deny modes.
constexpr off_t EmulatorByte = 0x100000000;

// What each claim of ours must not meet in another opener.
constexpr Claim Against[ClaimCount] = {DeniesRead, DeniesWrite, HasRead,
                                       HasWrite,   NonCompat,   Compat};

enum class Answer { Free, Conflict, NoLocks };

// Places a one-byte lock of type at offset for this description.
Answer Place(int fd, short type, off_t offset) {
    struct flock f = LockRange(type, offset, 1);
    if (fcntl(fd, F_OFD_SETLK, &f) == 0)
        return Answer::Free;
    return errno == EAGAIN || errno == EACCES ? Answer::Conflict : Answer::NoLocks;
}

// Asks which lock of another holder would keep a lock of type at offset out.
Answer Query(int fd, short type, off_t offset, struct flock& found) {
    found = LockRange(type, offset, 1);
    if (fcntl(fd, F_OFD_GETLK, &found) != 0)
        return Answer::NoLocks;
    return found.l_type == F_UNLCK ? Answer::Free : Answer::Conflict;
}

// Whether another opener holds claim. A lock reaching beyond the claim
// bytes comes from a program outside this scheme (a whole-file lock): an
// exclusive one stands for deny-all, a shared one for read access with
// deny-write.
Answer OthersHold(int fd, Claim claim) {
    struct flock found;
    Answer a = Query(fd, F_WRLCK, ClaimBase + claim, found);
    if (a != Answer::Conflict)
        return a;
    bool withinClaims = found.l_len > 0 && found.l_start >= ClaimBase &&
                        found.l_start + found.l_len <= ClaimBase + ClaimCount;
    if (withinClaims || found.l_type == F_WRLCK)
        return Answer::Conflict;
    bool sharedReader = claim == HasRead || claim == DeniesWrite || claim == NonCompat;
    return sharedReader ? Answer::Conflict : Answer::Free;
}

// Takes back every claim placed so far, for a file system that cannot hold
// them all: the open then goes on with its access part only.
int DropClaims(int fd) {
    struct flock f = LockRange(F_UNLCK, EmulatorByte, ClaimBase + ClaimCount - EmulatorByte);
    fcntl(fd, F_OFD_SETLK, &f);
    return FileOk;
}

}  // namespace

struct flock LockRange(short type, int64_t start, int64_t length) {
    struct flock f {};
    f.l_type = type;
    f.l_whence = SEEK_SET;
    f.l_start = static_cast<off_t>(start);
    f.l_len = static_cast<off_t>(length);
    f.l_pid = 0;
    return f;
}

// Claims first, then checks, so that two openers racing each other both see
// the other's claims and neither gets in on a clash. Where the claims
// cannot be placed or checked at all, none is kept.
int ClaimSharing(int fd, uint8_t openMode) {
    uint8_t access = openMode & 0x07;
    uint8_t sharing = openMode & 0x70;
    bool reads = access == AccessRead || access == AccessReadWrite;
    bool writes = access == AccessWrite || access == AccessReadWrite;
    bool denyRead = sharing == ShareDenyAll || sharing == ShareDenyRead;
    bool denyWrite = sharing == ShareDenyAll || sharing == ShareDenyWrite;
    bool compat = sharing == ShareCompat;
    const bool claims[ClaimCount] = {reads, writes, denyRead, denyWrite, compat, !compat};

    for (int c = 0; c < ClaimCount; ++c) {
        if (!claims[c])
            continue;
        Answer a = Place(fd, F_RDLCK, ClaimBase + c);
        if (a == Answer::Conflict)
            return AccessDenied;
        if (a == Answer::NoLocks)
            return DropClaims(fd);
    }

    // The emulators' byte: exclusive for deny-read, shared for deny-write. A
    // read-only descriptor cannot hold an exclusive lock (and a shared one
    // would read as deny-write), so it only looks for others there.
    bool writable = (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    short emulatorLock = denyRead ? (writable ? F_WRLCK : F_UNLCK) : denyWrite ? F_RDLCK : F_UNLCK;
    if (emulatorLock != F_UNLCK) {
        Answer a = Place(fd, emulatorLock, EmulatorByte);
        if (a == Answer::Conflict)
            return AccessDenied;
        if (a == Answer::NoLocks)
            return DropClaims(fd);
    }

    for (int c = 0; c < ClaimCount; ++c) {
        if (!claims[c])
            continue;
        Answer a = OthersHold(fd, Against[c]);
        if (a == Answer::Conflict)
            return AccessDenied;
        if (a == Answer::NoLocks)
            return DropClaims(fd);
    }

    struct flock found;
    Answer a = Query(fd, writes || denyRead ? F_WRLCK : F_RDLCK, EmulatorByte, found);
    if (a == Answer::NoLocks)
        return DropClaims(fd);
    return a == Answer::Conflict ? AccessDenied : FileOk;
}

bool LockedByOthers(int fd, int64_t offset, int64_t length, bool forWrite) {
    if (length <= 0 || offset < 0)
        return false;
    struct flock found = LockRange(forWrite ? F_WRLCK : F_RDLCK, offset, length);
    if (fcntl(fd, F_OFD_GETLK, &found) != 0)
        return false;
    return found.l_type != F_UNLCK;
}

}  // namespace tarv::platform
