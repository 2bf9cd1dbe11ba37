// share_holder MODE FILE SECONDS
//
// Holds FILE the way another program sharing the area table would, for the
// end-to-end tests. MODE is one of
//   denyall       opened through the sharing scheme for reading and writing,
//                 no other opener allowed (open mode 0x12)
//   denywrite     opened for reading, others may read but not write (0x20)
//   denynone      opened for reading and writing, others may do both (0x42)
//   compat        opened for reading and writing in compatibility mode (0x02)
//   lockf         a plain whole-file lockf(F_LOCK), exclusive
//   lockf-shared  a plain whole-file shared lock (fcntl F_SETLK, F_RDLCK)
//   flock         a whole-file flock(LOCK_EX), as `flock FILE command` takes
//   flock-shared  a whole-file flock(LOCK_SH), as `flock -s FILE command`
//   lease         a read lease (F_SETLEASE), given up as soon as the kernel
//                 says another program wants to write the file
//   record=N      an exclusive process-owned lock (fcntl F_SETLK) on the 256
//                 bytes of record N, as a host locks a record it writes
//   record-shared=N  a shared process-owned lock on the 256 bytes of record
//                 N, as a reader holds a record it reads: other readers get
//                 in, writers do not
// Once it holds the file it prints "holding" and a line break on standard
// output (flushed), sleeps SECONDS (fractions allowed), lets go and exits
// with 0. When the file cannot be had it prints "refused CODE" on standard
// error and exits with 1; bad arguments exit with 2.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: share_holder denyall|denywrite|denynone|compat|lockf|lockf-shared|flock|"
                 "flock-shared|lease|record=N|record-shared=N FILE SECONDS\n");
    return 2;
}

void SleepSeconds(double seconds) {
    timespec left{};
    left.tv_sec = static_cast<time_t>(seconds);
    left.tv_nsec = static_cast<long>((seconds - static_cast<double>(left.tv_sec)) * 1e9);
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// A descriptor of its own with a process-owned lock over the whole file.
int HoldWithPosixLock(const char* file, bool shared, int& fd) {
    fd = ::open(file, (shared ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    if (!shared)
        return ::lockf(fd, F_LOCK, 0) == 0 ? 0 : errno;
    struct flock f {};
    f.l_type = F_RDLCK;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 0;
    return ::fcntl(fd, F_SETLK, &f) == 0 ? 0 : errno;
}

int leaseFd = -1;

// The lease break: let go at once, as a file server does.
void OnLeaseBreak(int) {
    ::fcntl(leaseFd, F_SETLEASE, F_UNLCK);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return Usage();
    const char* mode = argv[1];
    const char* file = argv[2];
    char* end = nullptr;
    double seconds = std::strtod(argv[3], &end);
    if (end == argv[3] || *end != '\0' || seconds < 0)
        return Usage();

    struct Protocol {
        const char* Name;
        uint8_t OpenMode;
    };
    static const Protocol modes[] = {
        {"denyall", 0x12}, {"denywrite", 0x20}, {"denynone", 0x42}, {"compat", 0x02}};

    int fd = -1;
    int code = -1;
    for (const Protocol& p : modes) {
        if (std::strcmp(mode, p.Name) == 0)
            code = tarv::platform::OpenFile(file, p.OpenMode, fd);
    }
    bool posix = false;
    if (code < 0 && std::strcmp(mode, "lease") == 0) {
        posix = true;
        ::signal(SIGIO, OnLeaseBreak);
        fd = leaseFd = ::open(file, O_RDONLY | O_CLOEXEC);
        code = fd < 0 ? errno : ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 0 : errno;
    }
    const bool sharedRecord = std::strncmp(mode, "record-shared=", 14) == 0;
    if (code < 0 && (std::strncmp(mode, "record=", 7) == 0 || sharedRecord)) {
        posix = true;
        long index = std::strtol(std::strchr(mode, '=') + 1, nullptr, 10);
        fd = ::open(file, (sharedRecord ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        struct flock f {};
        f.l_type = sharedRecord ? F_RDLCK : F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_start = index * 256;
        f.l_len = 256;
        code = fd < 0 ? errno : ::fcntl(fd, F_SETLK, &f) == 0 ? 0 : errno;
    }
    if (code < 0 && (std::strcmp(mode, "flock") == 0 || std::strcmp(mode, "flock-shared") == 0)) {
        posix = true;
        fd = ::open(file, O_RDONLY | O_CLOEXEC);
        int how = std::strcmp(mode, "flock") == 0 ? LOCK_EX : LOCK_SH;
        code = fd < 0 ? errno : ::flock(fd, how | LOCK_NB) == 0 ? 0 : errno;
    }
    if (code < 0 && (std::strcmp(mode, "lockf") == 0 || std::strcmp(mode, "lockf-shared") == 0)) {
        posix = true;
        code = HoldWithPosixLock(file, std::strcmp(mode, "lockf-shared") == 0, fd);
    }
    if (code < 0)
        return Usage();
    if (code != 0) {
        std::fprintf(stderr, "refused %d\n", code);
        return 1;
    }

    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    SleepSeconds(seconds);
    if (posix)
        ::close(fd);
    else
        tarv::platform::CloseFile(fd);
    return 0;
}
