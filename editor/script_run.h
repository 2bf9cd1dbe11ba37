// The script commands: which one the command tail asks for, carried out.
#pragma once

namespace tarv::editor {

// Runs the script command the command tail names on the open table; the
// exit code.
int RunScriptCommand();

}  // namespace tarv::editor
