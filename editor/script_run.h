// The script commands: which one the command tail asks for, carried out.
#pragma once

#include "editor/area_table.h"
#include "editor/command_line.h"

namespace tarv::editor {

// Runs the script command the command line names on the table; the exit
// code.
int RunScriptCommand(const CommandLine& line, AreaTable& table);

}  // namespace tarv::editor
