#include "platform/typed_char.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarv::platform::Charset;
using tarv::platform::CloseTypedCharset;
using tarv::platform::DecodeStatus;
using tarv::platform::DecodeTypedChar;
using tarv::platform::KeyPress;
using tarv::platform::OpenTypedCharset;
using tarv::platform::TypedCharset;

// A typed charset opened for one test and let go after it.
struct Opened {
    Opened(Charset charset, const char* codeset) : Typed(OpenTypedCharset(charset, codeset)) {}
    ~Opened() { CloseTypedCharset(Typed); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    TypedCharset Typed;
};

struct Case {
    const char* Bytes;
    DecodeStatus Status;
    uint8_t Glyph = 0;
    bool NoGlyph = false;
    size_t Consumed = 1;
    bool TimedOut = false;
};

void CheckTable(const TypedCharset& typed, std::initializer_list<Case> cases, const char* what) {
    for (const Case& c : cases) {
        std::string bytes = c.Bytes;
        KeyPress key;
        size_t consumed = 0;
        DecodeStatus status = DecodeTypedChar(typed, reinterpret_cast<const uint8_t*>(bytes.data()),
                                              bytes.size(), c.TimedOut, key, consumed);
        SCOPED_TRACE(std::string(what) + " " + std::to_string(static_cast<uint8_t>(bytes[0])));
        ASSERT_EQ(status, c.Status);
        if (status == DecodeStatus::NeedMore)
            continue;
        EXPECT_EQ(consumed, c.Consumed);
        if (status == DecodeStatus::Key) {
            EXPECT_EQ(key.Char, 0);
            EXPECT_EQ(key.Scan, 0);
            EXPECT_EQ(key.Glyph, c.Glyph);
            EXPECT_EQ(key.NoGlyph, c.NoGlyph);
        }
    }
}

// A letter typed in an ISO-8859-1 locale arrives as one byte of that
// codeset: the code page byte of its glyph, or a key with no glyph.
TEST(TypedChar, Latin1LettersBecomeTheirCodePageBytes) {
    Opened opened(Charset::Local, "ISO-8859-1");
    const TypedCharset& typed = opened.Typed;
    ASSERT_EQ(typed.From, TypedCharset::Kind::Converted);
    CheckTable(typed,
               {{"\xE9", DecodeStatus::Key, 130},
                {"\xFC"
                 "abc",
                 DecodeStatus::Key, 129},
                {"\xA3", DecodeStatus::Key, 156},
                {"\xBD", DecodeStatus::Key, 171},
                {"\xC7", DecodeStatus::Key, 128},
                {"\xDF", DecodeStatus::Key, 225},
                {"\xA0", DecodeStatus::Key, 255},
                {"\xA4", DecodeStatus::Key, 0, true},   // the currency sign: no glyph
                {"\xBE", DecodeStatus::Key, 0, true},   // three quarters likewise
                {"\x9B", DecodeStatus::Key, 0, true}},  // a C1 control is no letter
               "ISO-8859-1");
}

// A codeset of several bytes a character: taken whole, waited for while cut.
TEST(TypedChar, MultibyteCodesetsAreTakenWhole) {
    Opened opened(Charset::Local, "EUC-JP");
    const TypedCharset& typed = opened.Typed;
    ASSERT_EQ(typed.From, TypedCharset::Kind::Converted);
    CheckTable(typed,
               {{"\xA4\xA2", DecodeStatus::Key, 0, true, 2},  // hiragana a: no glyph
                {"\xA4", DecodeStatus::NeedMore},
                {"\xA4", DecodeStatus::Dropped, 0, false, 1, true},
                {"\xFF\xFF", DecodeStatus::Dropped}},
               "EUC-JP");
}

// A code page 437 terminal types the code page's own bytes.
TEST(TypedChar, CodePageBytesAreTheirOwnGlyphs) {
    Opened opened(Charset::Cp437, nullptr);
    const TypedCharset& typed = opened.Typed;
    ASSERT_EQ(typed.From, TypedCharset::Kind::CodePage);
    CheckTable(typed,
               {{"\x82", DecodeStatus::Key, 130},
                {"\x9B", DecodeStatus::Key, 155},
                {"\xB0", DecodeStatus::Key, 176}},
               "cp437");
}

// UTF-8, ASCII and a codeset iconv does not know leave the bytes to the key
// decoder's UTF-8.
TEST(TypedChar, OtherCharsetsAreUtf8) {
    EXPECT_EQ(Opened(Charset::Utf8, "UTF-8").Typed.From, TypedCharset::Kind::Utf8);
    EXPECT_EQ(Opened(Charset::Ascii, "ANSI_X3.4-1968").Typed.From, TypedCharset::Kind::Utf8);
    EXPECT_EQ(Opened(Charset::Local, "no-such-codeset").Typed.From, TypedCharset::Kind::Utf8);
    EXPECT_EQ(Opened(Charset::Local, "").Typed.From, TypedCharset::Kind::Utf8);
}

}  // namespace
