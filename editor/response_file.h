// The command line's response file, named by /cmdline.
#pragma once

#include "editor/command_line.h"

namespace tarv::editor {

// The command line of the program's arguments, with the lines of the
// response file that /cmdline names.
CommandLine InitCommandTail(int argc, char** argv);

// Appends the lines of the /cmdline file to line.Tail; a file that cannot be
// opened is let be.
void ReadResponseFile(CommandLine& line);

}  // namespace tarv::editor
