// Paths as the browse screen and the path prompts show them.
#pragma once

#include "platform/short_string.h"

namespace tarv::editor {

// Path with every blank removed, then every backslash at its end.
platform::ShortString TidyPath(const platform::ShortString& path);

}  // namespace tarv::editor
