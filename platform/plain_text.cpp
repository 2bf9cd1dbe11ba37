// Plain console text in UTF-8.
#include "platform/plain_text.h"

#include <cstdint>

#include "platform/cp437.h"

namespace tarv::platform {

// Maps each byte by itself and keeps nothing between calls, so text may come in pieces; under
// rawOutput an existing "\r\n" becomes "\r\r\n".
void AppendPlainText(std::string_view text, bool rawOutput, std::string& out) {
    for (char c : text) {
        uint8_t ch = static_cast<uint8_t>(c);
        if (ch == '\n' && rawOutput) {
            out += "\r\n";
        } else if (ch == 7 || ch == '\n' || ch == '\r') {
            out += c;
        } else {
            out += GlyphUtf8(ch);
        }
    }
}

}  // namespace tarv::platform
