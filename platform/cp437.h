// Code page 437: each byte's glyph as UTF-8, and back.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarv::platform {

// The UTF-8 text of the glyph shown for a cell byte; 0 and 255 show as a
// blank, 1..31 and 127 as their pictures (never as control characters).
std::string_view GlyphUtf8(uint8_t ch);

// The printable ASCII character that stands in for a cell byte whose glyph
// the terminal's charset lacks: frames as + - | and =, the arrows as > and
// <, shades and blocks as #, the bullet as '.', the middle dot (the field
// filler) as '_', blanks as ' ', '?' for the rest.
char AsciiStandIn(uint8_t ch);

// The code page byte for a Unicode code point typed by the user; false when
// the code page has no such character. Printable ASCII maps to itself.
bool UnicodeToCp437(char32_t codePoint, uint8_t& ch);

}  // namespace tarv::platform
