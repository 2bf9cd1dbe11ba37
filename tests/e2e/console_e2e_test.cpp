// The text console as a terminal shows it: glyphs, colours, blink, cursor,
// key decoding, the terminal left as found, the size check.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/demo_session.h"
#include "tests/e2e/harness.h"

namespace {

using tarv_e2e::LaunchOptions;
using tarv_e2e::Position;
using tarv_e2e::ReadKeyRow;
using tarv_e2e::Session;
using tarv_e2e::Shape;
using tarv_e2e::StartDemo;
using tarv_e2e::WaitPicture;

// Runs the console demo in a pseudo-terminal and compares what the terminal then holds with what
// the demo should have drawn or read. Tests start their own Session, wait for the first picture or
// state, then send keys, raw bytes or signals and look at cells, rows, the cursor or the exit
// status. The key tests go through the demo's key row, which shows a code and a running count:
// KeysRead takes the count before a send and NextKeyCode waits for it to rise. Columns and rows
// are 1-based.
constexpr int Deadline = 10000;

// PC colour numbers 0..7 as ANSI palette numbers.
constexpr int AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI palette index a PC colour 0..15 should arrive as.
int AnsiIndex(int pc) {
    // Adding 8 picks the bright half of the palette: PC yellow, 14, gives 8 + AnsiOf[6] = 11.
    // There is no range check, so pc must be 0 to 15.
    return pc < 8 ? AnsiOf[pc] : 8 + AnsiOf[pc - 8];
}

// The count of keys read so far, 0 before the first.
int KeysRead(const Session& s) {
    // Before the first key the row reads KEY - COUNT 0; %d fails on the dash, ReadKeyRow gives
    // false and the result falls back to 0.
    int code = 0, count = 0;
    return ReadKeyRow(s, code, count) ? count : 0;
}

// Waits for the key after `before` keys and gives its code; -1 when none came.
int NextKeyCode(Session& s, int before) {
    int code = -1, count = 0;
    // The wait ends on any higher count, not just on before + 1, so a surplus key is reported at
    // once instead of running into the deadline.
    bool shown = s.WaitFor([&] { return ReadKeyRow(s, code, count) && count > before; }, Deadline);
    if (!shown)
        return -1;
    // Exactly one new key gives its code. With before 4 and a count of 6 the result is -1006,
    // which equals no expected code and still shows the count reached.
    return count == before + 1 ? code : -1000 - count;
}

// Every word on the screen and among the lines scrolled off it.
std::vector<std::string> AllWords(const Session& s) {
    std::vector<std::string> words;
    auto add = [&words](const std::string& line) {
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            // stty -a ends some settings with a semicolon, as in "rows 25;", and the word would
            // not compare equal with it left on.
            if (!word.empty() && word.back() == ';')
                word.pop_back();
            words.push_back(word);
        }
    };
    // Output that follows the picture can push lines off the top of the screen, so looking at the
    // visible rows alone could miss part of what stty printed.
    for (const auto& line : s.ScrolledLines())
        add(line);
    for (int row = 1; row <= s.Rows(); ++row)
        add(s.RowText(row));
    return words;
}

// Compares whole words, so echo is found neither in echoe nor in -echo. A substring search would
// take a flag that is off for one that is on.
bool HasWord(const std::vector<std::string>& words, const std::string& word) {
    for (const auto& w : words) {
        if (w == word)
            return true;
    }
    return false;
}

// The cases pin the box by its corners, (1,1) to (40,5), by points on its edges and by the blank
// just outside at (41,1), so a shift by one cell in either direction shows.
TEST(ConsolePicture, GlyphsStandAtTheirCells) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    struct Case {
        int column, row;
        const char* glyph;
    } cases[] = {
        {1, 1, "╔"}, {2, 1, "═"},  {39, 1, "═"}, {40, 1, "╗"}, {1, 2, "║"}, {40, 4, "║"},
        {1, 5, "╚"}, {20, 5, "═"}, {40, 5, "╝"}, {41, 1, " "}, {1, 7, "░"}, {80, 7, "░"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.CellGlyph(c.column, c.row), c.glyph) << c.column << "," << c.row;
    }
    // rfind with start 0 can match at position 0 alone, which makes this a "starts with" test; the
    // rest of the row is left open.
    EXPECT_EQ(s.RowText(3).rfind("║ PICTURE ", 0), 0u) << s.RowText(3);
    // Bytes 1, 127, 0, 255, 7, 27: pictures and blanks, never control codes.
    EXPECT_EQ(s.RowText(8), "☺⌂  •←" + std::string(74, ' '));
    // A control byte of row 8 carried out by the terminal could move the cursor and spill text
    // down here, so the next row has to be wholly blank.
    EXPECT_EQ(s.RowText(9), std::string(80, ' '));
    // Byte 7 sent raw would ring the bell instead of drawing its bullet.
    EXPECT_EQ(s.BellCount(), 0);
}

