// The command line's response file, named by /cmdline.
#pragma once

namespace tarv::editor {

// Takes the command tail from the program's arguments, and the lines of the
// response file that /cmdline names.
void InitCommandTail(int argc, char** argv);

// Appends the lines of the /cmdline file to CommandTail; a file that cannot
// be opened is let be.
void ReadResponseFile();

}  // namespace tarv::editor
