// The field switches carried out on the areas /a selects.
#pragma once

#include <vector>

#include "editor/commands/script_switches.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Checks the selection and every value first (nothing written on a
// refusal), then makes each path's last level and gives each selected area
// one compare-before-write with all its changes; with DryRun it prints
// what would change instead. The exit code.
int UpdateSelectedAreas(AreaTable& table, const ScriptSwitches& switches);

// folders with the paths of changes whose folder is not there yet (each
// once): the run makes them.
std::vector<ShortString> FoldersToMake(const FieldChanges& changes,
                                       std::vector<ShortString> folders = {});

// Makes the last level of each path changes names (the path check); false
// with a message on standard error when one is refused.
bool MakeChangedPaths(const FieldChanges& changes);

}  // namespace tarv::editor
