/*
 * Checks the code page both ways: from byte to drawn glyph, and from typed code point back to
 * byte. Glyphs come as UTF-8 text, so a small decoder turns them into code points, which the tests
 * compare for repeats and feed to the reverse lookup. That lookup is narrower, since pictures of
 * control codes can be drawn but are refused as typed input.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tarv::platform::GlyphUtf8;
using tarv::platform::UnicodeToCp437;

// Decodes one UTF-8 character that must fill the whole text; -1 otherwise.
long DecodeSingle(std::string_view text) {
    if (text.empty()) {
        return -1;
    }
    auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The lead byte gives the length: 110xxxxx starts two bytes, 1110xxxx three. A continuation
    // byte or a four-byte lead gives 0 and is refused.
    size_t length = b(0) < 0x80 ? 1 : (b(0) >> 5) == 6 ? 2 : (b(0) >> 4) == 14 ? 3 : 0;
    if (length == 0 || text.size() != length) {
        return -1;
    }
    if (length == 1) {
        return b(0);
    }
    long cp = length == 2 ? (b(0) & 0x1F) : (b(0) & 0x0F);
    for (size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            return -1;
        }
        // Each further byte adds six bits: é is C3 A9, so 3 shifted by 6 with 0x29 added gives
        // 0xE9.
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return cp;
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        int ch;
        const char* utf8;
    } cases[] = {
        {0, " "},   {1, "☺"},   {3, "♥"},   {7, "•"},   {10, "◙"},  {13, "♪"},
        {27, "←"},  {31, "▼"},  {32, " "},  {65, "A"},  {126, "~"}, {127, "⌂"},
        {128, "Ç"}, {155, "¢"}, {176, "░"}, {179, "│"}, {201, "╔"}, {205, "═"},
        {219, "█"}, {225, "ß"}, {254, "■"}, {255, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlyphUtf8(static_cast<uint8_t>(c.ch)), c.utf8) << "byte " << c.ch;
    }
}

TEST(Cp437, EveryGlyphIsOnePrintableCharacter) {
    std::set<long> seen;
    for (int ch = 0; ch < 256; ++ch) {
        long cp = DecodeSingle(GlyphUtf8(static_cast<uint8_t>(ch)));
        ASSERT_GE(cp, 0x20) << "byte " << ch;
        EXPECT_NE(cp, 0x7F) << "byte " << ch;
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "byte " << ch;
        // Byte 0 is drawn as the same space as 32, and 255 is blank too, so both stay out of the
        // repeat check.
        if (ch >= 1 && ch <= 254) {
            EXPECT_TRUE(seen.insert(cp).second) << "byte " << ch << " repeats a glyph";
        }
    }
}

TEST(Cp437, UpperHalfRoundTrips) {
    for (int ch = 128; ch <= 254; ++ch) {
        long cp = DecodeSingle(GlyphUtf8(static_cast<uint8_t>(ch)));
        uint8_t back = 0;
        ASSERT_TRUE(UnicodeToCp437(static_cast<char32_t>(cp), back)) << "byte " << ch;
        EXPECT_EQ(back, ch);
    }
}

// A typed beta gives 225, the byte drawn as sharp s, so two code points can lead to one byte.
TEST(Cp437, TypedCharacters) {
    struct Case {
        char32_t cp;
        bool found;
        int ch;
    } cases[] = {
        {U' ', true, 32},
        {U'a', true, 97},
        {U'~', true, 126},
        {U'é', true, 130},
        {U'β', true, 225},
        {U'\u00A0', true, 255},
        // Control codes and their pictures must not arrive as keys.
        {U'\r', false, 0},
        {0x1B, false, 0},
        {0x7F, false, 0},
        {U'♪', false, 0},
        {U'←', false, 0},
        {U'⌂', false, 0},
        {U'€', false, 0},
        {U'Ā', false, 0},
    };
    for (const Case& c : cases) {
        uint8_t ch = 0;
        EXPECT_EQ(UnicodeToCp437(c.cp, ch), c.found) << "code point " << static_cast<long>(c.cp);
        if (c.found) {
            EXPECT_EQ(ch, c.ch) << "code point " << static_cast<long>(c.cp);
        }
    }
}

}  // namespace
