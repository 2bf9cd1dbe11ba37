// The interposed calls: each asks whether it is the one to fail, and
// otherwise goes to the kernel directly.
#include "tests/faults/syscall_faults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace tarv::faults {

namespace {

struct Fault {
    bool Armed = false;
    std::string Suffix;
    int Nth = 0;
    int Err = 0;
    bool Sticky = false;
    int Seen = 0;
};

Fault faults[8];

struct Hook {
    Call Kind = Call::Open;
    std::string Suffix;
    std::function<void()> Action;
};

Hook hook;

struct ReadHook {
    std::string Suffix;
    void (*Hook)(int, int) = nullptr;
    int Seen = 0;
};
ReadHook readHook;

// The path a descriptor is open on, through /proc (raw syscalls, so that
// nothing here re-enters the interposed calls).
bool PathEndsWith(int fd, const std::string& suffix) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    long n = syscall(SYS_readlinkat, AT_FDCWD, link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    size_t len = static_cast<size_t>(n);
    return len >= suffix.size() &&
           std::memcmp(path + len - suffix.size(), suffix.data(), suffix.size()) == 0;
}

bool NameEndsWith(const char* name, const std::string& suffix) {
    size_t len = std::strlen(name);
    return len >= suffix.size() &&
           std::memcmp(name + len - suffix.size(), suffix.data(), suffix.size()) == 0;
}

// Whether this call of kind on fd (or on name, for an open) is to fail;
// sets errno when it is.
bool ShouldFail(Call kind, int fd, const char* name = nullptr) {
    Fault& f = faults[static_cast<int>(kind)];
    if (!f.Armed)
        return false;
    if (name != nullptr ? !NameEndsWith(name, f.Suffix) : !PathEndsWith(fd, f.Suffix))
        return false;
    ++f.Seen;
    if (f.Seen == f.Nth || (f.Sticky && f.Seen > f.Nth)) {
        errno = f.Err;
        return true;
    }
    return false;
}

// Runs the waiting action when this call of kind on name is its call; it
// is let go first, so that the calls it makes itself pass straight through.
void RunBefore(Call kind, const char* name) {
    if (!hook.Action || hook.Kind != kind || !NameEndsWith(name, hook.Suffix))
        return;
    std::function<void()> action = std::move(hook.Action);
    hook.Action = nullptr;
    action();
}

// Runs the hook of reads on fd's file, if there is one.
void RunReadHook(int fd) {
    if (readHook.Hook != nullptr && PathEndsWith(fd, readHook.Suffix))
        readHook.Hook(fd, ++readHook.Seen);
}

}  // namespace

void Before(Call kind, const char* suffix, std::function<void()> action) {
    hook = Hook{kind, suffix, std::move(action)};
}

bool BeforePending() {
    return static_cast<bool>(hook.Action);
}

void Arm(Call kind, const char* suffix, int nth, int err, bool sticky) {
    faults[static_cast<int>(kind)] = Fault{true, suffix, nth, err, sticky, 0};
}

void DisarmAll() {
    for (Fault& f : faults)
        f = Fault{};
    hook = Hook{};
    readHook = ReadHook{};
}

void BeforeRead(const char* suffix, void (*hook)(int fd, int seen)) {
    readHook = ReadHook{hook == nullptr ? "" : suffix, hook, 0};
}

int Calls(Call kind) {
    return faults[static_cast<int>(kind)].Seen;
}

}  // namespace tarv::faults

using tarv::faults::Call;
using tarv::faults::RunBefore;
using tarv::faults::RunReadHook;
using tarv::faults::ShouldFail;

namespace {

// open and openat alike, by the name as given.
int OpenAt(int dirfd, const char* name, int flags, int mode) {
    RunBefore(Call::Open, name);
    if (ShouldFail(Call::Open, -1, name))
        return -1;
    return static_cast<int>(syscall(SYS_openat, dirfd, name, flags, mode));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    if (ShouldFail(Call::Write, fd))
        return -1;
    return syscall(SYS_write, fd, buf, count);
}

ssize_t read(int fd, void* buf, size_t count) {
    RunReadHook(fd);
    if (ShouldFail(Call::Read, fd))
        return -1;
    return syscall(SYS_read, fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    if (ShouldFail(Call::Write, fd))
        return -1;
    return syscall(SYS_pwrite64, fd, buf, count, offset);
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    RunReadHook(fd);
    if (ShouldFail(Call::Read, fd))
        return -1;
    return syscall(SYS_pread64, fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite(fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    return pread(fd, buf, count, offset);
}

int ftruncate(int fd, off_t length) {
    if (ShouldFail(Call::Truncate, fd))
        return -1;
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

int fsync(int fd) {
    if (ShouldFail(Call::Sync, fd))
        return -1;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int fdatasync(int fd) {
    if (ShouldFail(Call::Sync, fd))
        return -1;
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    if ((cmd == F_OFD_SETLK || cmd == F_SETLK) && ShouldFail(Call::SetLock, fd))
        return -1;
    if ((cmd == F_OFD_GETLK || cmd == F_GETLK) && ShouldFail(Call::QueryLock, fd))
        return -1;
    return static_cast<int>(syscall(SYS_fcntl, fd, cmd, arg));
}

int open(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, int) : 0;
    va_end(args);
    return OpenAt(AT_FDCWD, name, flags, mode);
}

// The checked entry points a fortified build (-D_FORTIFY_SOURCE) calls for
// an open whose flags are not known when it is compiled.
int __open_2(const char* name, int flags) {
    return open(name, flags);
}

int __open64_2(const char* name, int flags) {
    return open(name, flags);
}

// The same for reads into a buffer of a size known when compiled.
ssize_t __read_chk(int fd, void* buf, size_t count, size_t) {
    return read(fd, buf, count);
}

ssize_t __pread_chk(int fd, void* buf, size_t count, off_t offset, size_t) {
    return pread(fd, buf, count, offset);
}

ssize_t __pread64_chk(int fd, void* buf, size_t count, off_t offset, size_t) {
    return pread(fd, buf, count, offset);
}

int open64(const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, int) : 0;
    va_end(args);
    return open(name, flags, mode);
}

int openat(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, int) : 0;
    va_end(args);
    return OpenAt(dirfd, name, flags, mode);
}

int openat64(int dirfd, const char* name, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, int) : 0;
    va_end(args);
    return openat(dirfd, name, flags, mode);
}

int mkdirat(int dirfd, const char* name, mode_t mode) {
    RunBefore(Call::MakeDirectory, name);
    if (ShouldFail(Call::MakeDirectory, -1, name))
        return -1;
    return static_cast<int>(syscall(SYS_mkdirat, dirfd, name, mode));
}

int mkdir(const char* name, mode_t mode) {
    return mkdirat(AT_FDCWD, name, mode);
}

}  // extern "C"
