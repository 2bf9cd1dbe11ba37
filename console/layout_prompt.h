// Placing a request's frame, prompt and field.
#pragma once

#include <cstdint>

#include "console/prompt_style.h"
#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

// Draws the style's frame and the prompt; leaves col and row at the field's
// first cell.
void LayoutPrompt(uint8_t& col, uint8_t& row, const PromptStyle& style, const ShortString& prompt,
                  uint8_t width);

}  // namespace tarv::console
