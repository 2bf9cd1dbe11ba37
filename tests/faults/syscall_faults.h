// Failures injected into the system calls of the code under test: the test
// binary defines write, pwrite, read, pread, ftruncate, fcntl, open, openat,
// mkdir, mkdirat, fsync and fdatasync itself, so every call the product
// makes passes through here first and can be made to fail on a chosen file,
// or have something done to the files just before it.
#pragma once

#include <functional>

namespace tarv::faults {

// SetLock is a lock placed (F_OFD_SETLK, F_SETLK); QueryLock a lock asked
// about (F_OFD_GETLK, F_GETLK).
enum class Call { Write, Read, Truncate, SetLock, Open, Sync, QueryLock, MakeDirectory };

// From now on, the nth call (1-based) of kind on a descriptor whose file's
// path ends in suffix (for Open and MakeDirectory: whose name as given does) fails with err, and so
// does every later one when sticky is true. A new Arm for the same kind replaces the old one.
void Arm(Call kind, const char* suffix, int nth, int err, bool sticky = false);

// Once, just before the next call of kind (Open or MakeDirectory) whose
// name as given ends in suffix, action runs; the call then goes on as usual.
void Before(Call kind, const char* suffix, std::function<void()> action);

// Whether the action of Before is still waiting for its call.
bool BeforePending();

// No call fails any more, and no action waits.
void DisarmAll();

// How many calls of kind have been made on matching files since Arm.
int Calls(Call kind);

// From now on, before each Read on a descriptor whose file's path ends in
// suffix, hook runs with the descriptor and the count of such reads so far
// (from 1); nullptr takes it away. DisarmAll takes it away too.
void BeforeRead(const char* suffix, void (*hook)(int fd, int seen));

}  // namespace tarv::faults
