// The key of one typed character, by its code page 437 glyph.
#pragma once

#include "platform/key_press.h"

namespace tarv::platform {

// Printable ASCII as its character; a character with a code page glyph as
// that glyph's byte (Glyph); any other as NoGlyph.
KeyPress TypedKeyOf(char32_t codePoint);

}  // namespace tarv::platform
