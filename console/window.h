// Pop-up windows that put back what they cover, and one-line messages that
// wait for a key.
#pragma once

#include <cstdint>
#include <memory>

#include "console/screen.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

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

// Number of open windows; entry WindowCount (1-based) is the newest. The
// window stack belongs to the one screen, so it stays module-wide.
extern int windowCount;

// Text rows of the screen; module-wide like the grid it describes.
extern uint8_t screenRows;

// Window start-up: no window open, ScreenRows from the screen.
void StartWindows();

// DrawBox grown out of the box's centre in steps (see ForEachGrowStep).
void GrowBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
             int16_t style);

// Saves what the window covers and the cursor, then grows the box. With the
// stack full or no memory for the copy nothing is saved or drawn.
void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
                int16_t style);

// Removes the newest window: its cells, the cursor's position and shape.
void CloseWindow();

}  // namespace tarv::console
