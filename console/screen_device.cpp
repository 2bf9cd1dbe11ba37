// The screen's start-up and how the grid reaches the terminal.
#include "console/screen_device.h"

#include "console/cursor.h"
#include "console/grid_internal.h"
#include "console/screen.h"
#include "platform/terminal.h"

namespace tarv::console {

static_assert(sizeof(Cell) == 2, "cells are char/attr byte pairs");

bool HaveTerminal() {
    return platform::HaveTerminal();
}

bool ScreenFits() {
    return platform::ScreenFitsTerminal();
}

void DrawNothing() {
    platform::DrawNothingOnTerminal();
}

// Monochrome stands for a terminal asked to show no colour.
void StartScreen() {
    monochrome = platform::ColourSwitchedOff();
    if (platform::OutputIsTerminal())
        platform::StartTerminal();
}

// Blanks grid and terminal alike, so the next flush sends only later writes.
void ClearScreenStartColours() {
    FillGridStartColours();
    if (platform::OutputIsTerminal())
        platform::ClearTerminal();
    PlaceCursor(1, 1);
}

// Hands the grid, its start-colour flags and the cursor to the terminal.
void FlushScreen() {
    if (!platform::OutputIsTerminal())
        return;
    uint8_t column, row, startLine, endLine;
    ReadCursor(column, row, startLine, endLine);
    platform::ScreenImage image{reinterpret_cast<const uint8_t*>(screenGrid),
                                StartColourFlags(),
                                column,
                                row,
                                startLine,
                                endLine};
    platform::ShowScreen(image, monochrome);
}

}  // namespace tarv::console
