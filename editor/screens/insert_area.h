// I: a new area before a chosen one.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Asks before which area, then rebuilds the file through its scratch copy
// with the new area in its place.
void InsertArea(Browse& browse);

}  // namespace tarv::editor
