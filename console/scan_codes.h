// Extended keys' scan codes to key codes.
#pragma once

#include <cstdint>

namespace tarv::console {

// Translates an extended key's scan code to its key code; false when the
// key is dropped.
bool TranslateScanCode(uint8_t scan, uint8_t& code);

}  // namespace tarv::console
