// New areas from a script: /add, and each line of /import.
#pragma once

#include "editor/area_table.h"
#include "editor/script_switches.h"

namespace tarv::editor {

// /add with /d, /u, /f and /s: one new area after the last, as A makes it.
// The exit code.
int AddAreaFromSwitches(AreaTable& table, const ScriptSwitches& switches);

// /import: every line of the file checked first, then each appended as
// /add would append it. The exit code.
int ImportAreas(AreaTable& table, const ScriptSwitches& switches);

}  // namespace tarv::editor