// Rows 10 and 11 lay the colours out by PC number, number n in column n + 1. A PC number sent
// without translation would swap blue with red and cyan with brown.
TEST(ConsolePicture, ForegroundsAndBackgroundsUseTheAnsiPalette) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (int pc = 0; pc < 16; ++pc) {
        auto colours = s.Colours(1 + pc, 10);
        EXPECT_EQ(s.CellGlyph(1 + pc, 10), "X");
        EXPECT_TRUE(colours.Fg.Indexed) << "foreground " << pc;
        EXPECT_EQ(colours.Fg.Index, AnsiIndex(pc)) << "foreground " << pc;
        EXPECT_TRUE(colours.Bg.Indexed && colours.Bg.Index == 0) << "foreground " << pc;
        // Foregrounds 8 to 15 must come through as bright colours without making the cell blink.
        EXPECT_FALSE(s.Blink(1 + pc, 10));
    }
    // Backgrounds stop at 7 because the top bit of a PC attribute byte is the blink bit here,
    // which leaves three bits for the background.
    for (int pc = 0; pc < 8; ++pc) {
        auto colours = s.Colours(1 + pc, 11);
        EXPECT_TRUE(colours.Bg.Indexed) << "background " << pc;
        EXPECT_EQ(colours.Bg.Index, AnsiOf[pc]) << "background " << pc;
        EXPECT_EQ(colours.Fg.Index, 15) << "background " << pc;
    }
    // The box is white on blue: PC blue is 1, and AnsiOf[1] is 4.
    auto box = s.Colours(1, 1);
    EXPECT_EQ(box.Fg.Index, 15);
    EXPECT_EQ(box.Bg.Index, 4);
}

// Two neighbouring cells share their colours and differ in blinking alone, so the test tells a
// blink bit that is sent as blinking from one that brightens the background.
TEST(ConsolePicture, BlinkBitBlinksTheCell) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    EXPECT_TRUE(s.Blink(1, 12));
    EXPECT_FALSE(s.Blink(2, 12));
    for (int column : {1, 2}) {
        auto colours = s.Colours(column, 12);
        // PC 14 maps to 8 + AnsiOf[6] = 11 and PC red, 4, maps to AnsiOf[4] = 1.
        EXPECT_EQ(colours.Fg.Index, 11) << column;  // yellow is bright brown
        EXPECT_EQ(colours.Bg.Index, 1) << column;   // red
    }
}

// The parameter is the value given to COLORTERM.
class ConsoleTrueColour : public ::testing::TestWithParam<const char*> {};

