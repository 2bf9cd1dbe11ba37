// What the terminal shows, taken from libvterm.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace tarv_bench {

// One cell as the user sees it.
struct CellLook {
    std::string Glyph;  // UTF-8
    tarv_e2e::CellColours Colours;
    bool Blink = false;
};

// The whole screen, the cursor, and the pen the next glyph would get.
struct ScreenLook {
    int Columns = 0;
    int Rows = 0;
    std::vector<CellLook> Cells;  // reading order
    tarv_e2e::Position Cursor;
    bool CursorVisible = false;
    tarv_e2e::Shape CursorShape = tarv_e2e::Shape::Block;
    tarv_e2e::CellColours Pen;
    bool PenBlink = false;
};

ScreenLook Capture(const tarv_e2e::Session& session);

// Whether the session shows expected in the cursor (its place only while
// it shows) and in every cell outside the clock's (row 25 from column 66).
// Cursor first, then cell by cell up to the first difference: cheap while a
// change is still arriving.
bool ShowsBesideClock(const tarv_e2e::Session& session, const ScreenLook& expected);

}  // namespace tarv_bench
