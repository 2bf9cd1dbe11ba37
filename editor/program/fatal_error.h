// The numbered fatal file errors.
#pragma once

#include "editor/store/store_fault.h"

namespace tarv::editor {

// Writes the message for code at the cursor, rings the bell and ends the
// program with exit code 1. The area file is left as it is.
[[noreturn]] void FatalFileError(FatalCode code);

}  // namespace tarv::editor
