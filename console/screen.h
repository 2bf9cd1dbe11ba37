// The 80 x 25 cell grid and the writes that paint it. Every write changes
// the grid only; FlushScreen shows the changed cells on the terminal.
#pragma once

#include <cstdint>

#include "console/colour.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

inline constexpr int GridColumns = 80;
inline constexpr int GridRows = 25;
inline constexpr int GridCells = GridColumns * GridRows;

// One cell as in PC text memory: character byte, then attribute byte.
struct Cell {
    uint8_t Char;
    uint8_t Attr;
};

// The grid itself, in reading order; index with CellIndex. One grid for the
// one terminal, like PC text memory: it stays module-wide on purpose.
extern Cell screenGrid[GridCells];

// True when the screen is drawn without colour (decided at start-up); a
// property of the one terminal, module-wide like the grid.
extern bool monochrome;

// Reading-order index of (column, row); row 0 counts as row 256, so it and
// anything else outside 0..1999 is off the grid. Column 0 is the last cell of
// the row above, column 81 the first of the row below.
int CellIndex(uint8_t column, uint8_t row);

// True when index lies on the grid.
inline bool OnGrid(int index) {
    return index >= 0 && index < GridCells;
}

// Writes one cell when index is on the grid; drops it otherwise.
void PutCell(int index, uint8_t ch, uint8_t attr);

uint8_t MakeAttr(uint8_t fg, uint8_t bg);
void PutTextAttr(uint8_t column, uint8_t row, uint8_t attr, const ShortString& text);
void PutText(uint8_t column, uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text);
void PutCentered(uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text);
void PutCenteredBetween(uint8_t left, uint8_t right, uint8_t row, uint8_t fg, uint8_t bg,
                        const ShortString& text);
void ClearArea(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg);
void ClearRow(uint8_t row, uint8_t fg, uint8_t bg);

// True for cells last written by console text output or the start-colour
// clear; they are shown in the terminal's own colours.
bool InStartColours(int index);

}  // namespace tarv::console
