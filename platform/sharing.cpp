// Sharing modes as one-byte open-file-description locks beyond any record:
// each open claims what it does and what it denies, then looks for an
// opener whose claims clash with its own.
#include "platform/sharing.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/open_mode.h"
#include "platform/release_wait.h"
#include "platform/result_codes.h"

namespace tarv::platform {

namespace {

// The claim bytes: read access, write access, deny read, deny write,
// compatibility mode, another sharing mode.
constexpr off_t ClaimBase = 0x100000100;
enum Claim { HasRead, HasWrite, DeniesRead, DeniesWrite, Compat, NonCompat, ClaimCount };

// The byte DOS emulators lock for their guests' deny modes.
constexpr off_t EmulatorByte = 0x100000000;

// What each claim of ours must not meet in another opener.
constexpr int Against[ClaimCount] = {DeniesRead, DeniesWrite, HasRead, HasWrite, NonCompat, Compat};

enum class Answer { Free, Conflict, NoLocks };

// Where the latest clash was met, for the wait on its holder.
off_t clashAt = 0;
off_t clashLength = 0;

Answer Clash(off_t offset, off_t length) {
    clashAt = offset;
    clashLength = length;
    return Answer::Conflict;
}

// Places a lock of type on length bytes from offset for this description.
Answer Place(int fd, short type, off_t offset, off_t length = 1) {
    struct flock f = LockRange(type, offset, length);
    if (fcntl(fd, F_OFD_SETLK, &f) == 0)
        return Answer::Free;
    return errno == EAGAIN || errno == EACCES ? Clash(offset, length) : Answer::NoLocks;
}

// Asks which lock of another holder would keep a lock of type on length
// bytes from offset out.
Answer Query(int fd, short type, off_t offset, struct flock& found, off_t length = 1) {
    found = LockRange(type, offset, length);
    if (fcntl(fd, F_OFD_GETLK, &found) != 0)
        return Answer::NoLocks;
    return found.l_type == F_UNLCK ? Answer::Free : Clash(offset, length);
}

// A shared lock from outside the scheme stands for read access with
// deny-write, which clashes with what these claims guard against.
bool ClashesWithOutsideReader(int claim) {
    return claim == HasRead || claim == DeniesWrite || claim == NonCompat;
}

// Whether found lies within the claim bytes (a lock of this scheme) rather
// than reaching beyond them (a lock of a program outside it).
bool WithinClaims(const struct flock& found) {
    return found.l_len > 0 && found.l_start >= ClaimBase &&
           found.l_start + found.l_len <= ClaimBase + ClaimCount;
}

// Whether another opener holds claim. A lock reaching beyond the claim
// bytes comes from a program outside this scheme (a whole-file lock): an
// exclusive one stands for deny-all, a shared one for read access with
// deny-write.
Answer OthersHold(int fd, int claim) {
    struct flock found;
    Answer a = Query(fd, F_WRLCK, ClaimBase + claim, found);
    if (a != Answer::Conflict)
        return a;
    if (WithinClaims(found) || found.l_type == F_WRLCK)
        return Answer::Conflict;
    return ClashesWithOutsideReader(claim) ? Answer::Conflict : Answer::Free;
}

// The same for the claims first .. first + count - 1 at once, with one query
// when that answers for all of them; byte by byte when it cannot (a shared
// outside lock over claims it does not clash with might hide another).
Answer OthersHoldRun(int fd, int first, int count) {
    if (count == 1)
        return OthersHold(fd, first);
    struct flock found;
    Answer a = Query(fd, F_WRLCK, ClaimBase + first, found, count);
    if (a != Answer::Conflict)
        return a;
    if (WithinClaims(found) || found.l_type == F_WRLCK)
        return Answer::Conflict;
    for (int c = first; c < first + count; ++c) {
        bool covered = found.l_start <= ClaimBase + c &&
                       (found.l_len == 0 || ClaimBase + c < found.l_start + found.l_len);
        if (covered && ClashesWithOutsideReader(c))
            return Answer::Conflict;
    }
    for (int c = first; c < first + count; ++c) {
        if (Answer one = OthersHold(fd, c); one != Answer::Free)
            return one;
    }
    return Answer::Free;
}

// Runs action(first, count) over each run of consecutive set flags.
template <typename Action>
Answer ForEachRun(const bool (&flags)[ClaimCount], Action action) {
    for (int c = 0; c < ClaimCount;) {
        if (!flags[c]) {
            ++c;
            continue;
        }
        int first = c;
        while (c < ClaimCount && flags[c])
            ++c;
        if (Answer a = action(first, c - first); a != Answer::Free)
            return a;
    }
    return Answer::Free;
}

// Whether no other holder has any lock from the emulators' byte through
// the claim bytes: then no check can find a clash, and one query answers
// them all. Anything found there (or a query that fails) leaves it to the
// exact checks.
bool NobodyElseInClaims(int fd) {
    struct flock found;
    return Query(fd, F_WRLCK, EmulatorByte, found, ClaimBase + ClaimCount - EmulatorByte) ==
           Answer::Free;
}

// Takes back every claim placed so far, for a file system that cannot hold
// them all: the open then goes on with its access part only.
int DropClaims(int fd) {
    struct flock f = LockRange(F_UNLCK, EmulatorByte, ClaimBase + ClaimCount - EmulatorByte);
    fcntl(fd, F_OFD_SETLK, &f);
    return FileOk;
}

// A refused open waits for the holder of what it clashed with on its own
// descriptor, its claims taken back. A writable descriptor blocks until
// nobody holds the clashing bytes at all; a read-only one can only hold a
// shared lock, which blocks on the emulators' byte, where every opener
// that denies reading (and any exclusive whole-file lock) holds an
// exclusive one.
int Refused(int fd, bool writable) {
    DropClaims(fd);
    Refusal wait;
    wait.Kind = HoldKind::Bytes;
    wait.Fd = fd;
    wait.OwnsFd = true;
    wait.Type = writable ? F_WRLCK : F_RDLCK;
    wait.Offset = writable ? clashAt : EmulatorByte;
    wait.Length = writable ? clashLength : 1;
    // Openers queue on the emulators' byte: the one the holder's release
    // lets in keeps it for its next try, so a reader is not starved by a
    // chain of writers handing the byte on to each other, nor they by it.
    wait.KeepTurn = wait.Offset == EmulatorByte && wait.Length == 1;
    NoteRefusal(wait);
    return AccessDenied;
}

// The lock an open of this mode holds on the emulators' byte.
short EmulatorLockOf(uint8_t openMode, bool writable) {
    uint8_t sharing = openMode & 0x70;
    bool denyRead = sharing == ShareDenyAll || sharing == ShareDenyRead;
    bool denyWrite = sharing == ShareDenyAll || sharing == ShareDenyWrite;
    return denyRead ? (writable ? F_WRLCK : F_UNLCK) : denyWrite ? F_RDLCK : F_UNLCK;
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
// cannot be placed or checked at all, none is kept. Neighbouring claim
// bytes are placed and checked as one range, and where nobody else holds
// anything there one query does for every check, which keeps an open down
// to a handful of calls.
int ClaimSharing(int fd, uint8_t openMode, bool writable) {
    uint8_t access = openMode & 0x07;
    uint8_t sharing = openMode & 0x70;
    bool reads = access == AccessRead || access == AccessReadWrite;
    bool writes = access == AccessWrite || access == AccessReadWrite;
    bool denyRead = sharing == ShareDenyAll || sharing == ShareDenyRead;
    bool denyWrite = sharing == ShareDenyAll || sharing == ShareDenyWrite;
    bool compat = sharing == ShareCompat;
    const bool claims[ClaimCount] = {reads, writes, denyRead, denyWrite, compat, !compat};
    bool against[ClaimCount] = {};
    for (int c = 0; c < ClaimCount; ++c) {
        if (claims[c])
            against[Against[c]] = true;
    }

    // The emulators' byte first: exclusive for deny-read, shared for
    // deny-write. Openers that deny others meet each other there before
    // either has claimed anything, so the later one waits for the earlier
    // one's close instead of both clashing over each other's claims. A
    // read-only descriptor cannot hold an exclusive lock (and a shared one
    // would read as deny-write), so it only looks for others there.
    short emulatorLock = EmulatorLockOf(openMode, writable);
    Answer a = Answer::Free;
    if (emulatorLock != F_UNLCK) {
        a = Place(fd, emulatorLock, EmulatorByte);
        if (a == Answer::Conflict)
            return Refused(fd, writable);
        if (a == Answer::NoLocks)
            return DropClaims(fd);
    }

    a = ForEachRun(
        claims, [&](int first, int count) { return Place(fd, F_RDLCK, ClaimBase + first, count); });
    if (a == Answer::Conflict)
        return Refused(fd, writable);
    if (a == Answer::NoLocks)
        return DropClaims(fd);

    if (NobodyElseInClaims(fd))
        return FileOk;
    a = ForEachRun(against, [&](int first, int count) { return OthersHoldRun(fd, first, count); });
    if (a == Answer::Conflict)
        return Refused(fd, writable);
    if (a == Answer::NoLocks)
        return DropClaims(fd);

    struct flock found;
    a = Query(fd, writes || denyRead ? F_WRLCK : F_RDLCK, EmulatorByte, found);
    if (a == Answer::NoLocks)
        return DropClaims(fd);
    return a == Answer::Conflict ? Refused(fd, writable) : FileOk;
}

void DropSharing(int fd) {
    DropClaims(fd);
}

void EndTurn(int fd, uint8_t openMode, bool writable) {
    const short own = EmulatorLockOf(openMode, writable);
    if (own == F_WRLCK)
        return;
    struct flock f = LockRange(own == F_RDLCK ? F_RDLCK : F_UNLCK, EmulatorByte, 1);
    fcntl(fd, F_OFD_SETLK, &f);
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