TEST_P(ConsoleTrueColour, SendsTheVgaPalette) {
    struct Rgb {
        int r, g, b;
    };
    // Indexed by PC colour number, not by ANSI number, so entry 1 is blue. Entry 6 is brown: its
    // green is 85, half of the 170 that a regular dark yellow would have.
    const Rgb vga[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                         {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                         {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                         {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture", {{"COLORTERM", GetParam()}})) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    // A palette index or the default colour fails even if it would look the same, because the
    // point is that the colour was sent as red, green and blue.
    auto same = [](const tarv_e2e::Colour& c, const Rgb& want) {
        return !c.Default && !c.Indexed && c.Red == want.r && c.Green == want.g && c.Blue == want.b;
    };
    // Reads the same two rows as the palette test, so the one difference between the tests is the
    // COLORTERM setting.
    for (int pc = 0; pc < 16; ++pc) {
        auto colours = s.Colours(1 + pc, 10);
        EXPECT_TRUE(same(colours.Fg, vga[pc]))
            << "foreground " << pc << ": " << int(colours.Fg.Red) << "," << int(colours.Fg.Green)
            << "," << int(colours.Fg.Blue);
        EXPECT_TRUE(same(colours.Bg, vga[0])) << "foreground " << pc;
    }
    for (int pc = 0; pc < 8; ++pc) {
        EXPECT_TRUE(same(s.Colours(1 + pc, 11).Bg, vga[pc])) << "background " << pc;
    }
    // Blinking is separate from how colours are sent and must survive the change to direct
    // colours.
    EXPECT_TRUE(s.Blink(1, 12));
}

INSTANTIATE_TEST_SUITE_P(Settings, ConsoleTrueColour, ::testing::Values("truecolor", "24bit"));

// With colours gone, the attributes have to carry what is left: bold for the bright half,
// underline for blue, reverse for black on light grey, and blink as before.
TEST(ConsolePicture, NoColorDrawsInMonochrome) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture", {{"NO_COLOR", "1"}})) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (int pc = 0; pc < 16; ++pc) {
        auto colours = s.Colours(1 + pc, 10);
        // Default means that no colour was set at all; an explicit grey on black would fail.
        EXPECT_TRUE(colours.Fg.Default && colours.Bg.Default) << "foreground " << pc;
        // The bright half, 8 to 15, is bold: column 8 (colour 7) is not, column 9 (colour 8) is.
        EXPECT_EQ(s.Bold(1 + pc, 10), pc >= 8) << "foreground " << pc;
    }
    // Column 2 holds colour 1. Underlining blue is how the PC's monochrome adapter showed that
    // attribute; green in column 3 stays plain.
    EXPECT_TRUE(s.Underline(2, 10));  // blue
    EXPECT_FALSE(s.Underline(3, 10));
    EXPECT_TRUE(s.Reverse(1, 13));  // black on light grey
    EXPECT_FALSE(s.Reverse(2, 13));
    EXPECT_FALSE(s.Bold(2, 13) || s.Underline(2, 13));
    // Reverse has to be the terminal's attribute, with the background still the default, not a
    // grey background colour.
    EXPECT_TRUE(s.Colours(1, 13).Bg.Default);
    EXPECT_TRUE(s.Blink(1, 12));
    // Monochrome affects colours alone; the line-drawing glyphs stay.
    EXPECT_EQ(s.CellGlyph(1, 1), "╔");
}

// Takes the idle counter once and then waits for a larger value while sending nothing, so the rise
// can come only from work done during the wait for a key.
TEST(ConsoleKeys, IdleHookRunsWhileAKeyIsAwaited) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    long first = 0, later = 0;
    ASSERT_TRUE(s.WaitFor(
        [&] { return std::sscanf(s.RowText(23).c_str(), "IDLE %ld", &first) == 1; }, Deadline))
        << s.ScreenText();
    EXPECT_TRUE(s.WaitFor(
        [&] {
            // later is read afresh at each poll; first stays fixed from the wait above, so one
            // further idle run is enough.
            return std::sscanf(s.RowText(23).c_str(), "IDLE %ld", &later) == 1 && later > first;
        },
        Deadline))
        << s.ScreenText();
    // Running the idle hook must not be counted as reading a key.
    EXPECT_EQ(KeysRead(s), 0);
}

// One key as libvterm's keyboard sends it.
struct VtermKeyCase {
    // Printed when the case fails, as the loop gives no other hint of which key was sent.
    const char* name;
    // Zero works as the mark for a character because it is VTERM_KEY_NONE, which no case needs to
    // send.
    int key;       // a VTermKey, or 0 for a character
    uint32_t ch;   // the character when key is 0
    int mods;      // VTermModifier bits
    int expected;  // the code FetchKey gives
};

TEST(ConsoleKeys, KeysAsAnXtermSendsThem) {
    // Keys and characters share one range of codes: a gives 97 and Up gives 200. F1 to F10 run
    // from 187 to 196, while F11 and F12 stand apart at 139 and 140. The last ten entries also
    // decide the history row checked at the end, so adding a case there changes that row.
    const VtermKeyCase cases[] = {
        {"Up", VTERM_KEY_UP, 0, 0, 200},
        {"Down", VTERM_KEY_DOWN, 0, 0, 208},
        {"Right", VTERM_KEY_RIGHT, 0, 0, 205},
        {"Left", VTERM_KEY_LEFT, 0, 0, 203},
        {"Home", VTERM_KEY_HOME, 0, 0, 199},
        {"End", VTERM_KEY_END, 0, 0, 207},
        {"Ins", VTERM_KEY_INS, 0, 0, 210},
        {"Del", VTERM_KEY_DEL, 0, 0, 211},
        {"PgUp", VTERM_KEY_PAGEUP, 0, 0, 201},
        {"PgDn", VTERM_KEY_PAGEDOWN, 0, 0, 209},
        {"F1", VTERM_KEY_FUNCTION(1), 0, 0, 187},
        {"F2", VTERM_KEY_FUNCTION(2), 0, 0, 188},
        {"F3", VTERM_KEY_FUNCTION(3), 0, 0, 189},
        {"F4", VTERM_KEY_FUNCTION(4), 0, 0, 190},
        {"F5", VTERM_KEY_FUNCTION(5), 0, 0, 191},
        {"F6", VTERM_KEY_FUNCTION(6), 0, 0, 192},
        {"F7", VTERM_KEY_FUNCTION(7), 0, 0, 193},
        {"F8", VTERM_KEY_FUNCTION(8), 0, 0, 194},
        {"F9", VTERM_KEY_FUNCTION(9), 0, 0, 195},
        {"F10", VTERM_KEY_FUNCTION(10), 0, 0, 196},
        {"F11", VTERM_KEY_FUNCTION(11), 0, 0, 139},
        {"F12", VTERM_KEY_FUNCTION(12), 0, 0, 140},
        {"Shift+F1", VTERM_KEY_FUNCTION(1), 0, VTERM_MOD_SHIFT, 212},
        {"Shift+F3", VTERM_KEY_FUNCTION(3), 0, VTERM_MOD_SHIFT, 214},
        {"Ctrl+F1", VTERM_KEY_FUNCTION(1), 0, VTERM_MOD_CTRL, 222},
        {"Alt+F1", VTERM_KEY_FUNCTION(1), 0, VTERM_MOD_ALT, 232},
        {"Ctrl+F10", VTERM_KEY_FUNCTION(10), 0, VTERM_MOD_CTRL, 231},
        {"Shift+F11", VTERM_KEY_FUNCTION(11), 0, VTERM_MOD_SHIFT, 141},
        {"Alt+F12", VTERM_KEY_FUNCTION(12), 0, VTERM_MOD_ALT, 146},
        {"Ctrl+Home", VTERM_KEY_HOME, 0, VTERM_MOD_CTRL, 247},
        {"Ctrl+End", VTERM_KEY_END, 0, VTERM_MOD_CTRL, 245},
        {"Ctrl+PgUp", VTERM_KEY_PAGEUP, 0, VTERM_MOD_CTRL, 138},
        {"Ctrl+PgDn", VTERM_KEY_PAGEDOWN, 0, VTERM_MOD_CTRL, 246},
        {"Ctrl+Left", VTERM_KEY_LEFT, 0, VTERM_MOD_CTRL, 243},
        {"Ctrl+Right", VTERM_KEY_RIGHT, 0, VTERM_MOD_CTRL, 244},
        {"Shift+Tab", VTERM_KEY_TAB, 0, VTERM_MOD_SHIFT, 143},
        {"Tab", VTERM_KEY_TAB, 0, 0, 9},
        {"Backspace", VTERM_KEY_BACKSPACE, 0, 0, 8},
        {"Enter", VTERM_KEY_ENTER, 0, 0, 13},
        {"Esc", VTERM_KEY_ESCAPE, 0, 0, 27},
        {"Alt+D", 0, 'd', VTERM_MOD_ALT, 160},
        {"Alt+Q", 0, 'q', VTERM_MOD_ALT, 144},
        {"Alt+M", 0, 'm', VTERM_MOD_ALT, 178},
        {"Alt+1", 0, '1', VTERM_MOD_ALT, 248},
        {"Alt+0", 0, '0', VTERM_MOD_ALT, 135},
        {"Alt+=", 0, '=', VTERM_MOD_ALT, 137},
        {"a", 0, 'a', 0, 97},
        {"A", 0, 'A', 0, 65},
        {"tilde", 0, '~', 0, 126},
        {"blank", 0, ' ', 0, 32},
    };
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (const auto& c : cases) {
        // Taken anew for each case, so a key that gave nothing or too much fails its own case and
        // the next one starts from the true count.
        int before = KeysRead(s);
        if (c.key != 0) {
            s.SendKey(static_cast<VTermKey>(c.key), static_cast<VTermModifier>(c.mods));
        } else {
            s.SendChar(c.ch, static_cast<VTermModifier>(c.mods));
        }
        // Waiting here before the next send keeps two keys from arriving together, where an Esc
        // could be read as the start of the following sequence.
        EXPECT_EQ(NextKeyCode(s, before), c.expected) << c.name << s.ScreenText();
    }
    // The history row holds the codes of the last ten keys, oldest first.
    std::string history = "LAST";
    const int total = static_cast<int>(std::size(cases));
    // Starts ten from the end, so the table needs at least ten entries. With the present ones the
    // row is "LAST 160 144 178 248 135 137 97 65 126 32", from Alt+D to the blank.
    for (int i = total - 10; i < total; ++i)
        history += " " + std::to_string(cases[i].expected);
    // RowText gives the full 80 columns, so the 41 characters of the history are filled up with 39
    // blanks.
    EXPECT_EQ(s.RowText(21), history + std::string(80 - history.size(), ' '));
}

// Raw bytes of other terminals.
struct RawKeyCase {
    const char* name;
    // Ends at the first zero byte, so a sequence with a NUL in it cannot be written here. A \x
    // escape also takes in every hex digit after it, so a byte such as 'a' straight after \x1b
    // would need a split literal.
    const char* bytes;
    int expected;
};

// Several spellings must end in one code: Home comes as ESC O H, ESC [ 7 ~ and ESC [ 1 ~, each
// giving 199. Shift+Up in the rxvt form gives the plain Up code, 200.
TEST(ConsoleKeys, SequencesOfOtherTerminals) {
    const RawKeyCase cases[] = {
        {"SS3 Up", "\x1bOA", 200},          {"SS3 Home", "\x1bOH", 199},
        {"SS3 End", "\x1bOF", 207},         {"rxvt F1", "\x1b[11~", 187},
        {"rxvt F4", "\x1b[14~", 190},       {"rxvt Home", "\x1b[7~", 199},
        {"rxvt End", "\x1b[8~", 207},       {"rxvt Ctrl+Home", "\x1b[7^", 247},
        {"rxvt Ctrl+End", "\x1b[8^", 245},  {"rxvt Ctrl+PgUp", "\x1b[5^", 138},
        {"rxvt Ctrl+PgDn", "\x1b[6^", 246}, {"rxvt Ctrl+Left", "\x1bOd", 243},
        {"rxvt Ctrl+Right", "\x1bOc", 244}, {"rxvt Shift+Up", "\x1b[a", 200},
        {"rxvt Shift+F3", "\x1b[25~", 214}, {"rxvt Shift+F11", "\x1b[23$", 141},
        {"rxvt Ctrl+F1", "\x1b[11^", 222},  {"Linux F1", "\x1b[[A", 187},
        {"Linux F5", "\x1b[[E", 191},       {"Linux Home", "\x1b[1~", 199},
        {"Linux End", "\x1b[4~", 207},      {"ESC Tab", "\x1b\t", 143},
        {"Backspace 8", "\x08", 8},         {"Alt+x upper", "\x1bX", 173},
    };
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (const auto& c : cases) {
        int before = KeysRead(s);
        // The whole sequence goes out in one send, so it is not split at the Esc by a pause of the
        // test's own.
        s.Send(c.bytes);
        EXPECT_EQ(NextKeyCode(s, before), c.expected) << c.name << s.ScreenText();
    }
}

// A dropped key changes nothing on the screen that could be waited for, so a z follows it and has
// to be the next key counted.
TEST(ConsoleKeys, DroppedKeysGiveNothing) {
    const char* dropped[] = {
        "\x1bOa",     // rxvt Ctrl+Up
        "\x1b[1;5A",  // Ctrl+Up
        "\x1b[1;5B",  // Ctrl+Down
        "\x1b[1;3A",  // Alt+Up
        "\x1b\x7f",   // Alt+Backspace
        "\x1b\r",     // Alt+Enter
        "\x1b[E",     // keypad centre
        "\x1b[99~",   // unknown
        "\x1b[3;5~",  // Ctrl+Del
        "\x1b[1;3H",  // Alt+Home
        "\x1b[3;3~",  // Alt+Del
    };
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (const char* bytes : dropped) {
        int before = KeysRead(s);
        // Sent as one string: a sequence that is not recognised to its end would swallow the z or
        // leave some of its own bytes to be read as keys.
        s.Send(std::string(bytes) + "z");
        // A leftover byte read as a key would give its own code or, with the count two higher, a
        // value below -1000. Printing from bytes + 1 leaves the Esc out of the message.
        EXPECT_EQ(NextKeyCode(s, before), 'z') << "after " << bytes + 1 << s.ScreenText();
    }
}

// Typed characters beyond ASCII come as code 0, which no command takes,
// never as the key their code page byte would be: é (130) is no pointer
// move, à (133) no left button.
TEST(ConsoleKeys, TypedLettersBeyondAsciiAreNoKeyCodes) {
    const char* typed[] = {
        "\xC2\xA3",      // pound sign (156)
        "\xC3\xB1",      // n tilde (164)
        "\xC3\xA9",      // e acute (130, the pointer's left move)
        "\xC3\xA0",      // a grave (133, the left button)
        "\xE2\x96\x91",  // light shade (176)
        "\xE2\x82\xAC",  // euro sign: no glyph at all
    };
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    for (const char* bytes : typed) {
        int before = KeysRead(s);
        s.Send(bytes);
        // One character is one key whatever its length in bytes: the light shade has three and
        // must still raise the count by exactly one.
        EXPECT_EQ(NextKeyCode(s, before), 0) << "after " << bytes + 1 << s.ScreenText();
        // The z then shows that no byte of the character was left behind to join or precede the
        // next key.
        before = KeysRead(s);
        s.Send("z");
        EXPECT_EQ(NextKeyCode(s, before), 'z') << "after " << bytes + 1 << s.ScreenText();
    }
}

// Every byte value (but Ctrl-C and the demo's q), invalid UTF-8 and cut-off
// sequences, then three known keys: whatever the garbage decodes to, and
// whether the escape time passes before the keys arrive or not, the keys
// come through and the program goes on.
TEST(ConsoleKeys, AnyBytesAreDecodedOrDroppedAndKeysStillCome) {
    std::string garbage;
    // The counter is an int because a byte-sized one would wrap from 255 to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        // Byte 3 would end the demo with code 255 and q would end it with 0, before the keys that
        // follow are read.
        if (b != 3 && b != 'q')
            garbage += static_cast<char>(b);
    }
    // Holds an overlong NUL, a surrogate, a cut three-byte character, an unknown sequence, a
    // pointer report without its end, and escape sequences broken off at different points. The
    // last one stays open, so the first known key arrives while it is still undecided.
    garbage += "\xC0\x80\xED\xA0\x80\xE2\x96\x1b[99~\x1b[<0;12\x1bO\x1b[[\xC3\x1b[1;5";
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    s.Send(garbage);
    // Up, Down and z, which the history row shows as 200, 208 and 122.
    s.Send("\x1b[A\x1b[Bz");
    const std::string tail = " 200 208 122";
    EXPECT_TRUE(s.WaitFor(
        [&] {
            // How many keys the garbage yields is left open, so the check looks at the end of the
            // history row and not at the count.
            std::string history = s.RowText(21);
            size_t end = history.find_last_not_of(' ');
            // The size test comes first because end + 1 - tail.size() is unsigned: a row shorter
            // than the 12 characters of tail would wrap to a huge position.
            return end != std::string::npos && end + 1 >= tail.size() &&
                   history.compare(end + 1 - tail.size(), tail.size(), tail) == 0;
        },
        Deadline))
        << s.ScreenText();
    s.SendChar('q');
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
}

