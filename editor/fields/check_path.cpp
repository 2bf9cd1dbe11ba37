#include "editor/fields/check_path.h"

#include "platform/drives.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

// Making the directory, else making it current; the directory that was
// current comes back before anything else happens, so the next access of
// the area file finds it. Without a way back nothing is made current.
bool ProbePath(const platform::ShortString& path) {
    platform::SavedDirectory saved;
    bool canReturn = platform::SaveCurrentDirectory(saved);
    bool accepted = platform::MakeDirectory(path.view()) == 0 ||
                    (canReturn && platform::ChangeDirectory(path.view()) == 0);
    if (canReturn)
        platform::RestoreCurrentDirectory(saved);
    return accepted;
}

}  // namespace

bool CheckPath(const platform::ShortString& path) {
    return platform::LastCharPos(':', path) == 2 && ProbePath(path);
}

}  // namespace tarv::editor
