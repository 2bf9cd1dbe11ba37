// A: a new area after the last one.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// The new area takes the unused bytes of the area on the screen and goes
// after whatever the file holds at the moment of the write.
void AddArea(Browse& browse);

}  // namespace tarv::editor
