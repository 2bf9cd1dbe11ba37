// The program's run: start-up, browsing or the command-line update, exit.
#pragma once

namespace tarv::editor {

// Starts every module, then runs the main block; never returns.
[[noreturn]] void RunProgram(int argc, char** argv);

}  // namespace tarv::editor