// xterm's pointer reports (SGR form): b ; column ; row, 1-based, M down, m up.
std::string PointerReport(int button, int column, int row, bool up = false) {
    // PointerReport(0, 10, 10) gives ESC [ < 0 ; 10 ; 10 M and, with up set, the same ending in m.
    // In the button number 0, 1 and 2 are left, middle and right, 32 added means motion, so 35 is
    // motion with no button held, and 64 is the wheel.
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
           std::to_string(row) + (up ? "m" : "M");
}

// The counts given to NextKeyCode are fixed, 0 to 4, so each step relies on the earlier ones
// having added exactly one key. A release that counted as well would show up here as a surplus.
TEST(ConsoleKeys, PointerWithTarvMouseGivesButtonAndMotionCodes) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture", {{"TARV_MOUSE", "1"}})) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    // A click: press and release in one go still counts once.
    s.Send(PointerReport(0, 10, 10) + PointerReport(0, 10, 10, true));
    EXPECT_EQ(NextKeyCode(s, 0), 133) << s.ScreenText();
    // The right button, 2 in the report, gives 132 where the left one gave 133.
    s.Send(PointerReport(2, 10, 10) + PointerReport(2, 10, 10, true));
    EXPECT_EQ(NextKeyCode(s, 1), 132) << s.ScreenText();
    // Motion counts from where the pointer stood: two rows up is "up".
    s.Send(PointerReport(35, 10, 8));
    EXPECT_EQ(NextKeyCode(s, 2), 128) << s.ScreenText();
    // Column 10 to 7 in the same row is a move to the left. The start is the place of the last
    // report, not that of the click.
    s.Send(PointerReport(35, 7, 8));
    EXPECT_EQ(NextKeyCode(s, 3), 130) << s.ScreenText();
    // A wheel turn and the middle button give nothing; keys still come.
    s.Send(PointerReport(64, 7, 8) + PointerReport(1, 7, 8) + PointerReport(1, 7, 8, true) + "k");
    EXPECT_EQ(NextKeyCode(s, 4), 'k') << s.ScreenText();
    s.SendChar('q');
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
}

