// The field switches carried out on the areas /a selects.
#pragma once

#include "editor/commands/script_switches.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Checks the selection and every value first (nothing written on a
// refusal), then makes each path's last level and gives each selected area
// one compare-before-write with all its changes; with DryRun it prints
// what would change instead. The exit code.
int UpdateSelectedAreas(AreaTable& table, const ScriptSwitches& switches);

// Makes the last level of each path changes names (the path check); false
// with a message on standard error when one is refused.
bool MakeChangedPaths(const FieldChanges& changes);

}  // namespace tarv::editor
