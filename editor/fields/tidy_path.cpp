#include "editor/fields/tidy_path.h"

#include "platform/text.h"

namespace tarv::editor {

// Drops all blanks, then the run of backslashes at the end.
platform::ShortString TidyPath(const platform::ShortString& path) {
    return platform::StripChars('R', '\\', platform::StripChars('A', ' ', path));
}

}  // namespace tarv::editor
