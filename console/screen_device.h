// The screen's start-up and how the grid reaches the terminal.
#pragma once

namespace tarv::console {

// True when standard input and output are both terminals.
bool HaveTerminal();

// Screen start-up: decides Monochrome and, when standard output is a
// terminal, takes it over (size check, raw mode). Leaves the grid as it is.
void StartScreen();

// True when standard output is a terminal that can show the screen: it
// places the cursor and holds 80 x 24, or does not tell its size.
bool ScreenFits();

// From now on nothing is drawn on the terminal: console text reaches it as
// plain lines. Called before StartScreen.
void DrawNothing();

// Blanks the whole screen in the terminal's own colours and puts the cursor
// at column 1, row 1.
void ClearScreenStartColours();

// Shows every changed cell and the cursor on the terminal. Called before
// every wait; callers rarely need it themselves.
void FlushScreen();

}  // namespace tarv::console
