// Grid operations shared inside the console layer only: cells in the
// terminal's own colours and the scroll of console text output.
#pragma once

#include <cstdint>

namespace tarv::console {

// The attribute the start-colour cells carry in the grid.
inline constexpr uint8_t StartColoursAttr = 7;

// Writes one cell in the start colours when index is on the grid.
void PutStartColourCell(int index, uint8_t ch);

// Moves rows 2..25 up one row and blanks row 25 in the start colours.
void ScrollGridUp();

// Blanks every cell in the start colours.
void FillGridStartColours();

// One flag per cell, in reading order: true for cells in the start colours.
const bool* StartColourFlags();

}  // namespace tarv::console
