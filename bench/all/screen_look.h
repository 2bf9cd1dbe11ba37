// What the terminal shows, taken from libvterm, and the bytes a minimal
// rendering needs to go from one look to another.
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

// Whether the session shows expected in the cursor and in every cell
// outside the clock's (row 25 from column 66). Cursor first, then cell by
// cell up to the first difference: cheap while a change is still arriving.
bool ShowsBesideClock(const tarv_e2e::Session& session, const ScreenLook& expected);

// The bytes of the smallest rendering, in the terms the benchmark counts,
// that turns what the terminal showed (from) into what it shows (to):
//  - the cells that differ, in reading order, in runs;
//  - a cursor position (CUP, "ESC [ row ; col H", the row alone for
//    column 1) before a run unless the cursor stands at its start already;
//    between two runs on one row the unchanged cells may be written again
//    instead when they all have the pen in force and cost fewer bytes;
//  - a colour change only where a cell's attribute differs from the pen in
//    force, as one self-contained SGR ("ESC [ 0 ; ... m", the reset first so
//    that no attribute of the terminal's can leak);
//  - each glyph's UTF-8 bytes;
//  - the final cursor: a CUP when it is not where the last glyph left it
//    (after column 80 the cursor's place is taken as unknown), plus the
//    visibility (6 bytes) and shape (5 bytes) sequences when they change.
size_t MinimalBytes(const ScreenLook& from, const ScreenLook& to);

}  // namespace tarv_bench