TEST(ConsoleKeys, PointerReportsWithoutTarvMouseAreDropped) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    // A click and a motion go ahead of the k in one send; the k has to be key number one, so none
    // of the reports may count or leave bytes behind.
    s.Send(PointerReport(0, 10, 10) + PointerReport(0, 10, 10, true) + PointerReport(35, 10, 2) +
           "k");
    EXPECT_EQ(NextKeyCode(s, 0), 'k') << s.ScreenText();
}

TEST(ConsoleKeys, CtrlCEndsWithCode255) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    // Reaches the demo as byte 3. The count stays 0 afterwards, so it ends the program without
    // passing as a key.
    s.SendChar('c', VTERM_MOD_CTRL);
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 255) << tarv_e2e::Describe(status);
    EXPECT_TRUE(s.ContainsText("^C")) << s.ScreenText();
    EXPECT_EQ(KeysRead(s), 0);
}

// Takes the signal's way in instead of the keyboard's. The exit must be a normal one with code
// 255, as a process killed by SIGINT would not count as exited and would not have shown ^C.
TEST(ConsoleKeys, InterruptSignalActsAsCtrlBreak) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    s.Kill(SIGINT);
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 255) << tarv_e2e::Describe(status);
    EXPECT_TRUE(s.ContainsText("^C")) << s.ScreenText();
}

