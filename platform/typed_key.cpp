#include "platform/typed_key.h"

#include "platform/cp437.h"

namespace tarv::platform {

// The control pictures do not map back, so no typed character is ever
// taken for Enter or Esc.
KeyPress TypedKeyOf(char32_t codePoint) {
    KeyPress key;
    uint8_t ch = 0;
    if (!UnicodeToCp437(codePoint, ch))
        key.NoGlyph = true;
    else if (ch < 0x80)
        key.Char = ch;
    else
        key.Glyph = ch;
    return key;
}

}  // namespace tarv::platform
