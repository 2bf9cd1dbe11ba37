// Whole-number requests, with their messages for what is no number or out
// of range.
#pragma once

#include <cstdint>

#include "console/field_editor.h"
#include "console/prompt_style.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

// Edits a whole number in min..max (max 0: 32767; min not below max:
// -32768). value is brought into range before the field opens; Accepted
// when it then took a number from the field.
FieldOutcome AskNumber(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                       const PromptStyle& style, int16_t& value, int16_t min, int16_t max);

}  // namespace tarv::console
