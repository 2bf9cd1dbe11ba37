// One decoded key, shared by the decoder and the keyboard device.
#pragma once

#include <cstdint>

namespace tarv::platform {

// One key as the PC keyboard gives it: a character code 1..255, or Char 0
// with the scan code of an extended key. Break is Ctrl-Break (Ctrl-C),
// Suspend the job-control stop key (Ctrl-Z), both with no code. Keys of a
// paste carry Pasted, and the paste's end comes as a key of its own.
struct KeyPress {
    uint8_t Char = 0;
    uint8_t Scan = 0;
    bool Break = false;
    bool Suspend = false;
    // A typed character beyond ASCII: Glyph its code page byte (128 to 255),
    // or NoGlyph when the code page has no glyph for it. Char stays 0, so
    // that it is never taken for an editing key.
    uint8_t Glyph = 0;
    bool NoGlyph = false;
    bool Pasted = false;    // came inside a bracketed paste, not typed
    bool PasteEnd = false;  // the paste is over (no code)
};

}  // namespace tarv::platform
