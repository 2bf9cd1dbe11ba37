// Field bytes as glyph text and back.
#include "editor/fields/glyph_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarv::editor::BytesFromGlyphText;
using tarv::editor::GlyphText;

TEST(GlyphText, EveryByteComesBackFromItsGlyph) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // The 256 bytes go through in four slices, starting at 0, 64, 128 and 192, so a failure names
    // the quarter it lies in.
    for (int start = 0; start < 256; start += 64) {
        std::string part = all.substr(static_cast<size_t>(start), 64);
        std::string bytes;
        std::string why;
        // Controls are allowed because the first slice holds them: 0x0D, for one, is shown as
        // U+266A, which is refused when this argument is false.
        ASSERT_TRUE(BytesFromGlyphText(GlyphText(part), true, bytes, why)) << start << why;
        EXPECT_EQ(bytes, part) << start;
    }
}

TEST(GlyphText, ReadsTheCodePagesCharacters) {
    std::string bytes;
    std::string why;
    ASSERT_TRUE(BytesFromGlyphText("Général ½ ░▒▓ ß β", false, bytes, why)) << why;
    // Two different characters, U+00DF and U+03B2, both give byte 0xE1. Bytes survive the trip to
    // glyphs and back, but a text need not, as one byte cannot bring back both.
    EXPECT_EQ(bytes, "G\x82n\x82ral \xAB \xB0\xB1\xB2 \xE1 \xE1");
}

TEST(GlyphText, RefusesWhatHasNoGlyph) {
    // Allowing controls lets in their glyphs, not the raw characters: a tab is refused even with
    // true. C0 80 is an overlong form of U+0000 and ED A0 80 encodes a surrogate, so both fail as
    // UTF-8.
    struct Case {
        const char* text;
        bool allowControls;
        const char* why;
    } cases[] = {
        {"price \xE2\x82\xAC", true,
         "the character U+20AC (\xE2\x82\xAC) has no code page 437 glyph"},
        {"a\tb", true, "the control character U+0009 has no glyph"},
        {"\xFF", true, "it is not UTF-8 text"},
        {"\xC3", true, "it is not UTF-8 text"},
        {"\xC0\x80", true, "it is not UTF-8 text"},
        {"\xED\xA0\x80", true, "it is not UTF-8 text"},
        {"note \xE2\x99\xAA", false, "the character U+266A is the glyph of a control character"},
        {"\xE2\x90\x80", false, "the character U+2400 is the glyph of a control character"},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::string why;
        EXPECT_FALSE(BytesFromGlyphText(c.text, c.allowControls, bytes, why)) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
    std::string bytes;
    std::string why;
    EXPECT_TRUE(BytesFromGlyphText("note \xE2\x99\xAA", true, bytes, why));
    EXPECT_EQ(bytes, "note \x0D");
}

}  // namespace
