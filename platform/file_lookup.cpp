// Names matched the way the PC matched them: without regard to case.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/files.h"

namespace tarv::platform {

namespace {

bool IsRegularFile(const char* name) {
    struct stat st;
    return ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Among several case-blind matches the first in byte order wins, so that
// the choice does not depend on the directory's order.
bool FindFileCaseBlind(const char* name, std::string& found) {
    if (IsRegularFile(name)) {
        found = name;
        return true;
    }
    if (name[0] == '\0' || std::strchr(name, '/') != nullptr)
        return false;
    DIR* dir = ::opendir(".");
    if (dir == nullptr)
        return false;
    bool any = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name) != 0 || !IsRegularFile(entry->d_name))
            continue;
        if (!any || std::strcmp(entry->d_name, found.c_str()) < 0)
            found = entry->d_name;
        any = true;
    }
    ::closedir(dir);
    return any;
}

}  // namespace tarv::platform
