// Paths as the browse screen and the path prompts show them.
#pragma once

#include "console/short_string.h"

namespace tarv::editor {

// Path with every blank removed, then every backslash at its end.
console::ShortString TidyPath(const console::ShortString& path);

}  // namespace tarv::editor
