// The switches of the script commands, gathered from the command tail.
#pragma once

#include <optional>
#include <string>

#include "editor/commands/command_line.h"
#include "editor/fields/field_switches.h"

namespace tarv::editor {

struct ScriptSwitches {
    std::optional<std::string> Areas;  // the value of /a
    FieldRequest Fields;
    bool Add = false;
    bool DryRun = false;
    bool Check = false;
    std::optional<std::string> Import;  // the file name; "/dev/stdin" for "-"
};

// True when the command tail asks for a script command: any of /d /u /f /e
// /p /add /import /n /check, or /a naming a range, a list or all. Without
// one, /a and /s are the single-area update as before.
bool ScriptRequested(const CommandLine& line);

// The switches the command tail holds.
ScriptSwitches ReadScriptSwitches(const CommandLine& line);

// True when request names any field switch.
bool AnyFieldSwitch(const FieldRequest& request);

}  // namespace tarv::editor
