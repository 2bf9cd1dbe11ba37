// Drive-letter paths walked level by level through descriptors, from the
// drive's folder down: each level is opened on its parent's descriptor,
// never through a link unawares, and what is made or made current is
// reached through the descriptor of its parent. A level swapped for a link
// while a path is checked cannot lead anything out of the drive.
#include "platform/drives.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The levels of a host path, empty ones and "." left out.
std::vector<std::string> SplitLevels(std::string_view text) {
    std::vector<std::string> levels;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view level = text.substr(start, end - start);
        if (!level.empty() && level != ".")
            levels.emplace_back(level);
        start = end + 1;
    }
    return levels;
}

// The levels of the current directory below folder, when it lies there.
void AddCurrentLevels(const std::string& folder, std::vector<std::string>& levels) {
    char* here = ::getcwd(nullptr, 0);
    std::string cwd = here != nullptr ? here : "";
    std::free(here);
    std::string_view rest;
    if (!RealBelow(RealPath(folder.c_str()), cwd, rest))
        return;
    for (std::string& level : SplitLevels(rest))
        levels.push_back(std::move(level));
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

// As many links as the kernel follows in one path.
constexpr int MaxLinks = 40;

// One level walked: its descriptor, and the path it was reached by, which
// only names it in reports.
struct Level {
    int Fd;
    std::string Path;
};

// A walk from the drive's folder: the levels so far, the drive's folder
// first and the one it stands in last (".." goes back one, never past the
// first), and the absolute spellings of the drive's folder, as levels, that
// an absolute link may start with.
struct Walk {
    std::vector<Level> Stack;
    std::vector<std::vector<std::string>> DriveSpellings;
    int Links = 0;

    Walk() = default;
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() { PopTo(0); }

    int Top() const { return Stack.back().Fd; }
    void PopTo(size_t depth) {
        while (Stack.size() > depth) {
            ::close(Stack.back().Fd);
            Stack.pop_back();
        }
    }
};

bool IsDirectoryAt(int folder, const char* name) {
    struct stat st;
    return ::fstatat(folder, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// A directory entry of any kind, a dangling link too.
bool ExistsAt(int folder, const char* name) {
    struct stat st;
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The entry of the folder open on folder whose name equals name without
// regard to case and that is a directory (or, with anyKind, anything at
// all): the exact spelling first, else the first in byte order.
bool FindLevel(int folder, const std::string& name, bool anyKind, std::string& found) {
    auto fits = [&](const char* entry) {
        return anyKind ? ExistsAt(folder, entry) : IsDirectoryAt(folder, entry);
    };
    if (fits(name.c_str())) {
        found = name;
        return true;
    }
    return FindEntryCaseBlind(folder, name, fits, found);
}

bool OpenDrive(const std::string& folder, Walk& walk) {
    int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    walk.Stack.push_back({fd, folder});
    for (const std::string& spelling : {RealPath(folder.c_str()), folder}) {
        if (!spelling.empty() && spelling[0] == '/')
            walk.DriveSpellings.push_back(SplitLevels(spelling));
    }
    return true;
}

// Takes the drive's folder off the front of an absolute link's levels;
// false when the link does not start there.
bool StripDriveSpelling(const Walk& walk, std::vector<std::string>& levels) {
    for (const std::vector<std::string>& spelling : walk.DriveSpellings) {
        if (spelling.size() <= levels.size() &&
            std::equal(spelling.begin(), spelling.end(), levels.begin())) {
            levels.erase(levels.begin(), levels.begin() + static_cast<long>(spelling.size()));
            return true;
        }
    }
    return false;
}

bool StepInto(Walk& walk, const std::string& name);

// Walks names from where the walk stands, each by its exact spelling or,
// with caseBlind, as FindLevel finds it.
bool StepNames(Walk& walk, const std::vector<std::string>& names, bool caseBlind) {
    for (const std::string& name : names) {
        if (name == "..") {
            if (walk.Stack.size() == 1)
                return false;
            walk.PopTo(walk.Stack.size() - 1);
            continue;
        }
        std::string found = name;
        if (caseBlind && !FindLevel(walk.Top(), name, false, found))
            return false;
        if (!StepInto(walk, found))
            return false;
    }
    return true;
}

// Follows the link name of the level the walk stands in by walking its
// target the same way: from that level when relative, from the drive's
// folder when absolute. A target that leaves the drive, even on its way
// back in, leads nowhere.
bool FollowLink(Walk& walk, const std::string& name) {
    if (++walk.Links > MaxLinks)
        return false;
    char target[PATH_MAX];
    ssize_t length = ::readlinkat(walk.Top(), name.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
        return false;
    std::string_view text(target, static_cast<size_t>(length));
    std::vector<std::string> levels = SplitLevels(text);
    if (text[0] == '/') {
        if (!StripDriveSpelling(walk, levels))
            return false;
        walk.PopTo(1);
    }
    return StepNames(walk, levels, false);
}

// O_NOFOLLOW on one name at a time: no "..", no "/" and no link can take
// the open anywhere but into an entry of the level the walk stands in.
bool StepInto(Walk& walk, const std::string& name) {
    int fd = ::openat(walk.Top(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        walk.Stack.push_back({fd, Join(walk.Stack.back().Path, name)});
        return true;
    }
    return errno == ENOTDIR && FollowLink(walk, name);
}

// Walks the first count levels of path from the drive's folder.
int WalkLevels(const DosPath& path, size_t count, Walk& walk) {
    if (!OpenDrive(path.Folder, walk))
        return DriveNotReady;
    std::vector<std::string> levels(path.Levels.begin(),
                                    path.Levels.begin() + static_cast<long>(count));
    return StepNames(walk, levels, true) ? FileOk : PathNotFound;
}

// Walks to the existing directory dosPath names.
int WalkPath(std::string_view dosPath, Walk& walk) {
    DosPath path;
    if (int result = ParseDosPath(dosPath, path); result != FileOk)
        return result;
    return WalkLevels(path, path.Levels.size(), walk);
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
    Walk walk;
    if (int result = WalkPath(dosPath, walk); result != FileOk)
        return result;
    hostPath = walk.Stack.back().Path;
    return FileOk;
}

// mkdirat never follows a link in the last place, and a name that exists in
// any case is never made a second time.
int MakeDirectory(std::string_view dosPath) {
    DosPath path;
    if (int result = ParseDosPath(dosPath, path); result != FileOk)
        return result;
    Walk walk;
    size_t parents = path.Levels.empty() ? 0 : path.Levels.size() - 1;
    if (int result = WalkLevels(path, parents, walk); result != FileOk)
        return result;
    if (path.Levels.empty())
        return AccessDenied;
    const std::string& last = path.Levels.back();
    std::string existing;
    if (FindLevel(walk.Top(), last, true, existing))
        return AccessDenied;
    if (::mkdirat(walk.Top(), last.c_str(), 0777) != 0)
        return errno == EEXIST ? AccessDenied : ResultFromErrno(errno);
    return FileOk;
}

int ChangeDirectory(std::string_view dosPath) {
    Walk walk;
    if (int result = WalkPath(dosPath, walk); result != FileOk)
        return result;
    return ::fchdir(walk.Top()) == 0 ? FileOk : ResultFromErrno(errno);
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
