// The sixteen text colours of the PC, by name.
#pragma once

#include <cstdint>

namespace tarv::console {

enum Colour : uint8_t {
    Black = 0,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGrey,
    DarkGrey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};

}  // namespace tarv::console
