// What the terminal can do beyond plain cursor addressing and SGR, as its
// terminfo entry says; the defaults are xterm's, used when there is no
// entry. The renderer sends a sequence only where the entry has it.
#pragma once

#include <cstdint>
#include <string>

namespace tarv::platform {

// How cell bytes reach the terminal as glyphs.
enum class Charset : uint8_t { Utf8, Cp437, Ascii };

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
    // Se: what gives the cursor its shape back; without an entry DECSCUSR 0,
    // the terminal's own default.
    std::string ShapeReset = "\x1b[0 q";
};

}  // namespace tarv::platform
