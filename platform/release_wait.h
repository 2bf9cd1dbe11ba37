// Waiting for another program to let go of the area table: the latest
// refusal (an open kept out by a holder's share claim or flock lock, a
// record another program keeps locked) is remembered with what to block
// on, so that the holder's release reaches the waiter at once instead of
// at its next poll.
#pragma once

#include <cstdint>

namespace tarv::platform {

// What a refusal can be waited on with.
enum class HoldKind : uint8_t {
    None,   // nothing to block on (a lease, a read-only file, nothing noted)
    Bytes,  // a byte-range lock of type on Offset .. Offset + Length
    Flock,  // a flock lock, exclusive or shared
};

struct Refusal {
    HoldKind Kind = HoldKind::None;
    int Fd = -1;
    // The descriptor was opened for this wait only, and is closed after it.
    bool OwnsFd = false;
    short Type = 0;  // F_RDLCK or F_WRLCK; for a flock, F_WRLCK is exclusive
    int64_t Offset = 0;
    int64_t Length = 0;
    // A granted record lock is kept for the retry that follows.
    bool KeepGranted = false;
    // A granted exclusive lock on this owned descriptor is the waiter's turn:
    // the retry's open takes the descriptor over, lock and all (TakeTurn),
    // so the writers queued on the same holder come in one after another
    // instead of all at once.
    bool KeepTurn = false;
};

// Replaces the refusal remembered (a descriptor it owned is closed).
void NoteRefusal(const Refusal& refusal);

// Whether the refusal remembered waits on descriptor fd.
bool RefusalUses(int fd);

// Blocks until the holder lets go, for at most ms: FileOk once it has (try
// again now), LockViolation when ms ran out first, FileNotFound when there
// is nothing to block on, or what it blocks on is free already (the caller
// pauses instead). An ended wait forgets the refusal.
int WaitForRelease(int ms);

// Forgets the refusal (closing a descriptor it owned).
void ForgetRefusal();

// The descriptor whose turn a wait was granted, when it is open on the file
// with this device and inode, for writing where writable asks it (for
// reading only otherwise): it is the caller's from now on. -1 otherwise
// (a turn on another file, or for another access, is given up).
int TakeTurn(uint64_t device, uint64_t inode, bool writable);

// Whether a granted turn waits to be taken.
bool TurnWaiting();

// Gives up a turn no open took (closing its descriptor), so that it keeps
// nobody else waiting.
void GiveUpTurn();

}  // namespace tarv::platform
