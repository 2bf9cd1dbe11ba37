/*
 * Accepts a path by its colon, then by two directory lookups: the path itself first, its parent
 * only if that one fails.
 */
#include "editor/fields/path_would_pass.h"

#include <string>

#include "platform/drives.h"
#include "platform/text.h"

namespace tarv::editor {

using platform::ShortString;

ShortString ParentPath(const ShortString& path) {
    std::string text = path.str();
    size_t last = text.find_last_of("\\/");
    if (last == std::string::npos || last < 2)
        return ShortString(text.substr(0, 2));
    // The root keeps its backslash, as "C:" alone means the drive's current directory.
    if (last == 2)
        return ShortString(text.substr(0, 3));
    return ShortString(text.substr(0, last));
}

bool PathWouldPass(const ShortString& path) {
    if (platform::LastCharPos(':', path) != 2)
        return false;
    std::string host;
    if (platform::FindDirectory(path.view(), host) == 0)
        return true;
    return platform::FindDirectory(ParentPath(path).view(), host) == 0;
}

}  // namespace tarv::editor
