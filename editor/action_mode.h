// The sharing mode the count at start opens the table under: the mode the
// action that follows needs, so that the action goes on through that open.
#pragma once

#include "editor/area_table.h"
#include "editor/command_line.h"

namespace tarv::editor {

ShareMode CountModeFor(const CommandLine& line, const AreaTable& table);

}  // namespace tarv::editor