TEST(ConsoleKeys, QEndsNormally) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "picture")) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    s.SendChar('q');
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
    EXPECT_FALSE(s.ContainsText("^C"));
}

// Runs the demo from a shell that then reports the terminal settings.
void RunThenStty(Session& s, const char* prelude) {
    LaunchOptions options;
    // The argument after the script becomes $0, so the demo's path needs no quoting inside the
    // script. Semicolons, not &&, let stty and the marker run however the demo ended.
    options.Argv = {"/bin/sh", "-c",
                    std::string(prelude) + "\"$0\" picture; stty -a; echo AFTER-END",
                    CONSOLE_DEMO_BINARY};
    // A failed ASSERT leaves just this helper, not the test that called it, which is why callers
    // look at HasFatalFailure before they go on.
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
}

// Checks the shell found the terminal as a fresh pty has it.
void ExpectTerminalAsFound(Session& s) {
    auto status = s.WaitExit(Deadline);
    // This is the shell's status, set by the closing echo. It is 0 whatever the demo returned, so
    // it says nothing about the demo's own exit code.
    ASSERT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status) << s.ScreenText();
    auto words = AllWords(s);
    // stty writes a flag that is off with a leading dash. Both the plain word and the missing
    // dashed one are checked, so output without the flag fails too.
    for (const char* flag : {"icanon", "echo", "isig", "icrnl", "opost", "onlcr", "iexten"}) {
        EXPECT_TRUE(HasWord(words, flag)) << flag << s.ScreenText();
        EXPECT_FALSE(HasWord(words, std::string("-") + flag)) << flag << s.ScreenText();
    }
    Position after;
    ASSERT_TRUE(s.FindText("AFTER-END", after)) << s.ScreenText();
    // The marker AFTER-END has 9 characters. It is printed after the demo has gone, so a colour or
    // attribute left switched on would show in these cells.
    for (int column = after.Column; column < after.Column + 9; ++column) {
        auto colours = s.Colours(column, after.Row);
        EXPECT_TRUE(colours.Fg.Default && colours.Bg.Default) << column;
        EXPECT_FALSE(s.Blink(column, after.Row) || s.Bold(column, after.Row) ||
                     s.Reverse(column, after.Row) || s.Underline(column, after.Row))
            << column;
    }
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(s.CursorShape(), Shape::Block);  // the terminal's default shape
}

