// The cell grid and the text writes that paint it.
#include "console/screen.h"

#include <cstring>

#include "console/grid_internal.h"
#include "platform/text.h"

namespace tarv::console {

Cell screenGrid[GridCells] = {};
bool monochrome = false;

namespace {

// Cells last written by console text output or the start-colour clear.
bool startColours[GridCells] = {};

}  // namespace

// Row 0 wraps to 256 as the row byte would on the PC, which puts it off the grid.
int CellIndex(uint8_t column, uint8_t row) {
    int r = row == 0 ? 256 : row;
    return (r - 1) * GridColumns + (column - 1);
}

// A cell written in colour leaves the start colours.
void PutCell(int index, uint8_t ch, uint8_t attr) {
    if (!OnGrid(index))
        return;
    screenGrid[index] = Cell{ch, attr};
    startColours[index] = false;
}

// Writes one cell of console text output.
void PutStartColourCell(int index, uint8_t ch) {
    if (!OnGrid(index))
        return;
    screenGrid[index] = Cell{ch, StartColoursAttr};
    startColours[index] = true;
}

// Scrolls the whole grid up by one row for console text output.
void ScrollGridUp() {
    std::memmove(screenGrid, screenGrid + GridColumns, sizeof(Cell) * (GridCells - GridColumns));
    std::memmove(startColours, startColours + GridColumns,
                 sizeof(bool) * (GridCells - GridColumns));
    for (int i = GridCells - GridColumns; i < GridCells; ++i)
        PutStartColourCell(i, ' ');
}

// Blanks the grid in the start colours.
void FillGridStartColours() {
    for (int i = 0; i < GridCells; ++i)
        PutStartColourCell(i, ' ');
}

bool InStartColours(int index) {
    return OnGrid(index) && startColours[index];
}

const bool* StartColourFlags() {
    return startColours;
}

// Only the low 8 bits count: a high background sets the blink bit.
uint8_t MakeAttr(uint8_t fg, uint8_t bg) {
    return static_cast<uint8_t>(fg | (bg << 4));
}

// Writes in reading order, running on into the next row after column 80.
void PutTextAttr(uint8_t column, uint8_t row, uint8_t attr, const ShortString& text) {
    int index = CellIndex(column, row);
    for (int i = 0; i < text.size(); ++i)
        PutCell(index + i, text.Byte(i), attr);
}

// Writes at most one screen width of text.
void PutText(uint8_t column, uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text) {
    ShortString cut = text;
    cut.Cut(GridColumns);
    PutTextAttr(column, row, MakeAttr(fg, bg), cut);
}

// An 80-character text starts at column 0, the last cell of the row above.
void PutCentered(uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text) {
    ShortString cut = text;
    cut.Cut(GridColumns);
    auto column = static_cast<uint8_t>(40 - cut.size() / 2);
    PutText(column, row, fg, bg, cut);
}

// Centres between left and right; a text too wide starts at left.
void PutCenteredBetween(uint8_t left, uint8_t right, uint8_t row, uint8_t fg, uint8_t bg,
                        const ShortString& text) {
    ShortString cut = text;
    cut.Cut(GridColumns);
    int width = right - left + 1;
    int column = left;
    if (cut.size() < width)
        column = left + (width - cut.size()) / 2;
    PutText(static_cast<uint8_t>(column), row, fg, bg, cut);
}

// The width goes through RepeatChar's 8-bit count, so a negative width of -1
// still blanks one cell.
void ClearArea(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg) {
    if (right > GridColumns)
        right = GridColumns;
    if (top > bottom)
        return;
    ShortString blanks = platform::RepeatChar(static_cast<uint8_t>(right - left + 1), ' ');
    uint8_t attr = MakeAttr(fg, bg);
    for (int row = top; row <= bottom; ++row) {
        PutTextAttr(static_cast<uint8_t>(left), static_cast<uint8_t>(row), attr, blanks);
    }
}

// Blanks one whole row.
void ClearRow(uint8_t row, uint8_t fg, uint8_t bg) {
    PutTextAttr(1, row, MakeAttr(fg, bg), platform::RepeatChar(GridColumns, ' '));
}

}  // namespace tarv::console
