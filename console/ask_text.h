// Text, upper-case text and yes/no requests, each edited in a one-line field
// beside or under its prompt.
#pragma once

#include <cstdint>

#include "console/field_editor.h"
#include "console/prompt_style.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

// Edits value in a field width characters wide; Esc leaves it unchanged.
FieldOutcome AskText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                     const PromptStyle& style, ShortString& value);

// As AskText, with value and every typed a-z upper-cased.
FieldOutcome AskUpperText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                          const PromptStyle& style, ShortString& value);

// A one-character Y/N field; answer is true exactly when it ends holding Y.
FieldOutcome AskYesNo(uint8_t col, uint8_t row, const ShortString& prompt, const PromptStyle& style,
                      bool& answer);

}  // namespace tarv::console
