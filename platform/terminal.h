// The terminal: raw mode, size, showing the cell grid, console text output.
// The console layer is the only caller.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/end_cause.h"
#include "platform/screen_image.h"

namespace tarv::platform {

// True when standard input and output are both terminals.
bool HaveTerminal();

// True when standard output is a terminal (the grid is only drawn then).
bool OutputIsTerminal();

// From now on standard output carries data: it counts as no terminal, so
// nothing is drawn, and plain text goes to standard error. Called before
// StartTerminal.
void KeepOutputForData();

// True when standard output is a terminal that can show the screen: its
// entry places the cursor and it holds 80 x 24, or does not tell its size.
bool ScreenFitsTerminal();

// From now on standard output counts as no terminal, so nothing is drawn,
// and plain text stays on it. Called before StartTerminal.
void DrawNothingOnTerminal();

// Checks the size (asking once for 80 x 25 when smaller), installs the
// signal handlers and enters raw mode. On a terminal that stays too small it
// prints one line and ends the process with exit code 2. Does nothing the
// second time.
void StartTerminal();

// Turns on xterm's pointer reports (any motion, SGR form) while the
// terminal is ours; the reset string turns them off. False when it is not.
bool StartPointerReports();

// Leaves raw mode and writes the reset string; safe to call again and from
// the fatal paths.
void StopTerminal();

// True when NO_COLOR asks for a screen without colour.
bool ColourSwitchedOff();

// Sends every cell that differs from what the terminal shows (all of them
// after a size change), then the cursor, as one write.
void ShowScreen(const ScreenImage& image, bool monochrome);

// Clears the terminal in its own colours; the next ShowScreen knows it.
void ClearTerminal();

// Writes text (code page 437) in the terminal's own colours on a line of
// its own below everything the terminal shows, the cursor left at the start
// of the next line, for the shell's prompt: a message the program ends with.
// Nothing is drawn after it. Without a terminal, the text as a plain line.
void WriteLastLine(std::string_view text);

// Rings the terminal bell.
void Bell();

// Writes plain text (code page 437) to standard output as UTF-8, for console
// text output when standard output is not a terminal.
void WritePlainText(std::string_view text);

// Leaves the terminal and ends the process.
[[noreturn]] void EndProcess(int code);

// Leaves the terminal and ends as the cause says: of its signal, or with
// exit code 129 for a lost terminal.
[[noreturn]] void EndFor(EndCause cause);

}  // namespace tarv::platform
