// P: removing an area after confirmation.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Asks which area, shows it, asks for confirmation after two two-tone
// beeps, and rebuilds the file through its scratch copy without it.
void PurgeArea(Browse& browse);

}  // namespace tarv::editor
