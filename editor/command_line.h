// The command line: the tail as passed at start, and the command-line
// update it selects.
#pragma once

#include "console/short_string.h"

namespace tarv::editor {

// The arguments joined by single blanks with one leading blank, at most 127
// characters.
extern console::ShortString CommandTail;

// The command tail the program's arguments make.
console::ShortString JoinCommandTail(int argc, char** argv);

// True when text holds a word: a run of characters above the blank.
bool HasWords(const console::ShortString& text);

// Takes the command tail from the program's arguments.
void InitCommandTail(int argc, char** argv);

// True when CommandTail holds a word.
bool HasParameters();

// The update run instead of the browse loop when there are parameters.
void UpdateFromCommandLine();

}  // namespace tarv::editor
