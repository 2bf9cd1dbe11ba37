// New areas from a script: /add, and each line of /import.
#pragma once

#include <vector>

#include "editor/commands/import_input.h"
#include "editor/commands/script_switches.h"
#include "editor/fields/field_switches.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// /add with /d, /u, /f and /s: one new area after the last, as A makes it.
// The exit code.
int AddAreaFromSwitches(AreaTable& table, const ScriptSwitches& switches);

// /import's input, read and checked before the table is opened (for
// /replace, into whole records by the rules of a restore), so that a slow
// pipe holds nothing.
ImportInput ReadImportInput(const ScriptSwitches& switches);

// /import: the areas of input, each appended as /add would append it; with
// /replace, the table made exactly what input lists. The exit code.
int ImportAreas(AreaTable& table, const ScriptSwitches& switches, const ImportInput& input);

}  // namespace tarv::editor
