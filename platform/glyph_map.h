// The bytes that show each cell byte in a charset other than UTF-8: the
// charset's own character for the glyph where it has one, an ASCII stand-in
// where it lacks it. Built once at start through the C library's iconv.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarv::platform {

struct GlyphMap {
    char Bytes[256] = {};
    bool Built = false;  // false: the renderer's own choice holds
};

// What a charset takes as a glyph: the cell's own byte (code page 437), or
// the glyph converted to codeset (an iconv name, such as nl_langinfo gives).
enum class GlyphSource : uint8_t { CodePage, Converted, AsciiOnly };

// The map for source. A glyph becomes one byte of the charset or an ASCII
// stand-in, never a control: no byte below 32, no 127, and no byte from 128
// to 159 unless c1Glyphs (the terminal shows those as glyphs; elsewhere
// 0x9B is CSI and 0x90 DCS). The stand-in is the frame or arrow piece of
// AsciiStandIn, else the C library's transliteration of the glyph when it
// is one character (in the locale in force: é as e), else '?'.
GlyphMap BuildGlyphMap(GlyphSource source, const char* codeset, bool c1Glyphs);

// The map's bytes for ch; empty when the map was not built.
std::string_view MappedGlyph(const GlyphMap& map, uint8_t ch);

// True for a byte that may reach the terminal as a glyph: printable ASCII,
// 160 to 255, and 128 to 159 where c1Glyphs.
bool SafeGlyphByte(uint8_t b, bool c1Glyphs);

}  // namespace tarv::platform
