// The script commands: which one the command tail asks for, carried out.
#pragma once

#include "editor/commands/command_line.h"
#include "editor/commands/script_append.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// What the script command reads before the table is opened: /import's
// input.
ImportInput ReadScriptInput(const CommandLine& line);

// Runs the script command the command line names on the table, with the
// input read before; the exit code.
int RunScriptCommand(const CommandLine& line, AreaTable& table, const ImportInput& input);

}  // namespace tarv::editor
