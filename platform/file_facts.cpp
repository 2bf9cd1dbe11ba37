// Facts of files by descriptor, opens that neither wait nor follow links,
// and paths with their links resolved.
#include "platform/file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/result_codes.h"

namespace tarv::platform {

namespace {

FileFacts FromStat(const struct stat& st) {
    FileFacts facts;
    facts.Known = true;
    facts.Regular = S_ISREG(st.st_mode);
    facts.Device = static_cast<uint64_t>(st.st_dev);
    facts.Inode = static_cast<uint64_t>(st.st_ino);
    facts.Owner = st.st_uid;
    facts.Group = st.st_gid;
    facts.Mode = st.st_mode & 07777;
    facts.Changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return facts;
}

}  // namespace

bool SameFileUnchanged(const FileFacts& a, const FileFacts& b) {
    return a.Known && b.Known && a.Device == b.Device && a.Inode == b.Inode &&
           a.Changed == b.Changed;
}

FileFacts FactsOf(int fd) {
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 ? FromStat(st) : FileFacts{};
}

FileFacts FactsOfName(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 ? FromStat(st) : FileFacts{};
}

// A path descriptor opens nothing of the file itself: no device is opened
// and no FIFO waited on, and a link is the link.
int OpenToInspect(const char* name, int& fd) {
    fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0)
        return FileOk;
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
        return ResultFromErrno(err);
    fd = ::open(name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return fd >= 0 ? ResultFromErrno(err) : ResultFromErrno(errno);
}

bool OpenForWriting(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_PATH) == 0 && (flags & O_ACCMODE) != O_RDONLY;
}

std::string RealPathOf(const char* name) {
    char* real = ::realpath(name, nullptr);
    if (real == nullptr)
        return {};
    std::string path(real);
    std::free(real);
    return path;
}

}  // namespace tarv::platform
