#include "platform/glyph_map.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <string>

namespace {

using tarv::platform::BuildGlyphMap;
using tarv::platform::GlyphMap;
using tarv::platform::GlyphSource;
using tarv::platform::MappedGlyph;
using tarv::platform::SafeGlyphByte;

// The stand-ins are spelled by the locale's transliteration: C.UTF-8 has
// one, the plain C locale spells every letter '?'.
class GlyphMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* before = setlocale(LC_CTYPE, nullptr);
        kept_ = before != nullptr ? before : "C";
        if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
            GTEST_SKIP() << "no C.UTF-8 locale here";
    }
    void TearDown() override { setlocale(LC_CTYPE, kept_.c_str()); }

  private:
    std::string kept_;
};

struct Case {
    uint8_t Cell;
    const char* Shown;
};

void ExpectMap(const GlyphMap& map, std::initializer_list<Case> cases, const char* what) {
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(MappedGlyph(map, c.Cell)), std::string(c.Shown))
            << what << ": cell byte " << int(c.Cell);
    }
}

// In ISO-8859-1 the glyphs it has go as themselves, frames and shades as
// stand-ins that still read as frames, the field filler as the middle dot.
TEST_F(GlyphMapTest, Latin1HasItsOwnLetters) {
    GlyphMap map = BuildGlyphMap(GlyphSource::Converted, "ISO-8859-1", false);
    ExpectMap(map, {{'A', "A"},     {0xAE, "\xAB"}, {0xAF, "\xBB"}, {0xFA, "\xB7"}, {0x81, "\xFC"},
                    {0x82, "\xE9"}, {0x9A, "\xDC"}, {0x9B, "\xA2"}, {0x9C, "\xA3"}, {0xAB, "\xBD"},
                    {0xE1, "\xDF"}, {0xF8, "\xB0"}, {0x14, "\xB6"}, {0x15, "\xA7"}, {0xB0, "#"},
                    {0xB2, "#"},    {0xDB, "#"},    {0xC9, "+"},    {0xCD, "="},    {0xBA, "|"},
                    {0xC4, "-"},    {0x10, ">"},    {0x11, "<"},    {0x9F, "f"},    {0x9E, "?"},
                    {0xE2, "?"},    {0x01, "?"},    {0x7F, "?"},    {0x00, " "},    {0xFF, " "}},
              "ISO-8859-1");
}

// Code page 437 keeps its own bytes but those of 128 to 159, which most
// terminals take as C1 controls (0x9B is CSI): those get ASCII letters,
// unless the terminal shows them.
TEST_F(GlyphMapTest, CodePageStandsInForItsC1Bytes) {
    GlyphMap map = BuildGlyphMap(GlyphSource::CodePage, nullptr, false);
    ExpectMap(map,
              {{0x80, "C"},
               {0x81, "u"},
               {0x82, "e"},
               {0x9B, "c"},
               {0x9D, "?"},
               {0x9F, "f"},
               {0x9E, "?"},
               {0xA0, "\xA0"},
               {0xC9, "\xC9"},
               {0xB0, "\xB0"},
               {0x01, "?"},
               {0x10, ">"},
               {'z', "z"}},
              "cp437");
    GlyphMap shown = BuildGlyphMap(GlyphSource::CodePage, nullptr, true);
    ExpectMap(shown, {{0x82, "\x82"}, {0x9B, "\x9B"}, {0x01, "?"}}, "cp437 shown");
}

// KOI8-R has box drawing, some of it at 128 to 159: those go as stand-ins.
TEST_F(GlyphMapTest, KoiBoxDrawingOutsideC1) {
    GlyphMap map = BuildGlyphMap(GlyphSource::Converted, "KOI8-R", false);
    ExpectMap(map, {{0xC4, "-"}, {0xB3, "|"}, {0xCD, "\xA0"}, {0xBA, "\xA1"}, {0xC9, "\xA5"}},
              "KOI8-R");
}

// ASCII: stand-ins for all beyond it, the field filler apart from a '.'.
TEST_F(GlyphMapTest, AsciiStandsInForTheRest) {
    GlyphMap map = BuildGlyphMap(GlyphSource::AsciiOnly, nullptr, false);
    ExpectMap(map, {{0xFA, "_"}, {'.', "."}, {0xB0, "#"}, {0x82, "e"}, {0xC9, "+"}, {0xE2, "?"}},
              "ASCII");
}

// Whatever the codeset, and even an unknown one, no byte in any map is a
// control.
TEST_F(GlyphMapTest, NoMapHoldsAControl) {
    struct Source {
        GlyphSource From;
        const char* Codeset;
    } sources[] = {{GlyphSource::Converted, "ISO-8859-1"}, {GlyphSource::Converted, "KOI8-R"},
                   {GlyphSource::Converted, "CP1252"},     {GlyphSource::Converted, "IBM437"},
                   {GlyphSource::Converted, "ISO-8859-5"}, {GlyphSource::Converted, "EUC-JP"},
                   {GlyphSource::Converted, "no-such"},    {GlyphSource::CodePage, nullptr},
                   {GlyphSource::AsciiOnly, nullptr}};
    for (const Source& source : sources) {
        GlyphMap map = BuildGlyphMap(source.From, source.Codeset, false);
        ASSERT_TRUE(map.Built);
        for (int b = 0; b < 256; ++b) {
            std::string_view glyph = MappedGlyph(map, static_cast<uint8_t>(b));
            ASSERT_EQ(glyph.size(), 1u);
            EXPECT_TRUE(SafeGlyphByte(static_cast<uint8_t>(glyph[0]), false))
                << (source.Codeset ? source.Codeset : "-") << " cell " << b << " sends "
                << int(static_cast<uint8_t>(glyph[0]));
        }
    }
}

TEST(GlyphMap, UnbuiltMapGivesNothing) {
    GlyphMap map;
    EXPECT_TRUE(MappedGlyph(map, 'A').empty());
}

}  // namespace
