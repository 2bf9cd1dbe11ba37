// Text functions on ShortString values.
#include "platform/text.h"

#include <string>

namespace tarv::platform {

// A count above 80 gives a single character, as callers' wrapped differences expect.
ShortString RepeatChar(uint8_t count, char ch) {
    int n = count > 80 ? 1 : count;
    return ShortString(std::string(n, ch));
}

// Only a-z change; code page letters above 127 stay.
ShortString ToUpper(const ShortString& text) {
    ShortString result = text;
    for (int i = 0; i < result.size(); ++i) {
        if (result[i] >= 'a' && result[i] <= 'z')
            result[i] = static_cast<char>(result[i] - 32);
    }
    return result;
}

// Mode L, R, B or A (any case); any other mode leaves the text as it is.
ShortString StripChars(char mode, char ch, const ShortString& text) {
    if (mode >= 'a' && mode <= 'z')
        mode = static_cast<char>(mode - 32);
    std::string_view v = text.view();
    if (mode == 'A') {
        ShortString result;
        for (char c : v) {
            if (c != ch)
                result += c;
        }
        return result;
    }
    if (mode == 'L' || mode == 'B') {
        while (!v.empty() && v.front() == ch)
            v.remove_prefix(1);
    }
    if (mode == 'R' || mode == 'B') {
        while (!v.empty() && v.back() == ch)
            v.remove_suffix(1);
    }
    return ShortString(v);
}

// 1-based position of the last ch, 0 when there is none.
uint8_t LastCharPos(char ch, const ShortString& text) {
    for (int i = text.size(); i >= 1; --i) {
        if (text[i - 1] == ch)
            return static_cast<uint8_t>(i);
    }
    return 0;
}

ShortString NumberText(int32_t value) {
    return ShortString(std::to_string(value));
}

// A short text is padded, the odd fill going right; a long one gives its middle.
ShortString CenterInField(const ShortString& text, uint8_t width, char fill) {
    int length = text.size();
    if (length <= width) {
        int before = (width - length) / 2;
        std::string result(before, fill);
        result += text.view();
        result.append(width - length - before, fill);
        return ShortString(result);
    }
    return ShortString(text.view().substr((length - width) / 2, width));
}

}  // namespace tarv::platform
