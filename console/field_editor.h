// The one-line field editor every request runs, and its error beep.
#pragma once

#include <cstdint>

#include "console/prompt_style.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

// What a field accepts.
enum class FieldKind : uint8_t { Text, UpperText, YesNo, Integer };

// How a request ended.
struct FieldOutcome {
    uint8_t Key = 0;        // the key that ended it
    bool Accepted = false;  // what was typed was taken (for a number: it was in range)
};

// One run over text until Enter, Esc or a yes/no answer, in the style's
// field colours and pad character. text changes only when the run accepts.
FieldOutcome EditField(uint8_t col, uint8_t row, uint8_t width, const PromptStyle& style,
                       FieldKind kind, ShortString& text);

// The error beep: 500 Hz for 50 ms.
void FieldBeep();

}  // namespace tarv::console
