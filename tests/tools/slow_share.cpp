// The preloaded shim of slow_share.h. Every interposed call asks whether it
// names the folder or uses a descriptor opened there; such a call is counted
// and waits the delay first, then goes on to the C library's own function
// (found with dlsym(RTLD_NEXT)), so that a sanitizer's or the library's own
// checks still see it. Descriptors are followed from the open that made
// them through dup and F_DUPFD to their close; reads through stdio are not
// counted (only its open and close are).
#undef _FORTIFY_SOURCE
#include "tests/tools/slow_share.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

using tarv_tools::ShareCall;

namespace {

// Bounds both tables below. A descriptor numbered at or above it is ignored by Follow and read as
// Elsewhere by On, so calls on it go through without delay or count.
constexpr int TrackedDescriptors = 65536;
constexpr size_t PathRoom = 8192;

// Filled by Setup from the environment and only read afterwards, so the calls use it without a
// lock. What changes later is the shared memory behind Counts, not the pointer.
struct Settings {
    bool Ready = false;
    bool Active = false;
    char Folder[PathRoom] = {};
    // Length without a trailing slash. The value 1 means the folder is the root "/", which Names
    // has to treat apart because its slash is also the separator.
    size_t FolderLength = 0;
    long DelayNs = 0;
    // Two rows of ShareCallKinds counters, the folder's first and the named file's after it. Null
    // when no count file is given or it cannot be mapped; delays work all the same.
    std::atomic<uint64_t>* Counts = nullptr;
    char File[PathRoom] = {};  // the name counted apart; empty: none
};

// Every member has a constant initialiser, so the object is usable before any constructor runs,
// and no later initialisation can wipe what an early interposed call has set up.
Settings settings;
// What each descriptor is open on, and whether a listing read through it
// has been counted yet.
enum Place : uint8_t { Elsewhere, InFolder, TheFile };
// Starts as zeros, that is Elsewhere, so a descriptor that was inherited counts as outside the
// folder. Atomic because threads open and close at the same time; relaxed order is enough, as each
// entry is used on its own.
std::atomic<uint8_t> onShare[TrackedDescriptors];
std::atomic<bool> listed[TrackedDescriptors];

// RTLD_NEXT searches the libraries loaded after this one, which keeps a wrapper from finding
// itself and recursing. The cast is unchecked, so the type given must match the function's real
// signature.
template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The real function of the C library, looked up once.
#define REAL(name, type) static auto real = Next<type>(name)

// Works with raw system calls because open, fstat, ftruncate and close are interposed here: a
// count file inside the folder would otherwise be counted and delayed itself. A failure at any
// step leaves Counts as it was, null.
void MapCounts(const char* file) {
    int fd =
        static_cast<int>(syscall(SYS_openat, AT_FDCWD, file, O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (fd < 0)
        return;
    struct stat info;
    // Only a shorter file is grown, so counts that other processes have already added stay. The
    // new bytes read as zero, and without them touching the mapping past the end of the file would
    // raise SIGBUS.
    if (syscall(SYS_fstat, fd, &info) == 0 && info.st_size < tarv_tools::ShareCountBytes)
        syscall(SYS_ftruncate, fd, tarv_tools::ShareCountBytes);
    void* map =
        mmap(nullptr, tarv_tools::ShareCountBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping outlives the descriptor. Closing it keeps the number free for the program and
    // the counters out of reach of a program that closes all its descriptors.
    syscall(SYS_close, fd);
    if (map != MAP_FAILED)
        settings.Counts = static_cast<std::atomic<uint64_t>*>(map);
}

// Runs its work once, from the load-time constructor or from the first Names or realpath call,
// whichever comes first.
void Setup() {
    if (settings.Ready)
        return;
    // Set before the work, so that an interposed call made during it returns here at once instead
    // of starting over. Active is still false until the folder is resolved, so such a call counts
    // nothing.
    settings.Ready = true;
    // Setup can run in the middle of one of the program's own calls, which must not see errno
    // changed by it.
    int saved = errno;
    const char* folder = getenv(tarv_tools::ShareDirVariable);
    // The library's own realpath is used, since the one defined below would call Setup again and
    // count the lookup.
    REAL("realpath", char* (*)(const char*, char*));
    char resolved[PATH_MAX];
    // A folder that is unset, empty or cannot be resolved at start, for instance because it does
    // not exist yet, leaves Active false for the life of the process, and each call then just
    // passes through.
    if (folder != nullptr && *folder != '\0' && real(folder, resolved) != nullptr) {
        // Copies at most one byte less than the room; the last byte stays zero from the
        // initialiser and ends the string.
        std::strncpy(settings.Folder, resolved, sizeof settings.Folder - 1);
        settings.FolderLength = std::strlen(settings.Folder);
        // Stops at length 1 so that the root keeps its only slash.
        while (settings.FolderLength > 1 && settings.Folder[settings.FolderLength - 1] == '/')
            settings.Folder[--settings.FolderLength] = '\0';
        settings.Active = true;
        const char* delay = getenv(tarv_tools::ShareDelayVariable);
        // Microseconds become nanoseconds: "250" gives 250000. Text that does not start with a
        // number gives 0, which means no wait.
        if (delay != nullptr)
            settings.DelayNs = std::strtol(delay, nullptr, 10) * 1000;
        if (settings.DelayNs < 0)
            settings.DelayNs = 0;
        // The delay is a fixed one: no timer slack added to it.
        if (settings.DelayNs > 0)
            prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        const char* file = getenv(tarv_tools::ShareFileVariable);
        if (file != nullptr)
            std::strncpy(settings.File, file, sizeof settings.File - 1);
        const char* counts = getenv(tarv_tools::ShareCountVariable);
        if (counts != nullptr && *counts != '\0')
            MapCounts(counts);
    }
    errno = saved;
}

// Reads the environment as the library is loaded, before main can change it. Constructors of other
// libraries may still make interposed calls earlier, which is why Names calls Setup too.
__attribute__((constructor)) void SetupAtLoad() {
    Setup();
}

// Collapses "//", "." and ".." of an absolute path in place.
void Normalise(char* path) {
    // Rewrites the text without asking the file system, so symbolic links stay as named. The path
    // must begin with a slash: each kept part is written as "/" and its name, and out can then
    // never overtake in. For example "/a//b/../c" becomes "/a/c".
    char* out = path;
    const char* in = path;
    while (*in != '\0') {
        while (*in == '/')
            ++in;
        const char* end = in;
        while (*end != '\0' && *end != '/')
            ++end;
        size_t length = static_cast<size_t>(end - in);
        // No name is left after the last slashes, so a trailing slash is dropped.
        if (length == 0)
            break;
        if (length == 1 && in[0] == '.') {
        } else if (length == 2 && in[0] == '.' && in[1] == '.') {
            // Drops the last part written, together with its slash: from "/a/b" out moves back to
            // the slash before "b", leaving "/a". At the start there is nothing to drop, so "/.."
            // stays at the root.
            while (out > path && *--out != '/') {
            }
        } else {
            *out++ = '/';
            // The source and the target lie in the same buffer and can overlap, which memcpy does
            // not allow.
            std::memmove(out, in, length);
            out += length;
        }
        in = end;
    }
    // Every part was dropped, as with "/" or "/a/..", so the root itself is written.
    if (out == path)
        *out++ = '/';
    *out = '\0';
}

// Where path, taken from dirfd as the *at calls take it, lies: the folder
// or under it, the file named in the folder itself, or elsewhere.
Place Names(int dirfd, const char* path) {
    Setup();
    if (!settings.Active || path == nullptr)
        return Elsewhere;
    // The lookups below can fail and set errno, yet the caller's real function has not run, so the
    // old value is put back on each way out.
    int saved = errno;
    char full[PathRoom];
    size_t used = 0;
    // A relative path is made absolute first by putting its directory in front; dirfd plays no
    // part for an absolute one.
    if (path[0] != '/') {
        long got;
        if (dirfd == AT_FDCWD) {
            // Raw system calls here and below keep the lookup out of the interposed functions;
            // readlinkat would come straight back into Names.
            got = syscall(SYS_getcwd, full, sizeof full);
            // The system call's result includes the closing zero, so the length is taken from the
            // string instead.
            got = got > 0 ? static_cast<long>(std::strlen(full)) : -1;
        } else {
            char link[64];
            // The kernel shows each open descriptor as a link under /proc/self/fd, whose target is
            // the directory's current path.
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            // readlink does not write a closing zero; the number returned is the length. One byte
            // is held back for the slash added below.
            got = syscall(SYS_readlinkat, AT_FDCWD, link, full, sizeof full - 1);
        }
        // An invalid descriptor or an unreadable directory counts as outside; the real call that
        // follows reports its own error to the program.
        if (got <= 0) {
            errno = saved;
            return Elsewhere;
        }
        used = static_cast<size_t>(got);
        full[used++] = '/';
    }
    size_t length = std::strlen(path);
    // The 1 is for the closing zero. A path too long for the buffer is treated as outside rather
    // than cut, since a cut path could match wrongly.
    if (used + length + 1 > sizeof full) {
        errno = saved;
        return Elsewhere;
    }
    std::memcpy(full + used, path, length + 1);
    Normalise(full);
    errno = saved;
    size_t folder = settings.FolderLength;
    // The prefix must end at a part boundary. With "/srv/share" as the folder, "/srv/share" and
    // "/srv/share/a" match, while "/srv/shared" does not, because the character after the prefix
    // is "d". For the root every absolute path matches, so the boundary test is skipped.
    if (std::strncmp(full, settings.Folder, folder) != 0 ||
        (full[folder] != '\0' && full[folder] != '/' && folder != 1))
        return Elsewhere;
    // Steps over the separator: "/srv/share/a" gives "a". For the root the prefix already holds
    // the slash. When the path is the folder itself this points past the closing zero, so it may
    // be read only after the test on the next line has ruled that out.
    const char* name = full + folder + (folder == 1 ? 0 : 1);
    // Only an entry directly in the folder can be the file: "sub/TARVREA.DAT" still has a slash
    // and is InFolder. Letter case is ignored, so "tarvrea.dat" is the same file as "TARVREA.DAT".
    bool file = full[folder] != '\0' && settings.File[0] != '\0' &&
                std::strchr(name, '/') == nullptr && strcasecmp(name, settings.File) == 0;
    return file ? TheFile : InFolder;
}

Place On(int fd) {
    // Also takes the -1 of a failed call, so callers can pass any number without checking it.
    if (fd < 0 || fd >= TrackedDescriptors)
        return Elsewhere;
    return static_cast<Place>(onShare[fd].load(std::memory_order_relaxed));
}

bool Uses(int fd) {
    return On(fd) != Elsewhere;
}

// Records what a new descriptor is open on, or forgets a closed one when place is Elsewhere. A
// failed open's -1 is ignored. The listing mark is cleared each time because the system gives the
// same numbers out again.
void Follow(int fd, Place place) {
    if (fd >= 0 && fd < TrackedDescriptors) {
        onShare[fd].store(place, std::memory_order_relaxed);
        listed[fd].store(false, std::memory_order_relaxed);
    }
}

// One round trip to the share: counted, and the delay waited out whole (a
// signal meanwhile does not shorten it).
void RoundTrip(ShareCall kind, Place place) {
    if (place == Elsewhere)
        return;
    // Neither the clock calls nor the wait may show in errno; OnListing, for one, comes here after
    // the real call has set it.
    int saved = errno;
    if (settings.Counts != nullptr) {
        // A call on the named file is counted in both rows, so the folder's counts include it.
        // With 13 kinds, a read of the file adds to counters 0 and 2 and again to 13 and 15.
        for (int apart = 0; apart < (place == TheFile ? 2 : 1); ++apart) {
            std::atomic<uint64_t>* counts = settings.Counts + apart * tarv_tools::ShareCallKinds;
            // Total is raised along with each kind, which keeps it the sum of the rest. The two
            // additions are separate, so a reader in another process may for a moment see one
            // without the other.
            counts[static_cast<int>(ShareCall::Total)].fetch_add(1, std::memory_order_relaxed);
            counts[static_cast<int>(kind)].fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (settings.DelayNs > 0) {
        // The wait is set as a point in time, not a length, so that starting it again after a
        // signal waits only for what remains.
        struct timespec until;
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_nsec += settings.DelayNs;
        // Carries whole seconds, since tv_nsec must stay below one second: 900000000 plus a delay
        // of 250000000 becomes one second more and 150000000.
        until.tv_sec += until.tv_nsec / 1000000000L;
        until.tv_nsec %= 1000000000L;
        // The raw system call returns -1 and sets errno, unlike the library function, which
        // returns the error number itself. Any error but EINTR ends the wait.
        while (syscall(SYS_clock_nanosleep, CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0 &&
               errno == EINTR) {
        }
    }
    errno = saved;
}

void OnDescriptor(int fd, ShareCall kind) {
    RoundTrip(kind, On(fd));
}

void OnPath(int dirfd, const char* path, ShareCall kind) {
    RoundTrip(kind, Names(dirfd, path));
}

// A call naming two paths (rename, link) is on the file when either is.
void OnPaths(int fromDir, const char* from, int toDir, const char* to, ShareCall kind) {
    Place a = Names(fromDir, from), b = Names(toDir, to);
    // Two paths still make one round trip. With neither on the file, the first path's place is
    // taken if it lies in the folder, otherwise the second's, so a rename into or out of the
    // folder counts either way.
    RoundTrip(kind, a == TheFile || b == TheFile ? TheFile : (a != Elsewhere ? a : b));
}

// An fstatat-like call: on the descriptor itself with AT_EMPTY_PATH and "".
void OnPathOrDescriptor(int dirfd, const char* path, int flags, ShareCall kind) {
    if ((flags & AT_EMPTY_PATH) != 0 && path != nullptr && path[0] == '\0')
        OnDescriptor(dirfd, kind);
    else
        OnPath(dirfd, path, kind);
}

// Lets an open record its result as it returns it. Nothing here touches errno, so a failed open
// reaches the program unchanged.
int Opened(int fd, Place place) {
    Follow(fd, place);
    return fd;
}

// Picks out the fcntl commands that count as a round trip: record locks, open file description
// locks, the queries for both, and leases.
bool IsLock(int cmd) {
    switch (cmd) {
        case F_SETLK:
        case F_SETLKW:
        case F_GETLK:
        case F_OFD_SETLK:
        case F_OFD_SETLKW:
        case F_OFD_GETLK:
        case F_SETLEASE:
        case F_GETLEASE:
            return true;
        default:
            return false;
    }
}

// A listing reaches the server for its first batch of entries and for the
// read that finds no more (a small folder's listing is two calls).
void OnListing(DIR* dir, bool ended) {
    // A null stream gives -1, which On treats as outside.
    int fd = dir != nullptr ? dirfd(dir) : -1;
    if (!Uses(fd))
        return;
    // The exchange returns the old mark, so only the first read through a descriptor counts, and
    // then the one that finds the end. A folder whose first read already finds nothing costs one
    // call, not two.
    if (ended || !listed[fd].exchange(true, std::memory_order_relaxed))
        RoundTrip(ShareCall::Directory, On(fd));
}

// The mode is read only when the flags call for it. It is fetched as int because a smaller type is
// widened to int when passed through "...".
int ModeArgument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, int) : 0;
}

}  // namespace

extern "C" {

// Opens.

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = ModeArgument(flags, args);
    va_end(args);
    REAL("open", int (*)(const char*, int, ...));
    // Worked out once, before the open, and used both for the count and for marking the
    // descriptor. An open that fails is counted as well.
    Place named = Names(AT_FDCWD, path);
    RoundTrip(ShareCall::Open, named);
    return Opened(real(path, flags, mode), named);
}

// Goes through open, so the call is counted once, there. The other 64-bit spellings that only
// forward work the same way.
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = ModeArgument(flags, args);
    va_end(args);
    return open(path, flags, mode);
}

// The entry point that glibc's fortified headers use for an open without a mode. Without it,
// programs built that way would go past the shim. The same holds for the other "_2" and "_chk"
// functions.
int __open_2(const char* path, int flags) {
    return open(path, flags);
}

int __open64_2(const char* path, int flags) {
    return open(path, flags);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = ModeArgument(flags, args);
    va_end(args);
    REAL("openat", int (*)(int, const char*, int, ...));
    Place named = Names(dirfd, path);
    RoundTrip(ShareCall::Open, named);
    return Opened(real(dirfd, path, flags, mode), named);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    int mode = ModeArgument(flags, args);
    va_end(args);
    return openat(dirfd, path, flags, mode);
}

int __openat_2(int dirfd, const char* path, int flags) {
    return openat(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char* path, int flags) {
    return openat(dirfd, path, flags);
}

int creat(const char* path, mode_t mode) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    REAL("fopen", FILE * (*)(const char*, const char*));
    Place named = Names(AT_FDCWD, path);
    RoundTrip(ShareCall::Open, named);
    FILE* file = real(path, mode);
    // The stream's descriptor is marked too, so that fclose, fstat or a lock on it is recognised
    // later.
    if (file != nullptr)
        Follow(fileno(file), named);
    return file;
}

FILE* fopen64(const char* path, const char* mode) {
    return fopen(path, mode);
}

int fclose(FILE* file) {
    REAL("fclose", int (*)(FILE*));
    // Has to be asked for before the real fclose, after which the stream may no longer be used.
    int fd = file != nullptr ? fileno(file) : -1;
    OnDescriptor(fd, ShareCall::Close);
    // Forgotten before the real close. Afterwards another thread could be given the same number at
    // once, and clearing it then would wipe that thread's fresh mark.
    Follow(fd, Elsewhere);
    return real(file);
}

DIR* opendir(const char* path) {
    REAL("opendir", DIR * (*)(const char*));
    Place named = Names(AT_FDCWD, path);
    RoundTrip(ShareCall::Open, named);
    DIR* dir = real(path);
    if (dir != nullptr)
        Follow(dirfd(dir), named);
    return dir;
}

DIR* fdopendir(int fd) {
    REAL("fdopendir", DIR * (*)(int));
    DIR* dir = real(fd);
    // The descriptor keeps the place recorded when it was opened; only the listing starts afresh.
    if (dir != nullptr && Uses(fd))
        listed[fd].store(false, std::memory_order_relaxed);
    return dir;
}

struct dirent* readdir(DIR* dir) {
    REAL("readdir", struct dirent * (*)(DIR*));
    int saved = errno;
    // The real read comes first here, because only its result tells whether this was the read that
    // found the end.
    struct dirent* entry = real(dir);
    int after = errno;
    OnListing(dir, entry == nullptr);
    // A null entry means either the end or an error, and the program tells them apart by errno, so
    // the value left by the real call is handed on. After a successful read the earlier value is
    // put back.
    errno = entry == nullptr ? after : saved;
    return entry;
}

struct dirent64* readdir64(DIR* dir) {
    REAL("readdir64", struct dirent64 * (*)(DIR*));
    int saved = errno;
    struct dirent64* entry = real(dir);
    int after = errno;
    OnListing(dir, entry == nullptr);
    errno = entry == nullptr ? after : saved;
    return entry;
}

int closedir(DIR* dir) {
    REAL("closedir", int (*)(DIR*));
    int fd = dirfd(dir);
    OnDescriptor(fd, ShareCall::Close);
    Follow(fd, Elsewhere);
    return real(dir);
}

int close(int fd) {
    REAL("close", int (*)(int));
    OnDescriptor(fd, ShareCall::Close);
    // As in fclose, the mark goes before the number is released for use by another thread.
    Follow(fd, Elsewhere);
    return real(fd);
}

int dup(int fd) {
    REAL("dup", int (*)(int));
    int copy = real(fd);
    // The copy takes over the place of the original, and closing either one is counted by itself.
    // Copying is no round trip.
    Follow(copy, On(fd));
    return copy;
}

int dup2(int fd, int to) {
    REAL("dup2", int (*)(int, int));
    Place shared = On(fd);
    int copy = real(fd, to);
    // The real call silently closes what "to" was open on, so its mark is overwritten, also with
    // Elsewhere when the source lies outside. On failure the copy is -1 and the marks stay as they
    // were.
    Follow(copy, shared);
    return copy;
}

int dup3(int fd, int to, int flags) {
    REAL("dup3", int (*)(int, int, int));
    Place shared = On(fd);
    int copy = real(fd, to, flags);
    Follow(copy, shared);
    return copy;
}

// Reads and writes.

ssize_t read(int fd, void* buf, size_t count) {
    REAL("read", ssize_t(*)(int, void*, size_t));
    OnDescriptor(fd, ShareCall::Read);
    return real(fd, buf, count);
}

ssize_t __read_chk(int fd, void* buf, size_t count, size_t) {
    return read(fd, buf, count);
}

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    REAL("pread", ssize_t(*)(int, void*, size_t, off_t));
    OnDescriptor(fd, ShareCall::Read);
    return real(fd, buf, count, offset);
}

// Hands the offset on unchanged, which needs off_t to be as wide as off64_t. This applies to each
// 64-bit function here that forwards to the plain one.
ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    return pread(fd, buf, count, offset);
}

ssize_t __pread_chk(int fd, void* buf, size_t count, off_t offset, size_t) {
    return pread(fd, buf, count, offset);
}

ssize_t __pread64_chk(int fd, void* buf, size_t count, off_t offset, size_t) {
    return pread(fd, buf, count, offset);
}

ssize_t readv(int fd, const struct iovec* iov, int count) {
    REAL("readv", ssize_t(*)(int, const struct iovec*, int));
    OnDescriptor(fd, ShareCall::Read);
    return real(fd, iov, count);
}

ssize_t preadv(int fd, const struct iovec* iov, int count, off_t offset) {
    REAL("preadv", ssize_t(*)(int, const struct iovec*, int, off_t));
    OnDescriptor(fd, ShareCall::Read);
    return real(fd, iov, count, offset);
}

ssize_t write(int fd, const void* buf, size_t count) {
    REAL("write", ssize_t(*)(int, const void*, size_t));
    OnDescriptor(fd, ShareCall::Write);
    return real(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    REAL("pwrite", ssize_t(*)(int, const void*, size_t, off_t));
    OnDescriptor(fd, ShareCall::Write);
    return real(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    return pwrite(fd, buf, count, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    REAL("writev", ssize_t(*)(int, const struct iovec*, int));
    OnDescriptor(fd, ShareCall::Write);
    return real(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset) {
    REAL("pwritev", ssize_t(*)(int, const struct iovec*, int, off_t));
    OnDescriptor(fd, ShareCall::Write);
    return real(fd, iov, count, offset);
}

ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t length,
                        unsigned int flags) {
    REAL("copy_file_range", ssize_t(*)(int, off64_t*, int, off64_t*, size_t, unsigned int));
    // Each side is judged by itself: a copy within the folder costs two round trips and two
    // delays, one into or out of it only one.
    OnDescriptor(in, ShareCall::Read);
    OnDescriptor(out, ShareCall::Write);
    return real(in, inAt, out, outAt, length, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count) {
    REAL("sendfile", ssize_t(*)(int, int, off_t*, size_t));
    // The source is the second argument here, unlike in copy_file_range.
    OnDescriptor(in, ShareCall::Read);
    OnDescriptor(out, ShareCall::Write);
    return real(out, in, offset, count);
}

off_t lseek(int fd, off_t offset, int whence) {
    REAL("lseek", off_t(*)(int, off_t, int));
    OnDescriptor(fd, ShareCall::Seek);
    return real(fd, offset, whence);
}

off64_t lseek64(int fd, off64_t offset, int whence) {
    return lseek(fd, offset, whence);
}

// Locks and control. The descriptor's own flags (F_GETFD, F_SETFL and the
// like) stay on the client and are no round trip.

int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    // Whether the third argument is a number or a pointer depends on the command, so it is taken
    // as a pointer-sized value and passed on as it came.
    void* arg = va_arg(args, void*);
    va_end(args);
    REAL("fcntl", int (*)(int, int, ...));
    // Only lock and lease commands are counted; all others go on without a delay.
    if (IsLock(cmd))
        OnDescriptor(fd, ShareCall::Lock);
    int result = real(fd, cmd, arg);
    // These two commands return a new descriptor, which inherits the place just as with dup.
    if (cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC)
        Follow(result, On(fd));
    return result;
}

int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    return fcntl(fd, cmd, arg);
}

int flock(int fd, int operation) {
    REAL("flock", int (*)(int, int));
    OnDescriptor(fd, ShareCall::Lock);
    return real(fd, operation);
}

int lockf(int fd, int cmd, off_t length) {
    REAL("lockf", int (*)(int, int, off_t));
    OnDescriptor(fd, ShareCall::Lock);
    return real(fd, cmd, length);
}

int lockf64(int fd, int cmd, off64_t length) {
    return lockf(fd, cmd, length);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    REAL("ioctl", int (*)(int, unsigned long, ...));
    // Every request is counted, whatever it asks, since no command is singled out as in fcntl.
    OnDescriptor(fd, ShareCall::Control);
    return real(fd, request, arg);
}

// Status.

int fstat(int fd, struct stat* info) {
    REAL("fstat", int (*)(int, struct stat*));
    OnDescriptor(fd, ShareCall::Status);
    return real(fd, info);
}

int fstat64(int fd, struct stat64* info) {
    // Looks up its own real function instead of forwarding to fstat, because it fills a different
    // structure type.
    REAL("fstat64", int (*)(int, struct stat64*));
    OnDescriptor(fd, ShareCall::Status);
    return real(fd, info);
}

int stat(const char* path, struct stat* info) {
    REAL("stat", int (*)(const char*, struct stat*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int stat64(const char* path, struct stat64* info) {
    REAL("stat64", int (*)(const char*, struct stat64*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int lstat(const char* path, struct stat* info) {
    REAL("lstat", int (*)(const char*, struct stat*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int lstat64(const char* path, struct stat64* info) {
    REAL("lstat64", int (*)(const char*, struct stat64*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int fstatat(int dirfd, const char* path, struct stat* info, int flags) {
    REAL("fstatat", int (*)(int, const char*, struct stat*, int));
    // With AT_EMPTY_PATH and an empty path the call is about dirfd itself, so the descriptor's
    // mark decides and no path is built.
    OnPathOrDescriptor(dirfd, path, flags, ShareCall::Status);
    return real(dirfd, path, info, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* info, int flags) {
    REAL("fstatat64", int (*)(int, const char*, struct stat64*, int));
    OnPathOrDescriptor(dirfd, path, flags, ShareCall::Status);
    return real(dirfd, path, info, flags);
}

int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* info) {
    REAL("statx", int (*)(int, const char*, int, unsigned int, struct statx*));
    OnPathOrDescriptor(dirfd, path, flags, ShareCall::Status);
    return real(dirfd, path, flags, mask, info);
}

int fstatfs(int fd, struct statfs* info) {
    REAL("fstatfs", int (*)(int, struct statfs*));
    OnDescriptor(fd, ShareCall::Status);
    return real(fd, info);
}

int fstatfs64(int fd, struct statfs64* info) {
    REAL("fstatfs64", int (*)(int, struct statfs64*));
    OnDescriptor(fd, ShareCall::Status);
    return real(fd, info);
}

int statfs(const char* path, struct statfs* info) {
    REAL("statfs", int (*)(const char*, struct statfs*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int fstatvfs(int fd, struct statvfs* info) {
    REAL("fstatvfs", int (*)(int, struct statvfs*));
    OnDescriptor(fd, ShareCall::Status);
    return real(fd, info);
}

int statvfs(const char* path, struct statvfs* info) {
    REAL("statvfs", int (*)(const char*, struct statvfs*));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, info);
}

int access(const char* path, int mode) {
    REAL("access", int (*)(const char*, int));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, mode);
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
    REAL("faccessat", int (*)(int, const char*, int, int));
    OnPathOrDescriptor(dirfd, path, flags, ShareCall::Status);
    return real(dirfd, path, mode, flags);
}

ssize_t readlink(const char* path, char* buf, size_t size) {
    REAL("readlink", ssize_t(*)(const char*, char*, size_t));
    OnPath(AT_FDCWD, path, ShareCall::Status);
    return real(path, buf, size);
}

ssize_t readlinkat(int dirfd, const char* path, char* buf, size_t size) {
    REAL("readlinkat", ssize_t(*)(int, const char*, char*, size_t));
    OnPath(dirfd, path, ShareCall::Status);
    return real(dirfd, path, buf, size);
}

// The folder itself is reached through getcwd, which asks no server; a name
// in it costs the readlink the C library makes of it.
char* realpath(const char* path, char* resolved) {
    REAL("realpath", char* (*)(const char*, char*));
    // Resolved first, since the answer decides whether the call is counted.
    char* answer = real(path, resolved);
    // Needed before the comparison below reads the folder, which it does without going through
    // Names.
    Setup();
    // A failed lookup is still counted when the path given lies in the folder. With no folder set
    // the comparison never matches, and Names then finds the path to be outside.
    if (answer == nullptr || std::strcmp(answer, settings.Folder) != 0)
        OnPath(AT_FDCWD, path, ShareCall::Status);
    return answer;
}

// Durability and size.

int fsync(int fd) {
    REAL("fsync", int (*)(int));
    OnDescriptor(fd, ShareCall::Sync);
    return real(fd);
}

int fdatasync(int fd) {
    REAL("fdatasync", int (*)(int));
    OnDescriptor(fd, ShareCall::Sync);
    return real(fd);
}

int syncfs(int fd) {
    REAL("syncfs", int (*)(int));
    OnDescriptor(fd, ShareCall::Sync);
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    REAL("ftruncate", int (*)(int, off_t));
    OnDescriptor(fd, ShareCall::Truncate);
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    return ftruncate(fd, length);
}

int truncate(const char* path, off_t length) {
    REAL("truncate", int (*)(const char*, off_t));
    OnPath(AT_FDCWD, path, ShareCall::Truncate);
    return real(path, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    REAL("fallocate", int (*)(int, int, off_t, off_t));
    OnDescriptor(fd, ShareCall::Truncate);
    return real(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    REAL("posix_fallocate", int (*)(int, off_t, off_t));
    // The result is an error number rather than -1 with errno, and it is handed back as it is.
    OnDescriptor(fd, ShareCall::Truncate);
    return real(fd, offset, length);
}

// Names in the folder.

int unlink(const char* path) {
    REAL("unlink", int (*)(const char*));
    OnPath(AT_FDCWD, path, ShareCall::Name);
    return real(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    REAL("unlinkat", int (*)(int, const char*, int));
    OnPath(dirfd, path, ShareCall::Name);
    return real(dirfd, path, flags);
}

int rmdir(const char* path) {
    REAL("rmdir", int (*)(const char*));
    OnPath(AT_FDCWD, path, ShareCall::Name);
    return real(path);
}

int rename(const char* from, const char* to) {
    REAL("rename", int (*)(const char*, const char*));
    OnPaths(AT_FDCWD, from, AT_FDCWD, to, ShareCall::Name);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    REAL("renameat", int (*)(int, const char*, int, const char*));
    // Each path is taken from its own directory, so one may lie in the folder while the other does
    // not.
    OnPaths(fromDir, from, toDir, to, ShareCall::Name);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    REAL("renameat2", int (*)(int, const char*, int, const char*, unsigned int));
    OnPaths(fromDir, from, toDir, to, ShareCall::Name);
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    REAL("link", int (*)(const char*, const char*));
    OnPaths(AT_FDCWD, from, AT_FDCWD, to, ShareCall::Name);
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    REAL("linkat", int (*)(int, const char*, int, const char*, int));
    OnPaths(fromDir, from, toDir, to, ShareCall::Name);
    return real(fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode) {
    REAL("mkdir", int (*)(const char*, mode_t));
    OnPath(AT_FDCWD, path, ShareCall::Name);
    return real(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    REAL("mkdirat", int (*)(int, const char*, mode_t));
    OnPath(dirfd, path, ShareCall::Name);
    return real(dirfd, path, mode);
}

int chmod(const char* path, mode_t mode) {
    REAL("chmod", int (*)(const char*, mode_t));
    // Changes of mode, owner and times are counted under Name, together with the calls that change
    // directory entries.
    OnPath(AT_FDCWD, path, ShareCall::Name);
    return real(path, mode);
}

int fchmod(int fd, mode_t mode) {
    REAL("fchmod", int (*)(int, mode_t));
    OnDescriptor(fd, ShareCall::Name);
    return real(fd, mode);
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    REAL("fchmodat", int (*)(int, const char*, mode_t, int));
    OnPath(dirfd, path, ShareCall::Name);
    return real(dirfd, path, mode, flags);
}

int chown(const char* path, uid_t owner, gid_t group) {
    REAL("chown", int (*)(const char*, uid_t, gid_t));
    OnPath(AT_FDCWD, path, ShareCall::Name);
    return real(path, owner, group);
}

int fchown(int fd, uid_t owner, gid_t group) {
    REAL("fchown", int (*)(int, uid_t, gid_t));
    OnDescriptor(fd, ShareCall::Name);
    return real(fd, owner, group);
}

int fchownat(int dirfd, const char* path, uid_t owner, gid_t group, int flags) {
    REAL("fchownat", int (*)(int, const char*, uid_t, gid_t, int));
    OnPathOrDescriptor(dirfd, path, flags, ShareCall::Name);
    return real(dirfd, path, owner, group, flags);
}

int futimens(int fd, const struct timespec times[2]) {
    REAL("futimens", int (*)(int, const struct timespec*));
    OnDescriptor(fd, ShareCall::Name);
    return real(fd, times);
}

}  // extern "C"
