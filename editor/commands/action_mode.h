// The sharing mode the count at start opens the table under: the mode the
// action that follows needs, so that the action goes on through that open.
#pragma once

#include "editor/commands/command_line.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

ShareMode CountModeFor(const CommandLine& line, const AreaTable& table);

}  // namespace tarv::editor
