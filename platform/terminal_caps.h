// What the terminal can do beyond plain cursor addressing and SGR, as its
// terminfo entry says; the defaults are xterm's, used when there is no
// entry. The renderer sends a sequence only where the entry has it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/glyph_map.h"

namespace tarv::platform {

// How cell bytes reach the terminal as glyphs. Local is the locale's own
// codeset (ISO-8859-1, KOI8-R ...), through the glyph map.
enum class Charset : uint8_t { Utf8, Cp437, Ascii, Local };

struct TerminalCaps {
    int Colours = 256;             // colors; under 8 means monochrome
    bool CursorAddress = true;     // cup
    bool EraseToEnd = true;        // el
    bool EraseChars = true;        // ech
    bool BackColourErase = true;   // bce: erased cells take the background
    bool Repeat = true;            // rep (ASCII runs only)
    bool CursorShape = true;       // Ss / Se
    bool CursorVisibility = true;  // civis / cnorm
    bool ColumnAddress = true;     // hpa
    bool AttributesOff = true;     // SGR 22-27 each end one attribute (rmul is SGR 24)
    Charset Glyphs = Charset::Utf8;
    // Bytes 128 to 159 show as glyphs (a PC-ANSI terminal), not as the C1
    // controls they are elsewhere.
    bool C1Glyphs = false;
    GlyphMap Map;  // the glyphs of a charset other than UTF-8, once built
    // Se: what gives the cursor its shape back; without an entry DECSCUSR 0,
    // the terminal's own default.
    std::string ShapeReset = "\x1b[0 q";
};

}  // namespace tarv::platform
