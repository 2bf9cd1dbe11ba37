// Copying rectangles of cells off the grid and back.
#pragma once

#include <cstdint>

#include "console/screen.h"

namespace tarv::console {

// Copies the cells of a rectangle, row by row in reading order, into buffer,
// which holds (right - left + 1) x (bottom - top + 1) cells. Cells off the
// grid are not read.
void SaveArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, Cell* buffer);

// Puts back what SaveArea copied; cells off the grid are not written.
void RestoreArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, const Cell* buffer);

}  // namespace tarv::console
