// The program's arguments read as one command: which command they name and
// the switches it takes, or why they cannot be carried out as given.
#pragma once

#include <string>

#include "editor/commands/command_line.h"
#include "editor/commands/script_switches.h"

namespace tarv::editor {

enum class CommandKind {
    Browse,  // no argument
    Update,  // /a:AREA /s:LEVEL as the tail reads them
    List,
    Check,
    Import,
    Add,
    Change,  // /a:AREAS with field switches
};

struct ArgumentReading {
    CommandKind Kind = CommandKind::Browse;
    // Empty when the arguments are understood; else the reason, "tarv: ...".
    // The single-area update's own refusals come later, from its usage check.
    std::string Problem;
    ScriptSwitches Switches;  // for every kind but Browse and Update
};

// Every argument understood or refused: an unknown switch, a word that is no
// switch, a switch given twice, a switch the command does not take, or two
// commands at once. A script switch's value is its whole argument after the
// ":" or "="; the single-area update keeps the tail's reading, where values
// end at a blank, "-" or "/".
ArgumentReading ReadArguments(const CommandLine& line);

// True when line asks for the table listing.
bool ListRequested(const CommandLine& line);

// True when line asks for a script command: /check, /import, /add or /a with
// field switches other than the single-area update.
bool ScriptRequested(const CommandLine& line);

// The switches of the command line's script command.
ScriptSwitches ReadScriptSwitches(const CommandLine& line);

}  // namespace tarv::editor