TEST(ConsoleTerminal, LeftAsFoundAfterNormalEnd) {
    Session s;
    RunThenStty(s, "");
    if (HasFatalFailure())
        return;
    s.SendChar('q');
    ExpectTerminalAsFound(s);
}

// The parameter is the signal number sent to end the demo.
class ConsoleTerminalSignal : public ::testing::TestWithParam<int> {};

TEST_P(ConsoleTerminalSignal, LeftAsFoundAfterSignal) {
    Session s;
    // The shell ignores the signal by a trap; the demo gets the default.
    RunThenStty(s, "trap : TERM HUP QUIT; ");
    if (HasFatalFailure())
        return;
    s.Kill(GetParam(), true);
    ExpectTerminalAsFound(s);
}

INSTANTIATE_TEST_SUITE_P(Signals, ConsoleTerminalSignal, ::testing::Values(SIGTERM, SIGHUP));

// The parameter is columns first, then rows, the order in which the sizes are given below.
class ConsoleTooSmall : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ConsoleTooSmall, EndsWithOneLineAndCode2) {
    const auto [columns, rows] = GetParam();
    Session s;
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, "picture"};
    options.Rows = rows;
    options.Columns = columns;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    // Waits for the exit straight away and not for the picture, as the demo must give up without
    // drawing one.
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 2) << tarv_e2e::Describe(status);
    // The demo asks once for a larger terminal; this session does not grant it, so the size stays
    // too small.
    EXPECT_EQ(s.ResizeRequests(), 1);
    auto lines = s.TextLines();
    ASSERT_EQ(lines.size(), 1u) << s.ScreenText();
    // The one line has to name the size needed, 80 by 24, and the size found.
    for (int number : {80, 24, columns, rows}) {
        EXPECT_NE(lines[0].find(std::to_string(number)), std::string::npos)
            << number << ": " << lines[0];
    }
    EXPECT_FALSE(s.ContainsText("╔"));
}

// One size is short both ways; the others miss by exactly one, a single row (23) or a single
// column (79), with the other measure ample.
INSTANTIATE_TEST_SUITE_P(Sizes, ConsoleTooSmall,
                         ::testing::Values(std::pair{70, 20}, std::pair{100, 23},
                                           std::pair{79, 40}));

TEST(ConsoleTerminal, TerminalThatGrowsOnRequestIsUsed) {
    Session s;
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, "picture"};
    options.Rows = 20;
    options.Columns = 70;
    // The one setting that differs from the too-small case with the same 70 by 20: here the
    // request is granted and the demo goes on.
    options.HonourResizeRequest = true;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    // The terminal ends up with 25 rows, one more than the 24 that the refusal names as needed.
    EXPECT_EQ(s.Rows(), 25);
    EXPECT_EQ(s.Columns(), 80);
    EXPECT_EQ(s.CellGlyph(40, 1), "╗");
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Deadline).Code, 0);
}

// Starts cursor mode and waits for its first state.
class ConsoleCursor : public ::testing::TestWithParam<bool> {};

