// Random frames for the renderer's tests: runs of one glyph, blanks and
// text in a few attributes, some in the terminal's own colours, and the
// cursor anywhere, shown or not. The same seed gives the same frames.
#pragma once

#include <cstdint>

namespace tarv_test {

class RandomFrames {
  public:
    explicit RandomFrames(unsigned seed) : seed_(seed) {}

    // A number below range.
    unsigned Next(unsigned range) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % range;
    }

    // Changes a few runs of the 2000 cells (char, attr pairs) and their
    // start-colour flags, and picks the cursor: 1-based place and shape
    // lines, 0 and 0 for hidden.
    void Edit(uint8_t* cells, bool* start, int& column, int& row, uint8_t& cursorStart,
              uint8_t& cursorEnd) {
        static const uint8_t attrs[] = {0x07, 0x0F, 0x1F, 0x1E, 0x70, 0x8F, 0x4E, 0x01};
        static const uint8_t glyphs[] = {' ', ' ', '.', '-', 0xCD, 0xC4, 0x00, 0xFF, 0x10, 'A'};
        for (int edit = static_cast<int>(Next(12)); edit >= 0; --edit) {
            int at = static_cast<int>(Next(2000));
            int length = static_cast<int>(Next(90));
            uint8_t attr = attrs[Next(sizeof attrs)];
            uint8_t glyph = glyphs[Next(sizeof glyphs)];
            bool own = Next(6) == 0;
            for (int i = at; i < at + length && i < 2000; ++i) {
                cells[2 * i] = Next(4) == 0 ? static_cast<uint8_t>('a' + Next(26)) : glyph;
                cells[2 * i + 1] = attr;
                start[i] = own;
            }
        }
        column = 1 + static_cast<int>(Next(80));
        row = 1 + static_cast<int>(Next(25));
        bool hidden = Next(3) == 0;
        cursorStart = hidden ? 0 : 6;
        cursorEnd = hidden ? 0 : 7;
    }

  private:
    unsigned seed_;
};

}  // namespace tarv_test
