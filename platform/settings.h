// The environment settings the devices read, each parsed from its text (a
// null pointer when the variable is not set). Pure.
#pragma once

namespace tarv::platform {

// Longer than the 100 ms a slow link may put between the bytes of one key,
// short enough that a lone Esc still acts at once to the eye.
inline constexpr int DefaultEscapeMs = 200;
inline constexpr int LongestEscapeMs = 2000;

// TARV_ESCDELAY: whole milliseconds, 0 to 2000; anything else, or nothing,
// gives the default.
int EscapeDelayMs(const char* text);

// TARV_MOUSE: exactly "1" asks for the pointer.
bool PointerWanted(const char* text);

// COLORTERM: "truecolor" or "24bit" in it promises 24-bit colour.
bool TrueColourWanted(const char* text);

// NO_COLOR: set to anything but the empty text switches colour off.
bool ColourOffWanted(const char* text);

}  // namespace tarv::platform
