// Field bytes as the UTF-8 text of their code page 437 glyphs, and back:
// the spelling of /list, of the dry run and of the values scripts give.
#pragma once

#include <string>
#include <string_view>

#include "platform/short_string.h"

namespace tarv::editor {

// Every byte its own character, so the text is lossless: 0 as U+2400 and
// 255 as U+00A0, which the screen shows both as a blank.
std::string GlyphText(const platform::ShortString& bytes);

// bytes := the code page bytes whose glyphs utf8 spells (GlyphText in
// reverse, also taking the code page's other names for a few characters).
// A character with no glyph is refused, not replaced; so are the glyphs of
// control characters (0 to 31 and 127) unless allowControls. False with
// why set.
bool BytesFromGlyphText(std::string_view utf8, bool allowControls, std::string& bytes,
                        std::string& why);

}  // namespace tarv::editor
