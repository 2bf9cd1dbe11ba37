// Copying rectangles of cells off the grid and back.
#include "console/save_area.h"

namespace tarv::console {

namespace {

// Width of a saved rectangle, as the 8-bit difference it is.
int AreaWidth(uint8_t left, uint8_t right) {
    return static_cast<uint8_t>(right - left + 1);
}

}  // namespace

// Copies each row's cells from CellIndex(left, row) on; off-grid cells are
// skipped and their buffer places left as they were.
void SaveArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, Cell* buffer) {
    const int width = AreaWidth(left, right);
    for (int row = top; row <= bottom; ++row) {
        const int first = CellIndex(left, static_cast<uint8_t>(row));
        Cell* out = buffer + (row - top) * width;
        for (int i = 0; i < width; ++i) {
            if (OnGrid(first + i))
                out[i] = screenGrid[first + i];
        }
    }
}

// Writes the saved cells back where SaveArea found them.
void RestoreArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, const Cell* buffer) {
    const int width = AreaWidth(left, right);
    for (int row = top; row <= bottom; ++row) {
        const int first = CellIndex(left, static_cast<uint8_t>(row));
        const Cell* in = buffer + (row - top) * width;
        for (int i = 0; i < width; ++i) {
            PutCell(first + i, in[i].Char, in[i].Attr);
        }
    }
}

}  // namespace tarv::console
