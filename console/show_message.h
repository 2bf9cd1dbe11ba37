// One-line messages that wait for a key and leave no trace.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

namespace tarv::console {

using platform::ShortString;

// Shows up to 80 characters of text at (column, row), waits for a key,
// puts the cells back and hands the key over.
void ShowMessage(uint8_t column, uint8_t row, uint8_t fg, uint8_t bg, const ShortString& text,
                 uint8_t& key);

}  // namespace tarv::console
