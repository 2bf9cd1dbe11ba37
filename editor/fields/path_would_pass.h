// The path check asked without making anything: for validation before any
// write, and for the dry run.
#pragma once

#include "platform/short_string.h"

namespace tarv::editor {

// True when CheckPath would accept path: a drive letter and a colon first
// (and no colon later), and the directory there already, or the one above
// its last level there so that the last level can be made.
bool PathWouldPass(const platform::ShortString& path);

// The directory above the last level of path ("C:\A" for "C:\A\B", "C:\"
// for "C:\A", "C:" for "C:A").
platform::ShortString ParentPath(const platform::ShortString& path);

}  // namespace tarv::editor
