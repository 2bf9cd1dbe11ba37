// Files found by name: matched the way the PC matched them, without regard
// to case, and sized and judged from their directory entry.
#include "platform/file_lookup.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/result_codes.h"

namespace tarv::platform {

namespace {

// Equal without regard to the case of A to Z; other bytes as they are.
bool SameCaseBlind(const char* entry, std::string_view name) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    size_t i = 0;
    for (; entry[i] != '\0' && i < name.size(); ++i) {
        if (fold(entry[i]) != fold(name[i]))
            return false;
    }
    return entry[i] == '\0' && i == name.size();
}

bool IsRegularFile(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The listing has a descriptor of its own: the folder's stays as it was.
bool FindEntryCaseBlind(int folder, std::string_view name,
                        const std::function<bool(const char*)>& fits, std::string& found) {
    int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return false;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return false;
    }
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (!SameCaseBlind(entry->d_name, name) || !fits(entry->d_name))
            continue;
        if (!any || std::strcmp(entry->d_name, found.c_str()) < 0)
            found = entry->d_name;
        any = true;
    }
    ::closedir(dir);
    return any;
}

bool FindEntryCaseBlind(const std::string& folder, std::string_view name,
                        const std::function<bool(const char*)>& fits, std::string& found) {
    int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool any = FindEntryCaseBlind(fd, name, fits, found);
    ::close(fd);
    return any;
}

bool FindFileCaseBlind(const char* name, std::string& found) {
    if (IsRegularFile(name)) {
        found = name;
        return true;
    }
    if (name[0] == '\0' || std::strchr(name, '/') != nullptr)
        return false;
    return FindEntryCaseBlind(".", name, IsRegularFile, found);
}

// Each entry is judged where it lies, not in the current directory.
bool FindFileCaseBlindIn(const std::string& folder, const char* name, std::string& found) {
    int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    auto regular = [fd](const char* entry) {
        struct stat st;
        return ::fstatat(fd, entry, &st, 0) == 0 && S_ISREG(st.st_mode);
    };
    bool any = false;
    if (name[0] != '\0' && std::strchr(name, '/') == nullptr && regular(name)) {
        found = name;
        any = true;
    } else {
        any = FindEntryCaseBlind(fd, name, regular, found);
    }
    ::close(fd);
    return any;
}

FileStanding StandingOf(const char* name) {
    FileStanding standing;
    struct stat st;
    if (::stat(name, &st) != 0)
        return standing;
    standing.Exists = true;
    standing.AnyWrite = (st.st_mode & 0222) != 0;
    standing.MayRead = ::faccessat(AT_FDCWD, name, R_OK, AT_EACCESS) == 0;
    standing.MayWrite = ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) == 0;
    standing.Mode = st.st_mode & 07777;
    standing.Owner = st.st_uid;
    return standing;
}

int SizeOfNamedFile(const char* name, int64_t& size) {
    struct stat st;
    if (::stat(name, &st) != 0)
        return ResultFromErrno(errno);
    size = st.st_size;
    return FileOk;
}

}  // namespace tarv::platform
