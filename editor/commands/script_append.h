// New areas from a script: /add, and each line of /import.
#pragma once

#include <vector>

#include "editor/commands/script_switches.h"
#include "editor/fields/field_switches.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// /add with /d, /u, /f and /s: one new area after the last, as A makes it.
// The exit code.
int AddAreaFromSwitches(AreaTable& table, const ScriptSwitches& switches);

// /import's input, read and checked before the table is opened, so that a
// slow pipe holds nothing: Taken when the switches allow an import and the
// input was read; Refusal, when not 0, the exit code of an input refused
// (its messages said).
struct ImportInput {
    bool Taken = false;
    int Refusal = 0;
    std::vector<FieldChanges> Areas;
};
ImportInput ReadImportInput(const ScriptSwitches& switches);

// /import: the areas of input, each appended as /add would append it. The
// exit code.
int ImportAreas(AreaTable& table, const ScriptSwitches& switches, const ImportInput& input);

}  // namespace tarv::editor
