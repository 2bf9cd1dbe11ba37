// Typed characters through iconv: the locale's codeset to UTF-32, then the
// code page.
#include "platform/typed_char.h"

#include <iconv.h>

#include <cerrno>

#include "platform/typed_key.h"

namespace tarv::platform {
namespace {

// Longer than any character of a codeset glibc knows.
constexpr size_t LongestCharacter = 8;

iconv_t HandleOf(const TypedCharset& typed) {
    return static_cast<iconv_t>(typed.Converter);
}

}  // namespace

TypedCharset OpenTypedCharset(Charset charset, const char* codeset) {
    TypedCharset typed;
    if (charset == Charset::Cp437) {
        typed.From = TypedCharset::Kind::CodePage;
    } else if (charset == Charset::Local && codeset != nullptr && *codeset != '\0') {
        iconv_t cd = iconv_open("UTF-32LE", codeset);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            typed.From = TypedCharset::Kind::Converted;
            typed.Converter = cd;
        }
    }
    return typed;
}

void CloseTypedCharset(TypedCharset& typed) {
    if (typed.Converter != nullptr)
        iconv_close(HandleOf(typed));
    typed = TypedCharset{};
}

DecodeStatus DecodeTypedChar(const TypedCharset& typed, const uint8_t* bytes, size_t length,
                             bool timedOut, KeyPress& key, size_t& consumed) {
    if (typed.From == TypedCharset::Kind::CodePage) {
        key = KeyPress{};
        key.Glyph = bytes[0];
        consumed = 1;
        return DecodeStatus::Key;
    }
    if (typed.From != TypedCharset::Kind::Converted) {
        consumed = 1;  // UTF-8 is the key decoder's own
        return DecodeStatus::Dropped;
    }
    iconv_t cd = HandleOf(typed);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));
    size_t inLeft = length < LongestCharacter ? length : LongestCharacter;
    const size_t offered = inLeft;
    unsigned char out[4] = {};
    char* at = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // Room for one character: E2BIG after it says the rest is later keys.
    size_t done = iconv(cd, &in, &inLeft, &at, &outLeft);
    const size_t used = offered - inLeft;
    if (outLeft == 0 && used > 0) {
        const char32_t codePoint =
            static_cast<char32_t>(out[0]) | (static_cast<char32_t>(out[1]) << 8) |
            (static_cast<char32_t>(out[2]) << 16) | (static_cast<char32_t>(out[3]) << 24);
        key = TypedKeyOf(codePoint);
        consumed = used;
        return DecodeStatus::Key;
    }
    if (done == static_cast<size_t>(-1) && errno == EINVAL && !timedOut)
        return DecodeStatus::NeedMore;
    // No character: the first byte goes, the rest starts afresh.
    consumed = 1;
    return DecodeStatus::Dropped;
}

}  // namespace tarv::platform
