// Failures injected into the system calls of the code under test: the test
// binary defines write, pwrite, read, pread, ftruncate, fcntl, open, fsync
// and fdatasync itself, so every call the product makes passes through here
// first and can be made to fail on a chosen file.
#pragma once

namespace tarv::faults {

enum class Call { Write, Read, Truncate, SetLock, Open, Sync };

// From now on, the nth call (1-based) of kind on a descriptor whose file's
// path ends in suffix (for Open: whose path as given does) fails with err, and so does every later
// one when sticky is true. A new Arm for the same kind replaces the old one.
void Arm(Call kind, const char* suffix, int nth, int err, bool sticky = false);

// No call fails any more.
void DisarmAll();

// How many calls of kind have been made on matching files since Arm.
int Calls(Call kind);

// From now on, before each Read on a descriptor whose file's path ends in
// suffix, hook runs with the descriptor and the count of such reads so far
// (from 1); nullptr takes it away. DisarmAll takes it away too.
void BeforeRead(const char* suffix, void (*hook)(int fd, int seen));

}  // namespace tarv::faults
