// The command line's response file, named by /cmdline.
#pragma once

#include "editor/commands/command_line.h"

namespace tarv::editor {

// A pipe's writer silent this long has said all it will: a job that left
// the pipe open must not hold the command line up for ever (the response
// file, an import from standard input).
inline constexpr int PipeWriterSilenceMs = 10000;

// The command line of the program's arguments, with the lines of the
// response file that /cmdline names.
CommandLine InitCommandTail(int argc, char** argv);

// Appends the lines of the /cmdline file to line.Tail; a file that cannot be
// opened is let be.
void ReadResponseFile(CommandLine& line);

}  // namespace tarv::editor
