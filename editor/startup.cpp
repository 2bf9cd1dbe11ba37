#include "editor/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console_output.h"
#include "console/field_input.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/area_file.h"
#include "editor/banner.h"
#include "editor/browse.h"
#include "editor/clock_display.h"
#include "editor/command_line.h"
#include "editor/exit_screen.h"
#include "editor/fatal_error.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Exit code when the program cannot start at all.
constexpr int CannotStart = 2;

// The module start-ups, in the order they depend on each other.
void StartModules(int argc, char** argv) {
    console::StartScreen();
    console::StartKeyboard();
    console::StartWindows();
    console::ResetFieldSettings();
    StartClockSettings();
    InitCommandTail(argc, argv);
}

// A plain file named TARVREA.DAT, in any case, in the current directory.
bool AreaFileExists() {
    std::string found;
    return platform::FindFileCaseBlind(AreaFileName, found);
}

}  // namespace

// Browse or update, then the exit screen and exit code 0.
void RunProgram(int argc, char** argv) {
    // Nothing of the terminal has been touched yet, so a plain exit will do.
    if (!HasWords(JoinCommandTail(argc, argv)) && !console::HaveTerminal()) {
        std::fputs("tarv: the area editor needs a terminal on standard input and output.\n",
                   stderr);
        std::exit(CannotStart);
    }
    StartModules(argc, argv);
    console::ClearArea(1, 1, 80, 25, console::White, console::Black);
    console::ClearScreenStartColours();
    ShowBanner();
    if (!AreaFileExists())
        FatalFileError(8);
    BindAreaFile();
    CountAreas(ReadDenyNone);
    CurrentArea = 0;
    if (HasParameters()) {
        UpdateFromCommandLine();
    } else {
        BrowseAreas();
    }
    CloseAreaFile();
    ShowExitScreen();
    console::EndProgram(0);
}

}  // namespace tarv::editor
