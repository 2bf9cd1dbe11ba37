// The check every path passes before it is stored in an area.
#pragma once

#include "platform/short_string.h"

namespace tarv::editor {

// True when path, a drive letter and a colon first (and no colon later),
// names a directory that exists or has just been made (only its last level
// is made). Nothing is shown either way, and the current directory is the
// one it was before.
bool CheckPath(const platform::ShortString& path);

}  // namespace tarv::editor