TEST_P(ConsoleCursor, ShapesFollowTheCalls) {
    Session s;
    std::vector<std::pair<std::string, std::string>> env;
    // The cursor must behave alike with and without colours, so the same steps run in both
    // settings.
    if (GetParam())
        env.emplace_back("NO_COLOR", "1");
    ASSERT_TRUE(StartDemo(s, "cursor", env)) << s.Error();
    // The steps build on each other: the place reached by p is expected to hold through the later
    // i and h, so reordering them changes the expected positions.
    struct Step {
        char key;  // 0: no key, the state at start
        const char* mode;
        bool visible;
        Shape shape;
        Position at;
    } steps[] = {
        {0, "MODE NORMAL", true, Shape::Underline, {10, 5}},
        {'i', "MODE INSERT", true, Shape::Block, {10, 5}},
        {'n', "MODE NORMAL", true, Shape::Underline, {10, 5}},
        {'p', "MODE MOVED", true, Shape::Underline, {40, 13}},
        {'i', "MODE INSERT", true, Shape::Block, {40, 13}},
        {'h', "MODE HIDDEN", false, Shape::Block, {40, 13}},
    };
    for (const auto& step : steps) {
        if (step.key != 0)
            s.SendChar(static_cast<uint32_t>(step.key));
        // Text and cursor state may reach the terminal in separate pieces, so they are polled
        // together as one condition instead of being read once after the text appears.
        bool reached = s.WaitFor(
            [&] {
                Position at = s.CursorPos();
                // A hidden cursor is not moved: only a shown one has a place.
                return s.RowText(1).rfind(step.mode, 0) == 0 && s.CursorVisible() == step.visible &&
                       (!step.visible || (at.Column == step.at.Column && at.Row == step.at.Row &&
                                          s.CursorShape() == step.shape));
            },
            Deadline);
        EXPECT_TRUE(reached) << step.mode << " shape " << static_cast<int>(s.CursorShape())
                             << s.ScreenText();
        if (step.visible) {
            EXPECT_TRUE(s.CursorBlink()) << step.mode;
        }
    }
    s.SendChar('q');
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
    // The last step leaves the cursor hidden on purpose, so this shows that the way out restores
    // it.
    EXPECT_TRUE(s.CursorVisible()) << "a hidden cursor is shown again on the way out";
    EXPECT_EQ(s.CursorShape(), Shape::Block);
}

// The naming function gives the instances readable names; without it they would be numbered 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Colour, ConsoleCursor, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NoColor" : "Colour"; });

TEST(ConsoleField, InsSwitchesTheCursorBetweenUnderlineAndBlock) {
    Session s;
    ASSERT_TRUE(StartDemo(s, "field")) << s.Error();
    Position field;
    // The text can appear before the cursor is switched on, so both are awaited together.
    ASSERT_TRUE(
        s.WaitFor([&] { return s.FindText("Name? abc", field) && s.CursorVisible(); }, Deadline))
        << s.ScreenText();
    ASSERT_EQ(field.Row, 16);
    // "Name? " takes 6 cells. The positions that follow count from here: start + 3 is the cell
    // after abc.
    const int start = field.Column + 6;  // the field's first cell
    auto cursorIs = [&](int column, Shape shape) {
        return s.WaitFor(
            [&] {
                Position at = s.CursorPos();
                return s.CursorVisible() && s.CursorShape() == shape && at.Column == column &&
                       at.Row == 16;
            },
            Deadline);
    };
    EXPECT_TRUE(cursorIs(start + 3, Shape::Underline)) << "overwrite at start" << s.ScreenText();
    // Ins switches the mode without moving the cursor, so the column stays at start + 3 and the
    // shape alone changes.
    s.SendKey(VTERM_KEY_INS);
    EXPECT_TRUE(cursorIs(start + 3, Shape::Block)) << "insert" << s.ScreenText();
    s.SendKey(VTERM_KEY_HOME);
    EXPECT_TRUE(cursorIs(start, Shape::Block)) << s.ScreenText();
    // Inserting at the start pushes abc to the right, and the cursor ends at start + 1, on the a.
    s.SendChar('Z');
    EXPECT_TRUE(s.WaitForText(16, "Name? Zabc", Deadline)) << s.ScreenText();
    s.SendKey(VTERM_KEY_INS);
    EXPECT_TRUE(cursorIs(start + 1, Shape::Underline)) << "overwrite again" << s.ScreenText();
    // Overwriting puts the Y in place of the a, so Zabc becomes ZYbc and keeps its length.
    s.SendChar('Y');
    EXPECT_TRUE(s.WaitForText(16, "Name? ZYbc", Deadline)) << s.ScreenText();
    s.SendKey(VTERM_KEY_ENTER);
    EXPECT_TRUE(s.WaitForText(20, "RESULT [ZYbc]", Deadline)) << s.ScreenText();
    EXPECT_TRUE(s.WaitFor([&] { return !s.CursorVisible(); }, Deadline))
        << "the caller's hidden cursor comes back hidden";
    // The first Enter closed the field; the demo waits for this second one before it ends.
    s.SendKey(VTERM_KEY_ENTER);
    auto status = s.WaitExit(Deadline);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
}

}  // namespace
