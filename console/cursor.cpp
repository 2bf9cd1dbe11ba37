// The text cursor's position and shape.
#include "console/cursor.h"

#include "console/screen.h"

namespace tarv::console {

namespace {

// The one terminal's cursor, like the PC's: module-wide on purpose.
uint8_t cursorColumn = 1;
uint8_t cursorRow = 1;
uint8_t cursorStart = 6;
uint8_t cursorEnd = 7;

}  // namespace

// Takes any position; what an off-grid cursor shows is up to the terminal.
void PlaceCursor(uint8_t column, uint8_t row) {
    cursorColumn = column;
    cursorRow = row;
}

// Ignores positions off the grid.
void MoveCursor(uint8_t column, uint8_t row) {
    if (column < 1 || column > GridColumns || row < 1 || row > GridRows)
        return;
    PlaceCursor(column, row);
}

// Lines are reduced to 0..15; a hidden cursor (0,0) reads back as such, so
// setting back what was read keeps it hidden.
void ReadCursor(uint8_t& column, uint8_t& row, uint8_t& startLine, uint8_t& endLine) {
    column = cursorColumn;
    row = cursorRow;
    startLine = cursorStart & 0x0F;
    endLine = cursorEnd & 0x0F;
}

// Lines 0,0 hide the cursor; any other pair shows it.
void SetCursorShape(uint8_t startLine, uint8_t endLine) {
    cursorStart = startLine;
    cursorEnd = endLine;
}

void HideCursor() {
    SetCursorShape(0, 0);
}

// The normal shape: the bottom lines of the cell.
void RestoreCursor() {
    if (monochrome) {
        SetCursorShape(12, 13);
    } else {
        SetCursorShape(6, 7);
    }
}

// The insert shape: the lower half of the cell.
void InsertCursor() {
    if (monochrome) {
        SetCursorShape(8, 13);
    } else {
        SetCursorShape(4, 7);
    }
}

}  // namespace tarv::console
