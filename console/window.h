// Pop-up windows that put back what they cover, and one-line messages that
// wait for a key.
#pragma once

#include <cstdint>
#include <memory>

#include "console/screen.h"
#include "console/short_string.h"

namespace tarv::console {

inline constexpr int MaxWindows = 10;

// One entry of the window stack.
struct WindowRecord {
    std::unique_ptr<Cell[]> SavedCells;  // row by row, width x height
    uint8_t Left = 0;
    uint8_t Top = 0;
    uint8_t Right = 0;
    uint8_t Bottom = 0;
    uint8_t CursorColumn = 0;
    uint8_t CursorRow = 0;
    uint8_t CursorStart = 0;
    uint8_t CursorEnd = 0;
};

// Number of open windows; entry WindowCount (1-based) is the newest.
extern int WindowCount;

// Text rows of the screen.
extern uint8_t ScreenRows;

// Window start-up: no window open, ScreenRows from the screen.
void StartWindows();

// Copies the cells of a rectangle, row by row in reading order, into buffer,
// which holds (right - left + 1) x (bottom - top + 1) cells. Cells off the
// grid are not read.
void SaveArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, Cell* buffer);

// Puts back what SaveArea copied; cells off the grid are not written.
void RestoreArea(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, const Cell* buffer);

// DrawBox grown out of the box's centre in steps (see ForEachGrowStep).
void GrowBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
             int16_t style);

// Saves what the window covers and the cursor, then grows the box. With the
// stack full or no memory for the copy nothing is saved or drawn.
void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
                int16_t style);

// Removes the newest window: its cells, the cursor's position and shape.
void CloseWindow();

// Shows up to 80 characters of text at (column, row), waits for a key,
// puts the cells back and hands the key over.
void ShowMessage(uint8_t column, uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text,
                 uint8_t& key);

}  // namespace tarv::console
