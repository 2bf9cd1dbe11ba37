#include "editor/tidy_path.h"

#include "console/text.h"

namespace tarv::editor {

// Drops all blanks, then the run of backslashes at the end.
console::ShortString TidyPath(const console::ShortString& path) {
    return console::StripChars('R', '\\', console::StripChars('A', ' ', path));
}

}  // namespace tarv::editor
