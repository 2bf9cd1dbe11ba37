// The script commands: which one the command tail asks for, carried out.
#pragma once

#include "editor/area_table.h"
#include "editor/command_line.h"
#include "editor/script_append.h"

namespace tarv::editor {

// What the script command reads before the table is opened: /import's
// input.
ImportInput ReadScriptInput(const CommandLine& line);

// Runs the script command the command line names on the table, with the
// input read before; the exit code.
int RunScriptCommand(const CommandLine& line, AreaTable& table, const ImportInput& input);

}  // namespace tarv::editor
