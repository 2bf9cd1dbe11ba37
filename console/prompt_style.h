// How a request looks: the colours of its prompt, field, frame and messages,
// the frame's style and the character that pads the field. Callers pass one
// to every request.
#pragma once

#include <cstdint>

#include "console/colour.h"

namespace tarv::console {

struct PromptStyle {
    uint8_t PadChar = 250;
    Colour FieldFg = Black;
    Colour FieldBg = LightGrey;
    Colour PromptFg = White;
    Colour PromptBg = Black;
    Colour BoxFg = White;
    Colour BoxBg = Black;
    Colour MessageFg = LightRed;
    Colour MessageBg = Black;
    // The frame round prompt and field: 0 none, 1..4 the line sets, any
    // other value the character it is drawn with.
    uint8_t Box = 0;
};

// The defaults; only the message colour differs on a monochrome screen.
PromptStyle DefaultPromptStyle();

}  // namespace tarv::console
