// The browse loop: one area at a time, a command key per pass.
#pragma once

#include "editor/store/area_table.h"

namespace tarv::editor {

// Shows area 1 of table, then the current area after each command key,
// until Q or Esc, or until a command meets a fault (left in table.Fault).
void BrowseAreas(AreaTable& table);

}  // namespace tarv::editor
