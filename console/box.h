// Framed boxes.
#pragma once

#include <cstdint>

namespace tarv::console {

// Draws the frame from (left, top) to (right, bottom), then blanks the
// inside in fg on bg. Styles 0..4 are the line sets (0 blanks, 1 single,
// 2 double, 3 and 4 mixed); any other style is the character drawn.
void DrawBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
             int16_t style);

}  // namespace tarv::console
