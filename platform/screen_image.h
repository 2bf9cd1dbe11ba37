// The cell grid as a flush hands it to the terminal.
#pragma once

#include <cstdint>

namespace tarv::platform {

// What the console hands over at a flush. Cells are char/attr byte pairs in
// reading order; startColours marks cells shown in the terminal's own colours.
struct ScreenImage {
    const uint8_t* Cells;      // 2000 x (char, attr)
    const bool* StartColours;  // 2000 flags
    int CursorColumn;          // 1-based
    int CursorRow;             // 1-based
    uint8_t CursorStart;       // shape lines; 0,0 hidden
    uint8_t CursorEnd;
};

}  // namespace tarv::platform
