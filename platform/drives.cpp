// Drive-letter paths walked level by level over the host folders they map
// to; nothing outside a drive's folder is ever reached through a path.
#include "platform/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"

namespace tarv::platform {

namespace {

// A path taken apart: the drive's folder and the levels below it, with "."
// and ".." already applied.
struct DosPath {
    std::string Folder;
    std::vector<std::string> Levels;
};

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char FoldCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Printable ASCII that a PC name may hold.
bool IsNameChar(char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 32 && b <= 126 && std::strchr("\"*:<>?|\\/", c) == nullptr;
}

// A level name the PC would take: its characters, and not dots only.
bool IsLevelName(std::string_view name) {
    bool dotsOnly = true;
    for (char c : name) {
        if (!IsNameChar(c))
            return false;
        if (c != '.')
            dotsOnly = false;
    }
    return !dotsOnly;
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory entry of any kind, a dangling link too.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The real path of path, all links followed; empty when it has none.
std::string RealPath(const char* path) {
    char* real = ::realpath(path, nullptr);
    std::string text = real != nullptr ? real : "";
    std::free(real);
    return text;
}

// Whether the real path target is the real folder base or lies below it;
// rest is what follows base then.
bool RealBelow(const std::string& base, const std::string& target, std::string_view& rest) {
    if (base.empty() || target.empty())
        return false;
    std::string_view stem = base;
    if (stem == "/")
        stem = "";
    std::string_view path = target;
    if (path.compare(0, stem.size(), stem) != 0)
        return false;
    rest = path.substr(stem.size());
    return rest.empty() || rest[0] == '/';
}

// The levels of the current directory below folder, when it lies there.
void AddCurrentLevels(const std::string& folder, std::vector<std::string>& levels) {
    char* here = ::getcwd(nullptr, 0);
    std::string cwd = here != nullptr ? here : "";
    std::free(here);
    std::string_view rest;
    if (!RealBelow(RealPath(folder.c_str()), cwd, rest))
        return;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        if (end > start)
            levels.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
}

// Takes path apart; 0, 3 for a path that has no drive letter, holds a
// refused level or climbs above the drive's folder, 15 for no such drive.
int ParseDosPath(std::string_view path, DosPath& parsed) {
    if (path.size() < 2 || path[1] != ':')
        return PathNotFound;
    if (!DriveFolder(path[0], parsed.Folder))
        return InvalidDrive;
    std::string_view rest = path.substr(2);
    parsed.Levels.clear();
    // Drive-relative: from the current directory when it is on the drive.
    if (rest.empty() || !IsSeparator(rest[0]))
        AddCurrentLevels(parsed.Folder, parsed.Levels);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        std::string_view level = rest.substr(start, end - start);
        if (level == "..") {
            if (parsed.Levels.empty())
                return PathNotFound;
            parsed.Levels.pop_back();
        } else if (!level.empty() && level != ".") {
            if (!IsLevelName(level))
                return PathNotFound;
            parsed.Levels.emplace_back(level);
        }
        start = end + 1;
    }
    return FileOk;
}

// The entry of folder whose name equals name without regard to case and
// that is a directory (or, with anyKind, anything at all): the exact
// spelling first, else the first in byte order.
bool FindLevel(const std::string& folder, const std::string& name, bool anyKind,
               std::string& found) {
    auto fits = [&](std::string_view entry) {
        std::string path = Join(folder, entry);
        return anyKind ? Exists(path) : IsDirectory(path);
    };
    if (fits(name)) {
        found = name;
        return true;
    }
    return FindEntryCaseBlind(
        folder, name, [&](const char* entry) { return fits(entry); }, found);
}

// True when path, all links followed, is folder or lies below it.
bool LiesInside(const std::string& folder, const std::string& path) {
    std::string_view rest;
    return RealBelow(RealPath(folder.c_str()), RealPath(path.c_str()), rest);
}

// The host path of the first count levels, each an existing directory that
// does not lead out of the drive's folder through a link.
int WalkLevels(const DosPath& path, size_t count, std::string& host) {
    if (!IsDirectory(path.Folder))
        return DriveNotReady;
    host = path.Folder;
    for (size_t i = 0; i < count; ++i) {
        std::string found;
        if (!FindLevel(host, path.Levels[i], false, found))
            return PathNotFound;
        host = Join(host, found);
    }
    if (count > 0 && !LiesInside(path.Folder, host))
        return PathNotFound;
    return FileOk;
}

}  // namespace

// The capital letter's setting first, then the small letter's.
bool DriveFolder(char letter, std::string& folder) {
    char upper = FoldCase(letter);
    if (upper < 'A' || upper > 'Z')
        return false;
    for (char spelled : {upper, static_cast<char>(upper - 'A' + 'a')}) {
        std::string name = std::string("TARV_DRIVE_") + spelled;
        if (const char* value = std::getenv(name.c_str())) {
            if (*value == '\0')
                return false;
            folder = value;
            return true;
        }
    }
    if (upper == 'C') {
        folder = "/";
        return true;
    }
    return false;
}

int FindDirectory(std::string_view dosPath, std::string& hostPath) {
    DosPath path;
    if (int result = ParseDosPath(dosPath, path); result != FileOk)
        return result;
    return WalkLevels(path, path.Levels.size(), hostPath);
}

// mkdir never follows a link in the last place, and a name that exists in
// any case is never made a second time.
int MakeDirectory(std::string_view dosPath) {
    DosPath path;
    if (int result = ParseDosPath(dosPath, path); result != FileOk)
        return result;
    std::string parent;
    size_t parents = path.Levels.empty() ? 0 : path.Levels.size() - 1;
    if (int result = WalkLevels(path, parents, parent); result != FileOk)
        return result;
    if (path.Levels.empty())
        return AccessDenied;
    const std::string& last = path.Levels.back();
    std::string existing;
    if (FindLevel(parent, last, true, existing))
        return AccessDenied;
    if (::mkdir(Join(parent, last).c_str(), 0777) != 0)
        return errno == EEXIST ? AccessDenied : ResultFromErrno(errno);
    return FileOk;
}

int ChangeDirectory(std::string_view dosPath) {
    std::string host;
    if (int result = FindDirectory(dosPath, host); result != FileOk)
        return result;
    return ::chdir(host.c_str()) == 0 ? FileOk : ResultFromErrno(errno);
}

bool SaveCurrentDirectory(SavedDirectory& saved) {
    saved.Handle = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    char* here = ::getcwd(nullptr, 0);
    saved.Path = here != nullptr ? here : "";
    std::free(here);
    return saved.Handle >= 0 || !saved.Path.empty();
}

// The path first; when it is gone, or now names another directory, the
// handle still reaches the one that was current.
int RestoreCurrentDirectory(SavedDirectory& saved) {
    bool back = false;
    int result = FileOk;
    if (!saved.Path.empty() && ::chdir(saved.Path.c_str()) == 0) {
        struct stat now, then;
        back = saved.Handle < 0 || (::stat(".", &now) == 0 && ::fstat(saved.Handle, &then) == 0 &&
                                    now.st_dev == then.st_dev && now.st_ino == then.st_ino);
    }
    if (!back) {
        if (saved.Handle >= 0 && ::fchdir(saved.Handle) == 0) {
            back = true;
        } else {
            result = ResultFromErrno(errno);
            if (result == FileOk)
                result = PathNotFound;
        }
    }
    if (saved.Handle >= 0)
        ::close(saved.Handle);
    saved.Handle = -1;
    return back ? FileOk : result;
}

}  // namespace tarv::platform
