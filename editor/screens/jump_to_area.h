// R: showing an area by its number.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Makes the area of the typed number the current one.
void JumpToArea(Browse& browse);

}  // namespace tarv::editor
