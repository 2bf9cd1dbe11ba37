// The text cursor: position and shape (start and end line, 0,0 hidden).
// There is one, the terminal's, so it is kept module-wide.
#pragma once

#include <cstdint>

namespace tarv::console {

void PlaceCursor(uint8_t column, uint8_t row);
void MoveCursor(uint8_t column, uint8_t row);
void ReadCursor(uint8_t& column, uint8_t& row, uint8_t& startLine, uint8_t& endLine);
void SetCursorShape(uint8_t startLine, uint8_t endLine);
void HideCursor();
void RestoreCursor();
void InsertCursor();

}  // namespace tarv::console
