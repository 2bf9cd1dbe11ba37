/*
 * Feeds raw terminal bytes to DecodeKey and DecodePasted and compares the status, the key and the
 * count of bytes taken with what a PC keyboard code would be. Most tests hand a table of Case rows
 * to CheckTable, which runs each row through CheckCase and Decode; the others loop over Decode
 * themselves and step forward by its Consumed. The tests carry no state from one decode to the
 * next: the bytes, the timeout flag and the erase byte all go in as arguments. Two tests on
 * pseudo-random bytes check rules that hold for any input, and the last group asks for pointer
 * reports through DecodeWithPointer.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tarv::platform::DecodeKey;
using tarv::platform::DecodeStatus;
using tarv::platform::KeyPress;
using tarv::platform::MaxKeySequence;

// A macro and not a constant, so that it joins with the literals beside it: ESC "[A" is one
// literal of three bytes.
#define ESC "\033"

// What one decode should give.
struct Expect {
    // The helpers below fill these fields by position, so a new field belongs at the end, with a
    // default, or their values shift into the wrong place.
    DecodeStatus Status;
    uint8_t Char = 0;
    uint8_t Scan = 0;
    bool Break = false;
    bool Suspend = false;
    uint8_t Glyph = 0;
    bool NoGlyph = false;
};

// Scan stays 0: a key carries either a character or a scan code, and CheckCase compares both.
Expect Char(uint8_t ch) {
    return {DecodeStatus::Key, ch, 0, false};
}
Expect Scan(uint8_t scan) {
    return {DecodeStatus::Key, 0, scan, false};
}
// Char and Scan stay 0, so a Ctrl-C that also came through as character 3 would fail the
// comparison.
Expect Break() {
    return {DecodeStatus::Key, 0, 0, true};
}
// As with Break, the flag is all there is: byte 26 must not turn up in Char as well.
Expect Suspend() {
    return {DecodeStatus::Key, 0, 0, false, true};
}
// A typed character beyond ASCII, by its code page byte.
Expect Glyph(uint8_t ch) {
    // The byte goes in Glyph while Char stays 0. That is the point of the separate field: 130 in
    // Char would be taken for a command and not for é.
    return {DecodeStatus::Key, 0, 0, false, false, ch};
}
// One the code page has no glyph for.
Expect NoGlyph() {
    // Still a Key and not Dropped, so the caller learns that something was typed even though there
    // is no byte for it.
    return {DecodeStatus::Key, 0, 0, false, false, 0, true};
}
// For this status CheckCase compares only the count of bytes taken, not the key's fields.
Expect Dropped() {
    return {DecodeStatus::Dropped};
}
// The decoder wants more bytes before it decides. CheckCase then looks at nothing but the status.
Expect NeedMore() {
    return {DecodeStatus::NeedMore};
}

// Stands for "all of Bytes" in a Case; no real count can reach this value.
constexpr size_t kWhole = SIZE_MAX;

struct Case {
    // Built from a plain literal, this would stop at the first NUL, so input holding a NUL byte
    // needs a string made with an explicit length.
    std::string Bytes;
    Expect Want;
    // Comes before TimedOut, so a row that sets TimedOut has to spell this out too, as kWhole
    // where the whole input is taken.
    size_t Consumed = kWhole;  // kWhole: every byte given
    bool TimedOut = false;
};

struct Result {
    DecodeStatus Status;
    KeyPress Key;
    size_t Consumed;
};

// Passes the string's own size, so NUL bytes inside it count as input. The default erase byte is
// 127; only the test of the erase byte gives another. No pointer report is asked for, which is why
// mouse sequences come back as Dropped through this helper.
Result Decode(const std::string& bytes, bool timedOut = false, uint8_t erase = 0x7F) {
    Result result{DecodeStatus::NeedMore, {}, 0};
    result.Status = DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                              timedOut, result.Key, result.Consumed, erase);
    return result;
}

// Shows bytes with ESC and other controls spelled out.
std::string Show(const std::string& bytes) {
    std::string text;
    // Read as unsigned so that bytes from 128 up stay positive: 0xC3 then passes the b >= 0x7F
    // test and prints as \xC3, not as a sign-extended number.
    for (unsigned char b : bytes) {
        if (b == 0x1B) {
            text += "ESC ";
        } else if (b < 0x20 || b >= 0x7F) {
            // The longest text is five characters and the terminating NUL, as in "\xC3 ", so it
            // fits.
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X ", b);
            text += hex;
        } else {
            text += static_cast<char>(b);
            text += ' ';
        }
    }
    return text;
}

// bytes is what gets decoded: c.Bytes itself, or c.Bytes with more input behind it. A failed
// ASSERT leaves only this function, so the remaining rows of the table still run.
void CheckCase(const Case& c, const std::string& bytes) {
    SCOPED_TRACE(Show(bytes) + (c.TimedOut ? "(timed out)" : ""));
    Result got = Decode(bytes, c.TimedOut);
    ASSERT_EQ(got.Status, c.Want.Status);
    // An undecided input has no key or byte count to compare.
    if (got.Status == DecodeStatus::NeedMore) {
        return;
    }
    // Measured against c.Bytes and not against bytes, so a decoder that also swallowed the
    // appended input fails here.
    EXPECT_EQ(got.Consumed, c.Consumed == kWhole ? c.Bytes.size() : c.Consumed);
    if (got.Status == DecodeStatus::Key) {
        EXPECT_EQ(got.Key.Char, c.Want.Char);
        EXPECT_EQ(got.Key.Scan, c.Want.Scan);
        EXPECT_EQ(got.Key.Break, c.Want.Break);
        EXPECT_EQ(got.Key.Suspend, c.Want.Suspend);
        EXPECT_EQ(got.Key.Glyph, c.Want.Glyph);
        EXPECT_EQ(got.Key.NoGlyph, c.Want.NoGlyph);
    }
}

// Runs a table; every decided case must also ignore what follows it.
void CheckTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        CheckCase(c, c.Bytes);
        // Rows that wait are left out because further bytes may complete them, and timed-out rows
        // because their result depends on the input ending there. A decided row runs three times:
        // alone, before a letter and before an arrow key.
        if (!c.TimedOut && c.Want.Status != DecodeStatus::NeedMore) {
            CheckCase(c, c.Bytes + "z");
            CheckCase(c, c.Bytes + ESC "[A");
        }
    }
}

TEST(KeyDecoder, PrintableAsciiIsItself) {
    // Stops at 126, since 127 is Backspace and belongs to the control bytes. The "q" behind each
    // character shows that one byte is taken and no more.
    for (int ch = 32; ch < 127; ++ch) {
        Result got = Decode(std::string(1, static_cast<char>(ch)) + "q");
        ASSERT_EQ(got.Status, DecodeStatus::Key) << ch;
        EXPECT_EQ(got.Key.Char, ch);
        EXPECT_EQ(got.Key.Scan, 0);
        EXPECT_EQ(got.Consumed, 1u);
    }
}

// Byte 127 and byte 8 both become character 8. Most other control bytes pass through as their own
// code, while 26 and 3 become flags with no character at all.
TEST(KeyDecoder, ControlBytes) {
    CheckTable({
        {"\x7f", Char(8)},
        {"\x08", Char(8)},
        {"\r", Char(13)},
        {"\t", Char(9)},
        {"\n", Char(10)},
        {"\x01", Char(1)},
        {"\x1a", Suspend()},
        {"\x19", Char(25)},
        {"\x03", Break()},
    });
}

// Character 0 alone would look like no key, so this one is told by scan code 3. The length 2 is
// given because a string made from the bare literal would be empty.
TEST(KeyDecoder, NulIsCtrlTwo) {
    Result got = Decode(std::string("\0a", 2));
    ASSERT_EQ(got.Status, DecodeStatus::Key);
    EXPECT_EQ(got.Key.Char, 0);
    EXPECT_EQ(got.Key.Scan, 3);
    EXPECT_EQ(got.Consumed, 1u);
}

// The erase byte is the one the terminal is set to send for Backspace. Byte 0x1F reads as
// character 8 when it is the erase byte and stays 31 when 127 is. These rows call Decode directly,
// because CheckTable has no way to pass an erase byte.
TEST(KeyDecoder, TerminalEraseByteIsBackspace) {
    struct EraseCase {
        uint8_t Erase;
        std::string Bytes;
        Expect Want;
    } cases[] = {
        {0x1F, "\x1f", Char(8)},      {0x7F, "\x1f", Char(31)},
        {0x15, "\x15", Char(8)},      {0x15, "\x7f", Char(8)},  // 127 and 8 stay Backspace
        {0x15, "\x08", Char(8)},      {0x03, "\x03", Break()},  // never takes Ctrl-C away
        {0x0D, "\r", Char(13)},                                 // nor Enter
        {0x15, ESC "\x15", Scan(14)},                           // Alt+Backspace
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(Show(c.Bytes));
        Result got = Decode(c.Bytes, false, c.Erase);
        ASSERT_EQ(got.Status, DecodeStatus::Key);
        EXPECT_EQ(got.Key.Char, c.Want.Char);
        EXPECT_EQ(got.Key.Scan, c.Want.Scan);
        EXPECT_EQ(got.Key.Break, c.Want.Break);
        EXPECT_EQ(got.Consumed, c.Bytes.size());
    }
}

// A typed character beyond ASCII is taken whole and gives no key, whatever
// its code page byte: as 130, 133 or 160 it would act as a field command.
// A typed letter beyond ASCII is taken whole as its code page glyph, never
// as the code it would be as a key: no é (130) as the pointer's left move.
TEST(KeyDecoder, Utf8TextIsTakenWholeAsItsGlyph) {
    // A lead byte with too few continuation bytes waits. Once the timeout is up, the part that has
    // come is dropped in one go, so "\xE2\x96" takes 2 bytes and not 1.
    CheckTable({
        {"\xC3\xA9", Glyph(130)},         // é, 130: the pointer's left move
        {"\xC3\xA0", Glyph(133)},         // à, 133: the left button, accepts a field
        {"\xC3\xA1", Glyph(160)},         // á, 160: Alt+D, empties a field
        {"\xC3\xA4", Glyph(132)},         // ä, 132: the right button, cancels
        {"\xC3\x87", Glyph(128)},         // Ç
        {"\xC2\xA3", Glyph(156)},         // £
        {"\xC2\xBD", Glyph(171)},         // ½
        {"\xE2\x96\x91", Glyph(176)},     // ░
        {"\xE2\x95\x94", Glyph(201)},     // ╔
        {"\xCE\xB2", Glyph(225)},         // Greek beta, the code page's ß
        {"\xC2\xA0", Glyph(255)},         // no-break space
        {"\xE2\x98\xBA", NoGlyph()},      // ☺, the glyph of 1: never a control
        {"\xE2\x8C\x82", NoGlyph()},      // ⌂, the glyph of 127
        {"\xF0\x9F\x98\x80", NoGlyph()},  // an emoji: not in the code page
        {"\xE2\x82\xAC", NoGlyph()},      // the euro sign likewise
        {"\xC2\x9B", NoGlyph()},          // a C1 control spelled in UTF-8
        {"\xC3", NeedMore()},
        {"\xE2\x96", NeedMore()},
        {"\xF0\x9F\x98", NeedMore()},
        {"\xC3", Dropped(), 1, true},
        {"\xE2\x96", Dropped(), 2, true},
    });
}

// Typed text with letters beyond ASCII: each letter comes through in order,
// the ASCII ones as characters, the others as glyphs.
TEST(KeyDecoder, AsciiAroundUtf8ComesThroughInOrder) {
    std::string bytes = "Caf\xC3\xA9 \xE2\x96\x91x\xE2\x82\xAC\r";
    std::string keys;
    size_t pos = 0;
    // A letter without a glyph still adds a mark, so the string shows its place among the others.
    // Dropped input adds nothing but still moves pos on.
    while (pos < bytes.size()) {
        Result got = Decode(bytes.substr(pos));
        // Stops the test at once, as a result that takes no bytes would leave pos where it is and
        // the loop would never end.
        ASSERT_NE(got.Status, DecodeStatus::NeedMore) << "at " << pos;
        // At most one of the two is nonzero, so the sum is whichever is set: "C" gives 67 + 0, é
        // gives 0 + 130, which is the \x82 expected below.
        if (got.Status == DecodeStatus::Key)
            keys += got.Key.NoGlyph ? '!' : static_cast<char>(got.Key.Char + got.Key.Glyph);
        pos += got.Consumed;
    }
    EXPECT_EQ(keys, "Caf\x82 \xB0x!\r");
}

TEST(KeyDecoder, InvalidUtf8IsDroppedByteByByte) {
    // How much is dropped depends on where the text goes wrong. After 0xE0 the byte 0x80 is
    // already impossible, so only the lead byte goes; "\xE2\x96" is a good beginning until the "a"
    // comes, so both its bytes go and the "a" is kept. The literals are split before "a" because a
    // hex escape would otherwise take it in as one more digit.
    CheckTable({
        {"\xFF", Dropped()},
        {"\xFE", Dropped()},
        {"\x80", Dropped()},
        {"\xBF", Dropped()},
        {"\xC0\x80", Dropped(), 1},          // overlong NUL
        {"\xC1\xBF", Dropped(), 1},          // overlong
        {"\xE0\x80\x80", Dropped(), 1},      // overlong
        {"\xED\xA0\x80", Dropped(), 1},      // a surrogate
        {"\xF4\x90\x80\x80", Dropped(), 1},  // past U+10FFFF
        {"\xF5\x80\x80\x80", Dropped(), 1},
        {"\xC3"
         "a",
         Dropped(), 1},  // the letter then reads on its own
        {"\xE2\x96"
         "a",
         Dropped(), 2},
        {"\xE2\x96" ESC, Dropped(), 2},
    });
}

TEST(KeyDecoder, Escape) {
    // A lone Esc may be the key or the start of a sequence, and only the timeout settles it. With
    // two, the first is given as the key and one byte is taken, which leaves the second to be
    // decoded afresh. Likewise ESC [ and ESC O are Alt keys only if nothing follows in time, or if
    // the next byte cannot belong to a sequence.
    CheckTable({
        {ESC, NeedMore()},
        {ESC, Char(27), kWhole, true},
        {ESC ESC, NeedMore()},
        {ESC ESC, Char(27), 1, true},
        {ESC ESC "a", Char(27), 1},
        {ESC "\x03", Char(27), 1},  // Ctrl-C after Esc is still a break
        {ESC "\x01", Char(27), 1},
        {ESC "[", NeedMore()},
        {ESC "O", NeedMore()},
        {ESC "[", Scan(26), kWhole, true},  // Alt+[
        {ESC "O", Scan(24), kWhole, true},  // Alt+Shift+O
        {ESC "[\x03", Scan(26), 2},
        {ESC "O ", Scan(24), 2},
    });
}

TEST(KeyDecoder, Arrows) {
    // The modifier number is 1 plus Shift 1, Alt 2 and Ctrl 4. So 6 is 1 + 1 + 4, Ctrl+Shift, and
    // gives the Ctrl code 116 for the right arrow; 7 is 1 + 2 + 4, Ctrl+Alt, and gives the Alt
    // code 152 for the up arrow. Alt wins over Ctrl, and Shift alone leaves the plain arrow.
    CheckTable({
        {ESC "[A", Scan(72)},     {ESC "[B", Scan(80)},     {ESC "[C", Scan(77)},
        {ESC "[D", Scan(75)},     {ESC "OA", Scan(72)},     {ESC "OB", Scan(80)},
        {ESC "OC", Scan(77)},     {ESC "OD", Scan(75)},     {ESC "[1;5A", Scan(141)},
        {ESC "[1;5B", Scan(145)}, {ESC "[1;5C", Scan(116)}, {ESC "[1;5D", Scan(115)},
        {ESC "[1;3A", Scan(152)}, {ESC "[1;3B", Scan(160)}, {ESC "[1;3C", Scan(157)},
        {ESC "[1;3D", Scan(155)}, {ESC "[1;2A", Scan(72)},  {ESC "[1;2D", Scan(75)},
        {ESC "[1;6C", Scan(116)},                         // Ctrl+Shift: Ctrl
        {ESC "[1;7A", Scan(152)},                         // Ctrl+Alt: Alt
        {ESC "[1;4D", Scan(155)},                         // Alt+Shift: Alt
        {ESC "[1;8B", Scan(160)},                         // all three: Alt
        {ESC "[;5A", Scan(141)},                          // an empty first parameter
        {ESC "O5A", Scan(141)},                           // SS3 with a modifier
        {ESC "O1;5D", Scan(115)}, {ESC "Oa", Scan(141)},  // rxvt Ctrl
        {ESC "Ob", Scan(145)},    {ESC "Oc", Scan(116)},    {ESC "Od", Scan(115)},
        {ESC "[a", Scan(72)},  // rxvt Shift
        {ESC "[b", Scan(80)},     {ESC "[c", Scan(77)},     {ESC "[d", Scan(75)},
        {ESC "[2A", Dropped()},  // a count is no modifier
    });
}

TEST(KeyDecoder, HomeEndAndTheEditingBlock) {
    // The same key arrives in several spellings and must give one code: Home is 71 from H or from
    // the numbers 1 and 7. A modifier comes either as a second number or as the last byte, where ^
    // is Ctrl, $ is Shift and @ is both, so ESC [7^ and ESC [1;5H are both 119.
    CheckTable({
        {ESC "[H", Scan(71)},     {ESC "OH", Scan(71)},     {ESC "[1~", Scan(71)},
        {ESC "[7~", Scan(71)},    {ESC "[F", Scan(79)},     {ESC "OF", Scan(79)},
        {ESC "[4~", Scan(79)},    {ESC "[8~", Scan(79)},    {ESC "[1;5H", Scan(119)},
        {ESC "[1;5F", Scan(117)}, {ESC "[1;3H", Scan(151)}, {ESC "[1;3F", Scan(159)},
        {ESC "[1;2H", Scan(71)},  {ESC "[7^", Scan(119)},   {ESC "[8^", Scan(117)},
        {ESC "[7$", Scan(71)},    {ESC "[2~", Scan(82)},    {ESC "[3~", Scan(83)},
        {ESC "[5~", Scan(73)},    {ESC "[6~", Scan(81)},    {ESC "[2;5~", Scan(146)},
        {ESC "[3;5~", Scan(147)}, {ESC "[5;5~", Scan(132)}, {ESC "[6;5~", Scan(118)},
        {ESC "[2;3~", Scan(162)}, {ESC "[3;3~", Scan(163)}, {ESC "[5;3~", Scan(153)},
        {ESC "[6;3~", Scan(161)}, {ESC "[2;2~", Scan(82)},  {ESC "[6;2~", Scan(81)},
        {ESC "[3;6~", Scan(147)}, {ESC "[5^", Scan(132)},   {ESC "[6^", Scan(118)},
        {ESC "[2$", Scan(82)},    {ESC "[3@", Scan(147)},  // rxvt Ctrl+Shift
    });
}

TEST(KeyDecoder, FunctionKeys) {
    // Codes run from 59 for F1 to 68 for F10, then jump to 133 and 134 for F11 and F12. The
    // sequence numbers have gaps of their own: 15 is F5 but 17 is F6, and 21 is F10 but 23 is F11,
    // so no single offset turns one into the other.
    CheckTable({
        {ESC "OP", Scan(59)},   {ESC "OQ", Scan(60)},    {ESC "OR", Scan(61)},
        {ESC "OS", Scan(62)},   {ESC "[11~", Scan(59)},  {ESC "[12~", Scan(60)},
        {ESC "[13~", Scan(61)}, {ESC "[14~", Scan(62)},  {ESC "[[A", Scan(59)},
        {ESC "[[B", Scan(60)},  {ESC "[[C", Scan(61)},   {ESC "[[D", Scan(62)},
        {ESC "[[E", Scan(63)},  {ESC "[15~", Scan(63)},  {ESC "[17~", Scan(64)},
        {ESC "[18~", Scan(65)}, {ESC "[19~", Scan(66)},  {ESC "[20~", Scan(67)},
        {ESC "[21~", Scan(68)}, {ESC "[23~", Scan(133)}, {ESC "[24~", Scan(134)},
    });
}

TEST(KeyDecoder, ModifiedFunctionKeys) {
    // For F1 to F10 the plain code grows by 25 with Shift, 35 with Ctrl and 45 with Alt: F5 is 63,
    // hence 88, 98 and 108. F11 and F12 do not follow this and take the pairs 135 and 136, 137 and
    // 138, 139 and 140. With Ctrl+Shift, Ctrl wins here too: ESC [1;6Q is 60 + 35 = 95.
    CheckTable({
        {ESC "[1;2P", Scan(84)},
        {ESC "[1;2Q", Scan(85)},
        {ESC "[1;2R", Scan(86)},
        {ESC "[1;2S", Scan(87)},
        {ESC "[1;5P", Scan(94)},
        {ESC "[1;5S", Scan(97)},
        {ESC "[1;3P", Scan(104)},
        {ESC "[1;3S", Scan(107)},
        {ESC "[1;6Q", Scan(95)},
        {ESC "[13;2~", Scan(86)},
        {ESC "[13;5~", Scan(96)},
        {ESC "[15;2~", Scan(88)},
        {ESC "[15;5~", Scan(98)},
        {ESC "[15;3~", Scan(108)},
        {ESC "[21;2~", Scan(93)},
        {ESC "[21;5~", Scan(103)},
        {ESC "[21;3~", Scan(113)},
        {ESC "[23;2~", Scan(135)},
        {ESC "[24;2~", Scan(136)},
        {ESC "[23;5~", Scan(137)},
        {ESC "[24;5~", Scan(138)},
        {ESC "[23;3~", Scan(139)},
        {ESC "[24;3~", Scan(140)},
        {ESC "O2P", Scan(84)},
        {ESC "O5S", Scan(97)},
        {ESC "O3Q", Scan(105)},
        // rxvt, PuTTY and the Linux console's shifted keys.
        {ESC "[25~", Scan(86)},
        {ESC "[26~", Scan(87)},
        {ESC "[28~", Scan(88)},
        {ESC "[29~", Scan(89)},
        {ESC "[31~", Scan(90)},
        {ESC "[32~", Scan(91)},
        {ESC "[33~", Scan(92)},
        {ESC "[34~", Scan(93)},
        {ESC "[23$", Scan(135)},
        {ESC "[24$", Scan(136)},
        {ESC "[11^", Scan(94)},
        {ESC "[14^", Scan(97)},
        {ESC "[21^", Scan(103)},
        {ESC "[23^", Scan(137)},
        {ESC "[24^", Scan(138)},
        {ESC "[P", Dropped()},  // the Linux console's Pause, not F1
    });
}

TEST(KeyDecoder, TabEnterBackspaceWithModifiers) {
    // Shift+Tab and Esc before a Tab give the same code, 15. Either Backspace byte after Esc gives
    // 14.
    CheckTable({
        {ESC "[Z", Scan(15)},
        {ESC "\t", Scan(15)},
        {ESC "\x7f", Scan(14)},
        {ESC "\x08", Scan(14)},
        {ESC "\r", Scan(28)},
    });
}

TEST(KeyDecoder, KeypadCentre) {
    // Final bytes E and G are both taken as the centre key, in the CSI and in the SS3 form alike.
    CheckTable({
        {ESC "[E", Scan(76)},
        {ESC "OE", Scan(76)},
        {ESC "[G", Scan(76)},
        {ESC "OG", Scan(76)},
    });
}

// The keypad in application mode gives its characters, Enter included; with
// Alt before it, the Alt key of that character.
TEST(KeyDecoder, KeypadApplicationMode) {
    // With an extra Esc, the keypad's 1 gives 120 and its Enter 28, just as Esc before a typed 1
    // or Enter does.
    CheckTable({
        {ESC "Op", Char('0')},     {ESC "Oq", Char('1')},
        {ESC "Or", Char('2')},     {ESC "Os", Char('3')},
        {ESC "Ot", Char('4')},     {ESC "Ou", Char('5')},
        {ESC "Ov", Char('6')},     {ESC "Ow", Char('7')},
        {ESC "Ox", Char('8')},     {ESC "Oy", Char('9')},
        {ESC "OM", Char('\r')},    {ESC "Oj", Char('*')},
        {ESC "Ok", Char('+')},     {ESC "Ol", Char(',')},
        {ESC "Om", Char('-')},     {ESC "On", Char('.')},
        {ESC "Oo", Char('/')},     {ESC "OX", Char('=')},
        {ESC ESC "Oq", Scan(120)}, {ESC ESC "OM", Scan(28)},
        {ESC "O", NeedMore()},   // a slow link's keypad key waits for its letter
        {ESC "[1p", Dropped()},  // only the SS3 form is the keypad
    });
}

// ESC [ 200 ~ opens a paste; its body is decoded apart (DecodePasted).
TEST(KeyDecoder, PasteOpening) {
    // The opening counts only in its plain form. An Esc before it makes it no Alt key but an
    // unknown sequence, which is dropped whole.
    CheckTable({
        {ESC "[200~", {DecodeStatus::PasteStart}},
        {ESC "[200", NeedMore()},
        {ESC "[201~", Dropped()},  // an end with no paste open
        {ESC ESC "[200~", Dropped()},
    });
}

struct PastedCase {
    std::string Bytes;
    DecodeStatus Status;
    uint8_t Char;
    // Given in every row, with no default: a pasted sequence is mostly taken one byte at a time,
    // not as a whole.
    size_t Consumed;
    bool TimedOut = false;
};

TEST(KeyDecoder, PasteBody) {
    // In a paste, only the closing sequence is special. ESC [A gives the Esc as text and takes 1
    // byte, so the rest follows as plain characters. A cut-off ESC [201 waits, as it may still
    // become the end, and after the timeout its Esc is text too. The é and the NUL both show
    // character 0; the count of 2 or 1 tells them apart.
    const PastedCase cases[] = {
        {"a" ESC "[201~", DecodeStatus::Key, 'a', 1},
        {"\x03", DecodeStatus::Key, 3, 1},  // no break inside a paste
        {"\x1a", DecodeStatus::Key, 26, 1},
        {"\r", DecodeStatus::Key, '\r', 1},
        {ESC "[A", DecodeStatus::Key, 27, 1},
        {ESC "[201~x", DecodeStatus::PasteEnd, 0, 6},
        {ESC "[201", DecodeStatus::NeedMore, 0, 0},
        {ESC "[201", DecodeStatus::Key, 27, 1, true},
        {"\xC3\xA9", DecodeStatus::Key, 0, 2},  // no code page byte below 127 here
        {"\xC3", DecodeStatus::NeedMore, 0, 0},
        {std::string(1, '\0'), DecodeStatus::Key, 0, 1},
    };
    for (const PastedCase& c : cases) {
        SCOPED_TRACE(Show(c.Bytes));
        KeyPress key;
        size_t consumed = 0;
        DecodeStatus status =
            tarv::platform::DecodePasted(reinterpret_cast<const uint8_t*>(c.Bytes.data()),
                                         c.Bytes.size(), c.TimedOut, key, consumed);
        ASSERT_EQ(status, c.Status);
        if (status == DecodeStatus::NeedMore)
            continue;
        EXPECT_EQ(consumed, c.Consumed);
        EXPECT_EQ(key.Scan, 0);
        // Bytes 3 and 26 in pasted text must not interrupt or suspend the program.
        EXPECT_FALSE(key.Break || key.Suspend);
        if (status == DecodeStatus::Key) {
            // The mark lets the caller tell pasted text from typed keys, since a pasted Enter has
            // the same character 13.
            EXPECT_TRUE(key.Pasted);
            EXPECT_EQ(key.Char, c.Char);
        } else {
            EXPECT_TRUE(key.PasteEnd);
        }
    }
}

TEST(KeyDecoder, AltWithCharacters) {
    // The code names the key and not the character, so q and Q are both 16, and ! shares 120 with
    // the 1. Digits run from 120 for 1 to 128 for 9, with 0 after them at 129. Space is the
    // exception and stays character 32.
    CheckTable({
        {ESC "q", Scan(16)},         {ESC "Q", Scan(16)},  {ESC "p", Scan(25)},
        {ESC "P", Scan(25)},         {ESC "a", Scan(30)},  {ESC "A", Scan(30)},
        {ESC "l", Scan(38)},         {ESC "L", Scan(38)},  {ESC "z", Scan(44)},
        {ESC "Z", Scan(44)},         {ESC "m", Scan(50)},  {ESC "M", Scan(50)},
        {ESC "s", Scan(31)},         {ESC "x", Scan(45)},  {ESC "1", Scan(120)},
        {ESC "8", Scan(127)},        {ESC "9", Scan(128)}, {ESC "0", Scan(129)},
        {ESC "-", Scan(130)},        {ESC "=", Scan(131)}, {ESC "!", Scan(120)},
        {ESC "+", Scan(131)},        {ESC "]", Scan(27)},  {ESC ";", Scan(39)},
        {ESC "/", Scan(53)},         {ESC "\\", Scan(43)}, {ESC " ", Char(32)},
        {ESC "\xC3\xA9", Dropped()},  // Alt+é has no PC key
        {ESC "\xC3", NeedMore()},
    });
}

TEST(KeyDecoder, EscapeBeforeAWholeSequenceIsAlt) {
    // An Esc before a whole sequence counts as Alt and outranks a modifier inside it, so ESC ESC
    // [1;5A is 152 and not Ctrl's 141. If the inner sequence never completes, the first Esc
    // becomes a key of its own with 1 byte taken, and the rest is left for the next decode.
    CheckTable({
        {ESC ESC "[A", Scan(152)},
        {ESC ESC "OA", Scan(152)},
        {ESC ESC "[B", Scan(160)},
        {ESC ESC "[1;5A", Scan(152)},  // Alt comes first
        {ESC ESC "Oa", Scan(152)},
        {ESC ESC "[H", Scan(151)},
        {ESC ESC "[6~", Scan(161)},
        {ESC ESC "OP", Scan(104)},
        {ESC ESC "[[A", Scan(104)},
        {ESC ESC "[24~", Scan(140)},
        {ESC ESC "[99~", Dropped()},
        {ESC ESC "[", NeedMore()},
        {ESC ESC "[1;", NeedMore()},
        {ESC ESC "[1;", Char(27), 1, true},
    });
}

TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    // The whole sequence has to go, final byte included, or its tail would be typed as text. The
    // X10 mouse form has no final byte: exactly three bytes follow the M, so with two of them the
    // decoder still waits.
    CheckTable({
        {ESC "[99~", Dropped()},
        {ESC "[1;5X", Dropped()},
        {ESC "[27;5;9~", Dropped()},
        {ESC "[?1;2c", Dropped()},
        {ESC "[24;80R", Dropped()},  // a cursor report is no key
        {ESC "[1 q", Dropped()},
        {ESC "[12:3~", Dropped()},
        {ESC "[[Z", Dropped()},
        {ESC "[<0;12;7M", Dropped()},  // SGR mouse press
        {ESC "[<0;12;7m", Dropped()},  // and release
        {ESC "[M !!", Dropped()},      // X10 mouse
        {ESC "[M !", NeedMore()},
    });
}

// A terminal's answer to the cursor shape question that comes too late for
// the start is dropped whole, never typed as Alt+P and text.
TEST(KeyDecoder, LateStatusAnswersAreNoKeys) {
    // ESC P alone is decided at once as Alt+P. A digit behind it may begin a status answer, so the
    // decoder waits, and when the next byte does not fit, as in ESC P1x, it falls back to Alt+P
    // with 2 bytes taken.
    CheckTable({
        {ESC "P1$r2 q" ESC "\\", Dropped()},
        {ESC "P0$r" ESC "\\", Dropped()},
        {ESC "P1$r2 q", NeedMore()},
        {ESC "P1", NeedMore()},
        {ESC "P1$r2 q", Dropped(), kWhole, true},
        {ESC "P", Scan(25)},       // Alt+Shift+P
        {ESC "P1x", Scan(25), 2},  // and a 1 typed after it
    });
}

TEST(KeyDecoder, CutOffSequences) {
    // A byte that cannot continue the sequence ends it and is not taken. In ESC [1;5 followed by
    // byte 3, the count is 5, so the next decode starts at the Ctrl-C.
    CheckTable({
        {ESC "[1", NeedMore()},
        {ESC "[1;5", NeedMore()},
        {ESC "[15;", NeedMore()},
        {ESC "[[", NeedMore()},
        {ESC "[1;5", Dropped(), kWhole, true},
        {ESC "[15", Dropped(), kWhole, true},
        {ESC "[[", Dropped(), kWhole, true},
        {ESC "O5", Dropped(), kWhole, true},
        {ESC "[<0;12", Dropped(), kWhole, true},
        {ESC "[1;5\x03", Dropped(), 5},  // the break that follows still counts
        {ESC "[1;5" ESC "[A", Dropped(), 5},
        {ESC "[1;5\xC3\xA9", Dropped(), 5},
        {ESC "[[\x01", Dropped(), 3},
    });
}

TEST(KeyDecoder, OverlongSequenceIsCutAtTheLimit) {
    std::string bytes = ESC "[";
    // Digits can go on forever without a final byte, so only a limit ends this. Without one, the
    // decoder would wait for more input endlessly.
    bytes += std::string(200, '1');
    Result got = Decode(bytes);
    ASSERT_EQ(got.Status, DecodeStatus::Dropped);
    EXPECT_GT(got.Consumed, 2u);
    EXPECT_LE(got.Consumed, MaxKeySequence);
    // The same cut with fewer bytes given: the limit decides, not the input.
    EXPECT_EQ(Decode(bytes.substr(0, MaxKeySequence)).Consumed, got.Consumed);
}

TEST(KeyDecoder, EveryProperPrefixOfAKnownSequenceWaits) {
    const char* sequences[] = {
        ESC "[1;5A", ESC "[24;3~",   ESC "[[E",          ESC "O5S",      ESC ESC "[1;5A",
        ESC "[23$",  ESC "[<0;1;1M", "\xF0\x9F\x98\x80", "\xE2\x96\x91",
    };
    for (const char* sequence : sequences) {
        std::string whole = sequence;
        // Starts at 1, where the prefix is a lone Esc or a UTF-8 lead byte. None of the prefixes
        // may be decided early, or the key would come out wrong whenever a slow link splits the
        // sequence.
        for (size_t length = 1; length < whole.size(); ++length) {
            SCOPED_TRACE(Show(whole.substr(0, length)));
            EXPECT_EQ(Decode(whole.substr(0, length)).Status, DecodeStatus::NeedMore);
        }
        Result full = Decode(whole);
        EXPECT_NE(full.Status, DecodeStatus::NeedMore) << Show(whole);
        EXPECT_EQ(full.Consumed, whole.size()) << Show(whole);
    }
}

TEST(KeyDecoder, EmptyInputWaits) {
    KeyPress key;
    // Starts at a value that is not 0, so the check below shows that the decoder sets it itself.
    // Even with the timeout up, no bytes means no key.
    size_t consumed = 99;
    EXPECT_EQ(DecodeKey(nullptr, 0, true, key, consumed), DecodeStatus::NeedMore);
    EXPECT_EQ(consumed, 0u);
}

// Random bytes, biased towards the ones sequences are made of.
std::string RandomBytes(size_t count, uint32_t seed) {
    // Repeated characters weigh more: Esc stands here three times, so sequences begin often.
    static const char kParts[] = "\033\033\033[[O;;12345~^$@ABCDPQRSabcdHFZ<Mm\x7f\x03\r\t";
    std::string bytes;
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        // Wraps around at 32 bits, as unsigned arithmetic may, and the fixed seed gives the same
        // bytes on every run.
        state = state * 1664525u + 1013904223u;
        // Leaves out the low bits, which repeat after short periods in a generator of this kind.
        uint32_t pick = state >> 8;
        // About one byte in three can take any value, which brings in broken UTF-8 and stray
        // controls. The rest come from kParts, without its terminating NUL.
        if (pick % 3 == 0) {
            bytes += static_cast<char>(pick >> 4);
        } else {
            bytes += kParts[(pick >> 4) % (sizeof kParts - 1)];
        }
    }
    return bytes;
}

TEST(KeyDecoder, RandomBytesAlwaysMakeProgress) {
    for (uint32_t seed : {1u, 7u, 12345u}) {
        std::string bytes = RandomBytes(20000, seed);
        size_t pos = 0;
        size_t keys = 0;
        while (pos < bytes.size()) {
            // Twice the limit is enough for any sequence to be decided, and it saves copying the
            // whole rest at each step.
            std::string rest = bytes.substr(pos, 2 * MaxKeySequence);
            size_t left = bytes.size() - pos;
            Result got = Decode(rest);
            if (got.Status == DecodeStatus::NeedMore) {
                // Only when the input runs out inside a possible sequence.
                ASSERT_LT(left, MaxKeySequence) << "at " << pos;
                // The same bytes with the timeout up must give a decision, so no input can leave
                // the caller waiting for good.
                got = Decode(rest, true);
                ASSERT_NE(got.Status, DecodeStatus::NeedMore) << "at " << pos;
            }
            // Keeps the loop going forward; a decision that takes no bytes would repeat forever.
            ASSERT_GE(got.Consumed, 1u) << "at " << pos;
            ASSERT_LE(got.Consumed, rest.size()) << "at " << pos;
            if (got.Status == DecodeStatus::Key) {
                ++keys;
                // Every key has to say something: a flag, a glyph with no character beside it, or
                // exactly one of Char and Scan. A NUL byte passes through its scan code 3.
                EXPECT_TRUE(got.Key.Break || got.Key.Suspend || got.Key.NoGlyph ||
                            (got.Key.Glyph != 0 && got.Key.Char == 0) ||
                            (got.Key.Char == 0) != (got.Key.Scan == 0))
                    << "at " << pos;
            }
            pos += got.Consumed;
        }
        // Guards against a decoder that passes the checks above simply by dropping nearly
        // everything.
        EXPECT_GT(keys, 1000u);
    }
}

TEST(KeyDecoder, MoreBytesNeverChangeADecidedKey) {
    std::string bytes = RandomBytes(4000, 99);
    // Tries each offset, not just those where a key begins, so decoding also starts in the middle
    // of sequences. The bound keeps every window at its full length.
    for (size_t pos = 0; pos + 2 * MaxKeySequence < bytes.size(); ++pos) {
        std::string rest = bytes.substr(pos, 2 * MaxKeySequence);
        Result full = Decode(rest);
        // Grows the input a byte at a time, as a terminal may deliver it. The first length that is
        // decided must agree with the result for the whole window, so keys do not depend on how
        // the bytes were split between reads.
        for (size_t length = 1; length <= rest.size(); ++length) {
            Result part = Decode(rest.substr(0, length));
            if (part.Status == DecodeStatus::NeedMore) {
                continue;
            }
            ASSERT_EQ(part.Status, full.Status) << "at " << pos << " length " << length;
            ASSERT_EQ(part.Consumed, full.Consumed) << "at " << pos << " length " << length;
            ASSERT_EQ(part.Key.Char, full.Key.Char);
            ASSERT_EQ(part.Key.Scan, full.Key.Scan);
            ASSERT_EQ(part.Key.Break, full.Key.Break);
            // Only the shortest decided prefix is compared; the next offset follows.
            break;
        }
    }
}

}  // namespace

namespace {

using tarv::platform::PointerReport;

// Decodes bytes asking for pointer reports.
DecodeStatus DecodeWithPointer(const std::string& bytes, PointerReport& report, size_t& consumed,
                               bool timedOut = false) {
    KeyPress key;
    // The erase byte is spelled out only to reach the last argument. Passing a report there is
    // what turns mouse sequences into Pointer; without it they are Dropped. The key is not handed
    // back.
    return DecodeKey(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), timedOut, key,
                     consumed, 0x7F, &report);
}

TEST(KeyDecoderPointer, SgrReportsGiveButtonCellAndRelease) {
    struct PointerCase {
        std::string Bytes;
        int Button, Column, Row;
        bool Release;
    };
    // Terminals count cells from 1 and the report from 0, so 80;25 becomes column 79 and row 24.
    // The button number comes through unchanged, and a small m at the end means release.
    const PointerCase cases[] = {
        {ESC "[<0;1;1M", 0, 0, 0, false},     {ESC "[<0;40;13m", 0, 39, 12, true},
        {ESC "[<2;80;25M", 2, 79, 24, false}, {ESC "[<35;12;7M", 35, 11, 6, false},
        {ESC "[<64;3;4M", 64, 2, 3, false},   {ESC "[<16;200;100M", 16, 199, 99, false},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(Show(c.Bytes));
        PointerReport report;
        size_t consumed = 0;
        ASSERT_EQ(DecodeWithPointer(c.Bytes + "x", report, consumed), DecodeStatus::Pointer);
        EXPECT_EQ(consumed, c.Bytes.size());
        EXPECT_EQ(report.Button, c.Button);
        EXPECT_EQ(report.Column, c.Column);
        EXPECT_EQ(report.Row, c.Row);
        EXPECT_EQ(report.Release, c.Release);
    }
}

TEST(KeyDecoderPointer, OtherFormsStayKeysOrAreDropped) {
    // A report needs the "<", exactly three numbers and a final M or m. Asking for reports must
    // not disturb ordinary keys, and a report cut short waits like any other sequence.
    const std::pair<std::string, DecodeStatus> cases[] = {
        {ESC "[<0;1M", DecodeStatus::Dropped},        // two numbers
        {ESC "[<0;1;1;1M", DecodeStatus::Dropped},    // four
        {ESC "[<0;1;1~", DecodeStatus::Dropped},      // not M or m
        {ESC "[?0;1;1M", DecodeStatus::Dropped},      // not "<"
        {ESC ESC "[<0;1;1M", DecodeStatus::Dropped},  // no Alt form
        {ESC "[A", DecodeStatus::Key},
        {ESC "[<0;1", DecodeStatus::NeedMore},
    };
    for (const auto& [bytes, status] : cases) {
        SCOPED_TRACE(Show(bytes));
        PointerReport report;
        size_t consumed = 0;
        EXPECT_EQ(DecodeWithPointer(bytes, report, consumed), status);
    }
}

}  // namespace
