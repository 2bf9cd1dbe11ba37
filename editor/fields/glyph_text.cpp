/*
 * Translates code page 437 bytes to the UTF-8 text of their glyphs and back. GlyphText goes byte
 * by byte through the platform's glyphs, with characters of their own for 0 and 255.
 * BytesFromGlyphText takes the text one code point at a time, decoding it with NextCodePoint and
 * finding its byte with ByteOfGlyph, and stops with a reason at the first character it cannot
 * take.
 */
#include "editor/fields/glyph_text.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp437.h"

namespace tarv::editor {

namespace {

// These two must match what GlyphText writes for bytes 0 and 255, or its text would not turn back
// into the same bytes.
constexpr char32_t NullSymbol = 0x2400;
constexpr char32_t NoBreakSpace = 0x00A0;

// The next code point of utf8 from at (moved past it); false for bytes that
// are no UTF-8, an overlong form or a surrogate.
bool NextCodePoint(std::string_view utf8, size_t& at, char32_t& point) {
    auto byte = static_cast<uint8_t>(utf8[at]);
    // The lead byte's top bits tell how many bytes follow; a stray continuation byte such as 0x80
    // gives -1.
    int extra = byte < 0x80         ? 0
                : (byte >> 5) == 6  ? 1
                : (byte >> 4) == 14 ? 2
                : (byte >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || at + static_cast<size_t>(extra) >= utf8.size())
        return false;
    // The mask keeps the lead byte's payload bits. E2 90 80 starts as 2, becomes 0x90 and ends as
    // 0x2400.
    point = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        auto next = static_cast<uint8_t>(utf8[at + i]);
        if ((next & 0xC0) != 0x80)
            return false;
        point = (point << 6) | (next & 0x3F);
    }
    static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
    // Least catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (point < Least[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return false;
    at += static_cast<size_t>(extra) + 1;
    return true;
}

std::string AsUtf8(std::string_view utf8, size_t from, size_t to) {
    return std::string(utf8.substr(from, to - from));
}

std::string CodePointName(char32_t point) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
    return text;
}

// The byte whose glyph is point: the shown glyphs first (the pictures of
// the control characters among them), then the code page's other names.
bool ByteOfGlyph(std::string_view glyph, char32_t point, uint8_t& byte) {
    if (point == NullSymbol) {
        byte = 0x00;
        return true;
    }
    if (point == NoBreakSpace) {
        byte = 0xFF;
        return true;
    }
    // Bytes 0 and 255 were settled above, so the search leaves them out.
    for (int b = 1; b < 255; ++b) {
        if (platform::GlyphUtf8(static_cast<uint8_t>(b)) == glyph) {
            byte = static_cast<uint8_t>(b);
            return true;
        }
    }
    return platform::UnicodeToCp437(point, byte);
}

}  // namespace

std::string GlyphText(const platform::ShortString& bytes) {
    std::string out;
    for (int i = 0; i < bytes.size(); ++i) {
        uint8_t byte = bytes.Byte(i);
        if (byte == 0x00) {
            out += "\u2400";
        } else if (byte == 0xFF) {
            out += "\u00A0";
        } else {
            out += platform::GlyphUtf8(byte);
        }
    }
    return out;
}

bool BytesFromGlyphText(std::string_view utf8, bool allowControls, std::string& bytes,
                        std::string& why) {
    // After a refusal, bytes holds what was converted before the refused character.
    bytes.clear();
    size_t at = 0;
    while (at < utf8.size()) {
        size_t from = at;
        char32_t point = 0;
        if (!NextCodePoint(utf8, at, point)) {
            why = "it is not UTF-8 text";
            return false;
        }
        uint8_t byte = 0;
        if (!ByteOfGlyph(AsUtf8(utf8, from, at), point, byte)) {
            why = "the character " + CodePointName(point) + " (" + AsUtf8(utf8, from, at) +
                  ") has no code page 437 glyph";
            // A raw control character is named by its number alone, so that it does not end up in
            // the message itself.
            if (point < 0x20 || point == 0x7F)
                why = "the control character " + CodePointName(point) + " has no glyph";
            return false;
        }
        // The test is on the byte found, not on the code point: U+2400 stands for byte 0 and so
        // needs allowControls.
        if (!allowControls && (byte < 0x20 || byte == 0x7F)) {
            why = "the character " + CodePointName(point) + " is the glyph of a control character";
            return false;
        }
        bytes += static_cast<char>(byte);
    }
    return true;
}

}  // namespace tarv::editor
