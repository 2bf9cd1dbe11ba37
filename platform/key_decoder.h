// Terminal input bytes decoded into PC key presses; no input is read here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/key_press.h"

namespace tarv::platform {

enum class DecodeStatus {
    Key,         // a whole key; consumed says how many bytes it took
    NeedMore,    // the bytes so far may begin a longer sequence
    Dropped,     // consumed bytes that give no key
    Pointer,     // a pointer report (only when asked for one); consumed as Key
    PasteStart,  // ESC [ 200 ~: what follows is pasted text, up to DecodePasted's end
    PasteEnd,    // (DecodePasted only) ESC [ 201 ~: the paste is over
};

// One xterm pointer report (SGR form, ESC [ < b ; x ; y M or m).
struct PointerReport {
    int Button = 0;  // the report's b: 0 left, 1 middle, 2 right, 3 none; +32 motion
    int Column = 0;  // the cell, counted from 0
    int Row = 0;
    bool Release = false;  // final m: the button went up
};

// The longest run of bytes the decoder ever waits on; past it every
// sequence is decided.
inline constexpr size_t MaxKeySequence = 64;

// The Backspace byte when the terminal names none.
inline constexpr uint8_t DefaultEraseByte = 0x7F;

// Decodes the key at the front of the pending bytes. With timedOut the
// bytes are all that will come for now, so a prefix is decided as it stands
// (a lone ESC is the Esc key). eraseByte is the terminal's Backspace byte;
// 127 and 8 are Backspace always. With pointer given, a pointer report fills
// it and gives Pointer; without, such a report is dropped.
DecodeStatus DecodeKey(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                       size_t& consumed, uint8_t eraseByte = DefaultEraseByte,
                       PointerReport* pointer = nullptr);

// Decodes the front of a paste's body: each character as a key marked
// Pasted (control bytes too, ESC among them, and never as Ctrl-C or Ctrl-Z),
// a byte that gives no character as a Pasted key with no code, and the
// closing ESC [ 201 ~ as PasteEnd. Nothing in a paste is a command key.
DecodeStatus DecodePasted(const uint8_t* bytes, size_t length, bool timedOut, KeyPress& key,
                          size_t& consumed);

}  // namespace tarv::platform
