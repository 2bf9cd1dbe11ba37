#include "editor/command_line.h"

#include <string_view>

namespace tarv::editor {

console::ShortString CommandTail;

namespace {

// The most the operating system passes after the program name.
constexpr int TailLimit = 127;

}  // namespace

// Joins the arguments as a PC command tail.
console::ShortString JoinCommandTail(int argc, char** argv) {
    console::ShortString tail;
    for (int i = 1; i < argc; ++i) {
        tail += ' ';
        tail += std::string_view(argv[i]);
    }
    tail.Cut(TailLimit);
    return tail;
}

// Blanks and control characters only separate words.
bool HasWords(const console::ShortString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (text.Byte(i) > ' ')
            return true;
    }
    return false;
}

// Takes the tail as passed.
void InitCommandTail(int argc, char** argv) {
    CommandTail = JoinCommandTail(argc, argv);
}

// Whether the command-line update was asked for.
bool HasParameters() {
    return HasWords(CommandTail);
}

// Nothing to do yet.
void UpdateFromCommandLine() {}

}  // namespace tarv::editor
