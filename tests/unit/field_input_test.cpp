// Field input: the editor's keys for every kind, the prompt layout, the
// yes/no and upper-case requests, and number entry with its messages.
#include "console/field_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/layout_prompt.h"
#include "console/screen.h"
#include "console/window.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using namespace tarv::console::testing;
namespace fake = tarv::fake;

// Both ends are included and columns count from 1, so element i holds column from + i. A call for
// 1 to 80 gives 80 entries, with column 12 at index 11.
std::vector<uint8_t> RowAttrs(int row, int from, int to) {
    std::vector<uint8_t> attrs;
    for (int column = from; column <= to; ++column)
        attrs.push_back(CellAt(column, row).Attr);
    return attrs;
}

// What each key wait saw: the cursor, one watched row, and the number the
// caller's variable held.
struct Seen {
    // Taken before the awaited key is handled, so it shows the effect of the earlier keys only.
    CursorState cursor;
    // Holds the whole row, so screen column c is at index c - 1.
    std::string row;
    // Indexed like the row text: the attribute of column c is at c - 1.
    std::vector<uint8_t> attrs;
    // Reads 0 when no variable is watched, so a 0 here means something only after watchedValue is
    // set.
    int16_t value;
};
// One entry per key wait, oldest first, even when the keys were queued beforehand. The front is
// therefore the field as it opened and the back is the state just before the ending key took
// effect. Tests that make several requests clear it between them to keep the indexes meaningful.
std::vector<Seen> seen;
// Row 17 lies just below the row 16 field that most number tests use, which is where its error
// message appears.
int watchedRow = 17;
// Points at a local variable of the running test, so SetUp sets it back to null before the next
// test can read through it.
const int16_t* watchedValue = nullptr;

// The key that ended the latest request, as its outcome said.
uint8_t LastKey = 0;

// Installed as the idle hook, it runs while a request is blocked waiting for a key. That is how a
// test sees messages and cursor shapes that are gone again by the time the request returns.
void Watch() {
    seen.push_back(Seen{Cursor(), RowText(watchedRow), RowAttrs(watchedRow, 1, 80),
                        watchedValue ? *watchedValue : int16_t{0}});
}

// Scripted keys: characters as they are, negative numbers as extended keys.
constexpr int Right = -77, Left = -75, Home = -71, End = -79, Ins = -82, Del = -83, AltD = -32,
              F1 = -59;
// These share the plain number range with typed characters, so a script gives them as integers,
// apart from its text pieces.
constexpr int Enter = 13, Esc = 27, Backspace = 8, Tab = 9;
constexpr int PointerUp = 128, PointerDown = 129, PointerLeft = 130, PointerRight = 131,
              RightButton = 132, LeftButton = 133;

// Typed letters beyond ASCII: their code page byte + GlyphBase, or one the
// code page lacks.
constexpr int GlyphBase = 1000, NoGlyph = 2000;
// The offset keeps a typed glyph apart from a pointer key or button with the same number: G(130)
// is 1130 and types byte 130, while a plain 130 is PointerLeft.
constexpr int G(int ch) {
    return GlyphBase + ch;
}

// The cast matters where char is signed: a byte above 127 would otherwise become a negative
// number, which Push takes for an extended key.
void Add(std::vector<int>& keys, const char* text) {
    while (*text)
        keys.push_back(static_cast<uint8_t>(*text++));
}
void Add(std::vector<int>& keys, int key) {
    keys.push_back(key);
}

// Builds one key script from a mix of strings and key numbers. The overload of Add is picked by
// each argument's type, and the comma fold runs from left to right, so K(Home, "ab", Enter) gives
// -71, 97, 98, 13.
template <class... Parts>
std::vector<int> K(Parts... parts) {
    std::vector<int> keys;
    (Add(keys, parts), ...);
    return keys;
}

// Queues a whole script before the request is made, since the request does not return until it has
// read its ending key. The ranges are tested from the most special down, so their order counts.
void Push(const std::vector<int>& keys) {
    for (int k : keys) {
        if (k < 0) {
            // The sign only marks the key as extended; Right, -77, is queued as code 77.
            fake::PushExtended(static_cast<uint8_t>(-k));
        } else if (k == NoGlyph) {
            // Must be tested before the glyph range: 2000 is also above GlyphBase and would be
            // queued there as 1000 cut to a byte, which is 232.
            fake::PushNoGlyph();
        } else if (k >= GlyphBase) {
            fake::PushGlyph(static_cast<uint8_t>(k - GlyphBase));
        } else {
            fake::PushChar(static_cast<uint8_t>(k));
        }
    }
}

// Counts the tones logged since the last fake::Reset and does not clear them, so a second count in
// the same test includes the first. It also fails the test if a tone is not the 500 Hz, 50 ms
// beep.
int Beeps() {
    int n = 0;
    for (auto [hz, ms] : fake::Tones()) {
        EXPECT_EQ(hz, 500);
        EXPECT_EQ(ms, 50);
        ++n;
    }
    return n;
}

// Stands for the cursor of the code that calls a request. It lies away from the fields under test,
// so a cursor that was not put back shows at once.
const CursorState Caller{3, 4, 6, 7};
const CursorState Normal{0, 0, 6, 7};  // shape only
const CursorState InsertShape{0, 0, 4, 7};

// Gives each test a patterned screen, a known cursor, default colours and a recorder on the idle
// hook. The script of a test must be used up exactly, which TearDown checks.
class FieldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        monochrome = false;
        StartWindows();
        style = DefaultPromptStyle();
        LastKey = 0;
        // Neighbouring cells differ in both character and attribute, so a row that is restored
        // shifted or in the wrong colours does not compare equal.
        for (int i = 0; i < GridCells; ++i) {
            screenGrid[i] = Cell{static_cast<uint8_t>('a' + i % 26), static_cast<uint8_t>(i % 127)};
        }
        PlaceCursor(Caller.column, Caller.row);
        SetCursorShape(Caller.start, Caller.end);
        seen.clear();
        watchedRow = 17;
        watchedValue = nullptr;
        // Comes after the seen list and the watched row and value are reset, so the first recorded
        // wait belongs to the test.
        SetIdleHook(Watch);
    }
    void TearDown() override {
        SetIdleHook(nullptr);
        // A key left over means that the request ended earlier than the script assumed, even if
        // its result happened to be right.
        EXPECT_EQ(fake::KeysLeft(), 0);
    }

    // The style with other field colours.
    PromptStyle Look(Colour fg, Colour bg) const {
        // Starts from the fixture's style, so a PadChar or Box that the test set beforehand
        // carries over; one set afterwards does not reach the copy.
        PromptStyle look = style;
        look.FieldFg = fg;
        look.FieldBg = bg;
        return look;
    }

    // Set to the defaults before each test, so tests may change it freely.
    PromptStyle style;
};

TEST_F(FieldTest, DefaultSettings) {
    // Filled with values that differ from the expected ones, so a compared field that the
    // assignment missed would show.
    PromptStyle FieldSettings{1,         LightBlue, LightBlue, LightBlue, LightBlue,
                              LightBlue, LightBlue, LightBlue, LightBlue, 9};
    // The names are bound by reference to the members of FieldSettings, so after each later
    // assignment they read the new values.
    [[maybe_unused]] auto& [PadChar, FieldFg, FieldBg, PromptFg, PromptBg, BoxFg, BoxBg, MessageFg,
                            MessageBg, Box] = FieldSettings;
    FieldSettings = DefaultPromptStyle();
    EXPECT_EQ(std::vector<int>({PadChar, FieldFg, FieldBg, PromptFg, PromptBg, BoxFg, BoxBg,
                                MessageFg, MessageBg}),
              std::vector<int>({250, 0, 7, 15, 0, 15, 0, 12, 0}));
    EXPECT_EQ(FieldSettings.PromptFg, 15);
    // In monochrome the message foreground changes from 12 to 15, while its background stays 0.
    monochrome = true;
    FieldSettings = DefaultPromptStyle();
    EXPECT_EQ(MessageFg, 15);
    EXPECT_EQ(MessageBg, 0);
}

// One editing run. The field covers columns 10 to 14, or only column 10 for yes/no. In the case
// named "overwrite at last repeats", seven letters go into five cells: e, f and g each land on
// column 14, which leaves abcdg.
struct EditCase {
    const char* name;
    FieldKind kind;
    // The cursor opens after this text, or on the last cell when the text fills the field, so
    // typing extends the text unless the script moves first.
    const char* start;
    std::vector<int> keys;
    const char* result;  // the caller's text afterwards
    // The key the request reports: Enter, Esc or a button by its number, or the upper-case letter
    // when a yes/no field is answered directly.
    uint8_t lastKey;
    int cursorColumn;  // screen column at the last key wait
    bool insertShape;  // cursor shape at the last key wait
    // Each refused key costs one beep, but a letter dropped because insert mode has filled the
    // field costs none.
    int beeps;
};

// A five-character field at column 10 of row 5.
const EditCase editCases[] = {
    {"typing", FieldKind::Text, "", K("abc", Enter), "abc", 13, 13, false, 0},
    {"full start sits on last", FieldKind::Text, "hello", K(Enter), "hello", 13, 14, false, 0},
    {"overwrite at last repeats", FieldKind::Text, "", K("abcdefg", Enter), "abcdg", 13, 14, false,
     0},
    {"overwrite middle", FieldKind::Text, "abcde", K(Home, Right, "X", Enter), "aXcde", 13, 12,
     false, 0},
    {"insert middle", FieldKind::Text, "abc", K(Home, Right, Ins, "X", Enter), "aXbc", 13, 12, true,
     0},
    {"insert full drops silently", FieldKind::Text, "abcd", K(Home, Ins, "xyz", Enter), "xabcd", 13,
     11, true, 0},
    {"insert toggles back", FieldKind::Text, "ab", K(Home, Ins, Ins, "X", Enter), "Xb", 13, 11,
     false, 0},
    {"right stops after text", FieldKind::Text, "ab", K(Home, Right, Right, Right, Right, Enter),
     "ab", 13, 12, false, 0},
    {"right stops at last", FieldKind::Text, "abcde",
     K(Home, Right, Right, Right, Right, Right, Right, Enter), "abcde", 13, 14, false, 0},
    {"end after text", FieldKind::Text, "ab", K(Home, End, Enter), "ab", 13, 12, false, 0},
    {"end on full field", FieldKind::Text, "abcde", K(Home, End, Enter), "abcde", 13, 14, false, 0},
    {"left stops at first", FieldKind::Text, "ab", K(Left, Left, Left, Left, Enter), "ab", 13, 10,
     false, 0},
    {"pointer moves", FieldKind::Text, "abc", K(PointerLeft, PointerLeft, PointerRight, Enter),
     "abc", 13, 12, false, 0},
    {"pointer up and down ignored", FieldKind::Text, "abc", K(PointerUp, PointerDown, Enter), "abc",
     13, 13, false, 0},
    {"backspace on full field's last", FieldKind::Text, "abcde", K(Backspace, Enter), "abce", 13,
     13, false, 0},
    {"backspace after text", FieldKind::Text, "abc", K(Backspace, Backspace, Enter), "a", 13, 11,
     false, 0},
    {"backspace at first", FieldKind::Text, "ab", K(Home, Backspace, Enter), "ab", 13, 10, false,
     0},
    {"del under cursor", FieldKind::Text, "abc", K(Home, Del, Enter), "bc", 13, 10, false, 0},
    {"del past end", FieldKind::Text, "abc", K(Del, Enter), "abc", 13, 13, false, 0},
    {"alt-d empties", FieldKind::Text, "abc", K(AltD, "x", Enter), "x", 13, 11, false, 0},
    {"esc keeps old", FieldKind::Text, "abc", K(AltD, "xy", Esc), "abc", 27, 12, false, 0},
    {"right button like esc", FieldKind::Text, "abc", K("x", RightButton), "abc", 132, 14, false,
     0},
    {"left button like enter", FieldKind::Text, "abc", K("x", LeftButton), "abcx", 133, 14, false,
     0},
    {"other keys beep", FieldKind::Text, "ab", K(F1, Tab, 200, Enter), "ab", 13, 12, false, 3},
    {"text keeps case", FieldKind::Text, "", K("aZ", Enter), "aZ", 13, 12, false, 0},
    {"upper text", FieldKind::UpperText, "", K("aZ~", Enter), "AZ~", 13, 13, false, 0},
    {"integer digits and sign", FieldKind::Integer, "", K("-12", Enter), "-12", 13, 13, false, 0},
    {"integer sign only first", FieldKind::Integer, "", K("1+-2", Enter), "12", 13, 12, false, 2},
    {"integer refuses letters", FieldKind::Integer, "", K("a. 5", Enter), "5", 13, 11, false, 3},
    {"integer sign at home", FieldKind::Integer, "5", K(Home, Ins, "+", Enter), "+5", 13, 11, true,
     0},
    {"yes/no letter answers", FieldKind::YesNo, "Y", K("n"), "N", 'N', 10, false, 0},
    {"yes/no digits beep", FieldKind::YesNo, "N", K("1x", Enter), "N", 13, 10, false, 2},
    {"yes/no ins does nothing", FieldKind::YesNo, "N", K(Ins, "y"), "Y", 'Y', 10, false, 0},
    {"yes/no del empties", FieldKind::YesNo, "Y", K(Del, Enter), "", 13, 10, false, 0},
    {"text takes glyphs", FieldKind::Text, "", K(G(0x82), "a", G(0xB0), Enter),
     "\x82"
     "a\xB0",
     13, 13, false, 0},
    {"glyphs are no keys", FieldKind::Text, "ab", K(G(130), G(133), Enter), "ab\x82\x85", 13, 14,
     false, 0},
    {"no glyph beeps", FieldKind::Text, "a", K(NoGlyph, Enter), "a", 13, 11, false, 1},
    {"paths refuse glyphs", FieldKind::UpperText, "", K(G(0x82), "a", Enter), "A", 13, 11, false,
     1},
    {"integer refuses glyphs", FieldKind::Integer, "", K(G(0xAB), "5", Enter), "5", 13, 11, false,
     1},
    {"yes/no refuses glyphs", FieldKind::YesNo, "N", K(G(0x82), Enter), "N", 13, 10, false, 1},
};

TEST_F(FieldTest, EditorKeysByKind) {
    for (const EditCase& c : editCases) {
        SCOPED_TRACE(c.name);
        // Empties the tone log and key queue for this case. Watch stays installed, as the check
        // further down that something was seen relies on.
        fake::Reset();
        seen.clear();
        for (int i = 0; i < GridCells; ++i) {
            screenGrid[i] = Cell{static_cast<uint8_t>('a' + i % 26), 3};
        }
        // Has to come before Look, which copies the style.
        style.PadChar = '.';
        Push(c.keys);
        ShortString text = c.start;
        const int width = c.kind == FieldKind::YesNo ? 1 : 5;
        LastKey = EditField(10, 5, width, Look(Yellow, Blue), c.kind, text).Key;

        EXPECT_EQ(text.str(), c.result);
        EXPECT_EQ(LastKey, c.lastKey);
        EXPECT_EQ(Beeps(), c.beeps);
        EXPECT_EQ(fake::KeysLeft(), 0);
        // Stops here if no wait was recorded, because back() and front() on an empty vector are
        // undefined.
        ASSERT_FALSE(seen.empty());
        // The last wait sees the field before the ending key acts. For "esc keeps old" the cursor
        // is at column 12, after the typed xy, although the text that comes back is abc.
        const CursorState atLast = seen.back().cursor;
        EXPECT_EQ(atLast.column, c.cursorColumn);
        EXPECT_EQ(atLast.row, 5);
        EXPECT_EQ(atLast.start, c.insertShape ? 4 : 6);
        // Every run starts in overwrite mode, on the normal shape.
        EXPECT_EQ(seen.front().cursor.start, 6);

        // The field must show the returned text, padded to its width, so cancelled edits are
        // checked for being redrawn too. An expected result must not be longer than the field, or
        // the unsigned pad count would wrap.
        std::string display = std::string(c.result) + std::string(width - strlen(c.result), '.');
        EXPECT_EQ(RowText(5, 10, 9 + width), display);
        EXPECT_EQ(RowAttrs(5, 10, 9 + width), std::vector<uint8_t>(width, MakeAttr(14, 1)));
        // The first cell after the field must keep its fill. For width 5 it is column 15 of row 5,
        // index 334, and 334 % 26 is 22, the letter w.
        EXPECT_EQ(CellAt(10 + width, 5).Char, 'a' + (4 * 80 + 9 + width) % 26)
            << "beyond the field";
        // Compares position and shape together. It also means the next case starts from the same
        // cursor.
        EXPECT_EQ(Cursor(), Caller);
    }
}

TEST_F(FieldTest, FieldShowsTextPaddedWithTheDefaultPadChar) {
    watchedRow = 5;
    fake::PushChar(Enter);
    ShortString text = "ab";
    EditField(10, 5, 4, Look(Black, LightGrey), FieldKind::Text, text);
    // Column 10 is at index 9; the two cells after ab hold 250, the default pad character.
    EXPECT_EQ(seen[0].row.substr(9, 4), "ab\xFA\xFA");
    // Index 11 is column 12, a padding cell, so the padding takes the field colours as well as the
    // text.
    EXPECT_EQ(seen[0].attrs[11], MakeAttr(0, 7));
}

TEST_F(FieldTest, EditorMovesFieldsBackOntoTheScreen) {
    struct Guard {
        uint8_t col, row, width;
        int column, rowSeen;
    };
    // Column 0 becomes 1. A field of width 5 at 78 moves to 76, so that it ends on column 80. A
    // column or row beyond the screen, 90 or 30, becomes 1.
    for (const Guard& g : {Guard{0, 5, 3, 1, 5}, Guard{78, 5, 5, 76, 5}, Guard{90, 30, 2, 1, 1}}) {
        seen.clear();
        fake::PushChar(Enter);
        // With an empty text the cursor waits on the first cell, so its column tells where the
        // field was placed.
        ShortString text;
        EditField(g.col, g.row, g.width, Look(Black, LightGrey), FieldKind::Text, text);
        EXPECT_EQ(seen[0].cursor.column, g.column) << int(g.col);
        EXPECT_EQ(seen[0].cursor.row, g.rowSeen) << int(g.row);
    }
}

TEST_F(FieldTest, CallerCursorComesBackHiddenOrShown) {
    // The first state has shape 0 to 0, the hidden cursor. The second has the insert shape, so
    // putting back the normal shape regardless would fail.
    const CursorState before[] = {{1, 1, 0, 0}, {80, 25, 4, 7}, {40, 13, 6, 7}};
    for (const CursorState& b : before) {
        PlaceCursor(b.column, b.row);
        SetCursorShape(b.start, b.end);
        seen.clear();
        // Takes the request through its error message and back into the field before Esc, so the
        // cursor must survive both.
        Push(K("-5", Enter, "x", Esc));
        int16_t value = 0;
        AskNumber(10, 16, 3, "N? ", style, value, 0, 999);
        // A start value of 0 opens as an empty field, so the cursor is on its first cell: column
        // 10 plus the three characters of the prompt.
        EXPECT_EQ(Cursor(), b);
        // The field showed its own cursor while it ran.
        EXPECT_EQ(seen[0].cursor, (CursorState{13, 16, 6, 7}));

        // The second request is framed and cancelled, to cover the other layout and text entry.
        Push(K("ab", Esc));
        ShortString text;
        PromptStyle boxed = style;
        boxed.Box = 1;
        AskText(10, 16, 5, "Name: ", boxed, text);
        EXPECT_EQ(Cursor(), b);
    }
}

TEST_F(FieldTest, MonochromeShapes) {
    monochrome = true;
    Push(K(Ins, Enter));
    ShortString text;
    EditField(10, 5, 5, Look(Black, LightGrey), FieldKind::Text, text);
    // The first wait comes before Ins is handled and the second after it, so the two entries show
    // the overwrite and the insert shape of a monochrome screen.
    EXPECT_EQ(seen[0].cursor.start, 12);
    EXPECT_EQ(seen[0].cursor.end, 13);
    EXPECT_EQ(seen[1].cursor.start, 8);
    EXPECT_EQ(seen[1].cursor.end, 13);
}

TEST_F(FieldTest, DeleteThisAreaQuestion) {
    style.BoxFg = Yellow;
    style.BoxBg = Red;
    style.PromptFg = White;
    style.PromptBg = Red;
    style.FieldFg = Black;
    style.FieldBg = LightGrey;
    // A Box value other than 0, 1 or 2 is itself the character the frame is drawn with, corners
    // and sides alike.
    style.Box = 206;
    watchedRow = 16;
    fake::PushChar(Enter);
    bool answer = true;
    AskYesNo(30, 16, "DELETE THIS AREA? ", style, answer);
    EXPECT_TRUE(answer);

    // The prompt has 18 characters, so with the left side at column 30 it covers 31 to 48, the
    // answer is at 49 and the right side at 50. The rows run from 15 to 17.
    for (auto [col, row] : {std::pair{30, 15},
                            {50, 15},
                            {30, 17},
                            {50, 17},
                            {40, 15},
                            {30, 16},
                            {50, 16},
                            {45, 17}}) {
        EXPECT_EQ(CellAt(col, row).Char, 206) << col << "," << row;
        EXPECT_EQ(CellAt(col, row).Attr, MakeAttr(14, 4));
    }
    // The cells just outside the frame on both sides must not be part of it.
    EXPECT_NE(CellAt(51, 16).Char, 206);
    EXPECT_NE(CellAt(29, 16).Char, 206);
    EXPECT_EQ(RowText(16, 31, 48), "DELETE THIS AREA? ");
    EXPECT_EQ(CellAt(31, 16).Attr, MakeAttr(15, 4));
    EXPECT_EQ(CellAt(49, 16).Char, 'Y');
    EXPECT_EQ(CellAt(49, 16).Attr, MakeAttr(0, 7));
    EXPECT_EQ(seen[0].cursor.column, 49);
    EXPECT_EQ(seen[0].cursor.row, 16);
}

TEST_F(FieldTest, YesNoAnswers) {
    struct Case {
        bool start;
        std::vector<int> keys;
        bool answer;
        int beeps;
        const char* shown;
    };
    // An emptied field that is accepted counts as no, even if the answer began as yes. Esc and the
    // right button leave the start answer as it was, and Enter on an untouched field confirms it.
    const Case cases[] = {
        {true, K("n"), false, 0, "N"},        {false, K("Y"), true, 0, "Y"},
        {true, K(Enter), true, 0, "Y"},       {false, K(Enter), false, 0, "N"},
        {true, K(Esc), true, 0, "Y"},         {false, K(RightButton), false, 0, "N"},
        {true, K(Del, Enter), false, 0, "."}, {true, K(AltD, LeftButton), false, 0, "."},
        {true, K("7q", Enter), true, 2, "Y"}, {true, K(Ins, Enter), true, 0, "Y"},
    };
    style.PadChar = '.';
    for (const Case& c : cases) {
        // Starts a new tone log, since the beep count of each case is exact.
        fake::Reset();
        seen.clear();
        Push(c.keys);
        bool answer = c.start;
        AskYesNo(1, 10, "Sure? ", style, answer);
        EXPECT_EQ(answer, c.answer) << c.keys.size() << " keys, first " << c.keys[0];
        EXPECT_EQ(Beeps(), c.beeps) << c.keys[0];
        EXPECT_EQ(RowText(10, 1, 7), std::string("Sure? ") + c.shown);
        for (const Seen& s : seen)
            EXPECT_EQ(s.cursor.start, 6) << "Ins never changes the shape";
    }
}

TEST_F(FieldTest, UpperTextUpperCasesEvenOnEsc) {
    ShortString value = "ab1c";
    // Esc drops edits, yet the caller's text still comes back in upper case, both in the variable
    // and on the screen.
    Push(K(Esc));
    AskUpperText(5, 8, 8, "Dir: ", style, value);
    EXPECT_EQ(value.str(), "AB1C");
    EXPECT_EQ(RowText(8, 10, 13), "AB1C");

    // The cursor opens after AB1C, so the typed xy is added to it and turned into upper case.
    Push(K("xy", Enter));
    AskUpperText(5, 8, 8, "Dir: ", style, value);
    EXPECT_EQ(value.str(), "AB1CXY");
}

TEST_F(FieldTest, TextEscRewritesTheOldText) {
    style.PadChar = '.';
    ShortString value = "old";
    // Empties the field and types over it before cancelling, so the screen must be redrawn with
    // the old text and its padding and not just left alone.
    Push(K(AltD, "new", Esc));
    LastKey = AskText(1, 16, 6, "Path? ", style, value).Key;
    EXPECT_EQ(value.str(), "old");
    EXPECT_EQ(RowText(16, 1, 12), "Path? old...");
    EXPECT_EQ(LastKey, 27);
}

// A paste types its first line into a text field and is refused at a
// yes/no question; whatever is not taken costs one beep per paste.
TEST_F(FieldTest, PastesTypeTheFirstLineOnly) {
    // Here the beeps count pastes that lost something, not the characters refused.
    struct Case {
        const char* name;
        std::string paste;
        std::vector<int> after;  // typed after the paste
        const char* value;
        int beeps;
    };
    // A line break at the very end of a paste costs nothing, while text after it is dropped with
    // one beep. Tab, Esc and byte 3 inside a paste are refused together with one beep. The pasted
    // Esc does not cancel the field; only the typed one does.
    const Case cases[] = {
        {"first line", "Games\rTop games\r", K(Enter), "oldGames", 1},
        {"one line and its break", "Games\r\n", K("!", Enter), "oldGames!", 0},
        {"line feed ends it too", "ab\ncd", K(Enter), "oldab", 1},
        {"controls refused", "a\tb\x1b[A\x03", K(Enter), "oldab[A", 1},
        {"Esc after it still cancels", "xyz", K(Esc), "old", 0},
    };
    for (const Case& c : cases) {
        fake::Reset();
        fake::PushPaste(c.paste);
        Push(c.after);
        ShortString value = "old";
        AskText(1, 16, 20, "Name? ", style, value);
        EXPECT_EQ(value.str(), c.value) << c.name;
        EXPECT_EQ(Beeps(), c.beeps) << c.name;
    }

    // Even a pasted Y, which would answer if typed, is refused. The start answer is yes, so the
    // final no can only come from the typed n, and each paste costs its own beep.
    fake::Reset();
    fake::PushPaste("Y\r");
    fake::PushPaste("Y");
    Push(K("n"));
    bool answer = true;
    AskYesNo(1, 10, "Sure? ", style, answer);
    EXPECT_FALSE(answer);
    EXPECT_EQ(Beeps(), 2);
}

// A placement and where its parts should end up. In "beside, frame" the left side is at 10, the
// six prompt characters at 11 to 16, the field at 17 to 24 and the right side at 25. In "long top
// line" the frame grows to fit the prompt, so its right side is at 22 although the field ends at
// 13.
struct LayoutCase {
    const char* name;
    uint8_t col, row, box, width;
    // A leading ^ puts the prompt on the top line of the frame and _ puts it on the bottom line,
    // flush right. Without a frame, or with nothing after it, the marker is shown as an ordinary
    // character.
    const char* prompt;
    // The position LayoutPrompt writes back, which is where the field itself starts.
    int fieldCol, fieldRow;
    // May differ from the requested position: near the right edge prompt and field shift left
    // together, from 75 to 66 for a prompt of 4 and a width of 10.
    int promptCol, promptRow;
    const char* promptShown;
    int after;                  // the cell right of the prompt
    int frameLeft, frameRight;  // 0: no frame
};

const LayoutCase layoutCases[] = {
    {"beside, no frame", 10, 10, 0, 8, "Name: ", 16, 10, 10, 10, "Name: ", '#', 0, 0},
    {"beside, frame", 10, 10, 1, 8, "Name: ", 17, 10, 11, 10, "Name: ", ' ', 10, 25},
    {"top line", 10, 10, 1, 8, "^Name", 11, 10, 11, 9, "Name", 196, 10, 19},
    {"bottom line", 10, 10, 1, 8, "_Name", 11, 10, 15, 11, "Name", 217, 10, 19},
    {"long top line", 10, 10, 2, 3, "^Long prompt", 11, 10, 11, 9, "Long prompt", 187, 10, 22},
    {"marker without frame", 10, 10, 0, 8, "^Name", 15, 10, 10, 10, "^Name", '#', 0, 0},
    {"marker alone", 10, 10, 1, 8, "^", 12, 10, 11, 10, "^", ' ', 10, 20},
    {"column 0", 0, 10, 0, 4, "N: ", 5, 10, 2, 10, "N: ", '#', 0, 0},
    {"past the right edge", 75, 10, 0, 10, "Ab: ", 70, 10, 66, 10, "Ab: ", '#', 0, 0},
    {"frame on row 1", 10, 1, 1, 4, "N: ", 14, 2, 11, 2, "N: ", ' ', 10, 18},
    {"row past the screen", 10, 26, 0, 4, "N: ", 13, 2, 10, 2, "N: ", '#', 0, 0},
    {"frame row 25", 10, 25, 1, 4, "N: ", 14, 25, 11, 25, "N: ", ' ', 10, 18},
};

// Checks only what the layout draws; no field is run, so no keys are scripted.
TEST_F(FieldTest, PromptLayout) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < GridCells; ++i)
            screenGrid[i] = Cell{'#', 3};
        // LayoutPrompt changes both in place, so it gets copies; from the call on, row is the
        // field's row and no longer the requested one.
        uint8_t col = c.col;
        uint8_t row = c.row;
        style.BoxFg = LightGreen;
        style.BoxBg = Blue;
        style.PromptFg = Yellow;
        style.PromptBg = Green;
        style.Box = c.box;
        LayoutPrompt(col, row, style, c.prompt, c.width);
        EXPECT_EQ(col, c.fieldCol);
        EXPECT_EQ(row, c.fieldRow);
        const int length = static_cast<int>(strlen(c.promptShown));
        EXPECT_EQ(RowText(c.promptRow, c.promptCol, c.promptCol + length - 1), c.promptShown);
        EXPECT_EQ(CellAt(c.promptCol, c.promptRow).Attr, MakeAttr(14, 2));
        EXPECT_EQ(CellAt(c.promptCol + length, c.promptRow).Char, c.after);
        // The frame's top line is one row above the field, hence row - 1 in the checks below.
        if (c.frameLeft != 0) {
            const uint8_t corner = c.box == 1 ? 218 : 201;
            EXPECT_EQ(CellAt(c.frameLeft, row - 1).Char, corner);
            EXPECT_EQ(CellAt(c.frameRight, row - 1).Char, c.box == 1 ? 191 : 187);
            // The top line must stop at its right corner and not run on into the next cell.
            EXPECT_NE(CellAt(c.frameRight + 1, row - 1).Char, c.box == 1 ? 196 : 205);
            // A frame around row 25 loses its bottom line off the grid.
            if (row < 25) {
                EXPECT_EQ(CellAt(c.frameLeft, row + 1).Attr, MakeAttr(10, 1));
            }
            // The field's cells inside the frame are blank in the box colours.
            EXPECT_EQ(CellAt(c.fieldCol, row).Char, ' ');
            EXPECT_EQ(CellAt(c.fieldCol, row).Attr, MakeAttr(10, 1));
        } else {
            // Without a frame the field's cells are left alone, so the fill is still there;
            // drawing them is left to the editor.
            EXPECT_EQ(CellAt(c.fieldCol, row).Char, '#');
        }
    }
}

// MessageWait compares the complete row, so each character here counts.
const std::string RangeMessage =
    "Error value must be in the range 0 to 999 - press any key to resume";
const std::string InvalidMessage = "Invalid number - press any key to resume";

// An odd blank goes to the right: the range message has 67 characters, so it gets 6 blanks before
// it and 7 after. A text of more than 80 characters would make the unsigned subtraction wrap.
std::string Centred(const std::string& text) {
    const size_t left = (80 - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(80 - left - text.size(), ' ');
}

// Index of the key wait that saw the message on the watched row, or -1.
int MessageWait(const std::string& message) {
    // Returns the first match. The index can be compared with the key script, because each key
    // read adds one entry.
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].row == Centred(message))
            return static_cast<int>(i);
    }
    return -1;
}

class NumberTest : public FieldTest {
  protected:
    // The prompt has 29 characters and starts at column 10, so the field starts at column 39. With
    // the default row 16 the message appears on row 17, which is the row watched by default.
    void Ask(int16_t& value, int16_t min, int16_t max, uint8_t row = 16, uint8_t width = 3) {
        // Lets Watch record the caller's variable during the request, so a test can tell when it
        // changed and not just what it ended as.
        watchedValue = &value;
        LastKey =
            AskNumber(10, row, width, "New Security Level for Area? ", style, value, min, max).Key;
    }
};

TEST_F(NumberTest, EmptyFieldReturnsAtOnce) {
    style.PadChar = '.';
    const std::string row17 = RowText(17);
    // A value of 0 opens as an empty field, and Enter on it returns with no range check, no beep
    // and no message.
    Push(K(Enter));
    int16_t value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(fake::Tones().empty());
    EXPECT_EQ(RowText(16, 39, 41), "...");
    EXPECT_EQ(seen[0].row, row17);
}

TEST_F(NumberTest, RangeMessageKeepsTheWrongTextUnlessEsc) {
    ASSERT_EQ(RangeMessage.size(), 67u);
    style.PadChar = '.';
    // Text and colours of the message row are kept from before, since the message must put both
    // back when it goes.
    const std::string row17 = RowText(17);
    const std::vector<uint8_t> attrs17 = RowAttrs(17, 1, 80);
    // -5, a key at the message, then Esc in the field again showing -5.
    Push(K("-5", Enter, "x", Esc));
    int16_t value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Beeps(), 1);
    const int at = MessageWait(RangeMessage);
    // Waits 0 to 2 are for the two characters and Enter, so the message is up at wait 3.
    ASSERT_EQ(at, 3);
    EXPECT_EQ(seen[at].row.substr(6, 5), "Error");
    // The message colours fill all 80 columns, not just the text.
    EXPECT_EQ(seen[at].attrs, std::vector<uint8_t>(80, MakeAttr(12, 0)));
    EXPECT_EQ(seen[at].cursor.column, 3) << "the message does not move the caller's cursor";
    EXPECT_EQ(seen[at + 1].cursor.column, 41) << "back in the field after -5";
    // After a key other than Esc the refused text stays in the field for correction.
    EXPECT_EQ(RowText(16, 39, 41), "-5.");
    EXPECT_EQ(RowText(17), row17);
    EXPECT_EQ(RowAttrs(17, 1, 80), attrs17);
}

TEST_F(NumberTest, EscAtTheMessageRestoresTheValue) {
    style.PadChar = '.';
    // The first Esc answers the message and puts the start value in the field; the second one
    // leaves the field.
    Push(K("-5", Enter, Esc, Esc));
    int16_t value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 0);
    EXPECT_GE(MessageWait(RangeMessage), 0);
    // The restored value is written as 0, unlike the empty field that a start value of 0 opens
    // with.
    EXPECT_EQ(RowText(16, 39, 41), "0..");
    EXPECT_EQ(LastKey, 27);

    // Esc restores the start value, not the empty field it opened with.
    seen.clear();
    fake::Reset();
    // Width 4 leaves room for 1000, which is above 999. Esc at the message brings 42 back into the
    // field, and Enter then accepts it.
    Push(K(AltD, "1000", Enter, Esc, Enter));
    value = 42;
    Ask(value, 0, 999, 16, 4);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(NumberTest, LoneSignIsAnInvalidNumber) {
    // The z only dismisses the message. The refused sign is still in the field, so AltD has to
    // clear it before 12 is typed.
    Push(K("-", Enter, "z", AltD, "12", Enter));
    int16_t value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_GE(MessageWait(InvalidMessage), 0);
    EXPECT_EQ(MessageWait(RangeMessage), -1);
}

TEST_F(NumberTest, SignAfterDigitIsInvalid) {
    // The field opens with 3 and becomes 35, then -35 by inserting the sign at the start. The two
    // deletions leave 5, and the second Ins returns to overwriting, so + replaces it. Enter
    // therefore submits a lone sign, and the two Esc leave the message and the field.
    Push(K("5", Home, Ins, "-", Home, Del, Del, Ins, "+", Enter, Esc, Esc));
    int16_t value = 3;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 3);
    EXPECT_GE(MessageWait(InvalidMessage), 0);
}

TEST_F(NumberTest, LastRowFieldShowsItsMessageAbove) {
    // There is no row below 25, so the message goes to the row above the field.
    watchedRow = 24;
    Push(K("-5", Enter, "x", Esc));
    int16_t value = 0;
    Ask(value, 0, 999, 25);
    EXPECT_GE(MessageWait(RangeMessage), 0);
}

TEST_F(NumberTest, LimitDefaults) {
    // Max 0 stands for 32767.
    watchedRow = 17;
    // The first number is typed after the start value 5, so the field holds 532768 when Enter is
    // pressed. AltD clears it before the accepted 32767.
    Push(K("32768", Enter, "x", AltD, "32767", Enter));
    int16_t value = 5;
    // The message then gives 0 as the lower limit: the replaced maximum is what the minimum is
    // compared with, otherwise 0 against 0 would have lowered the minimum too.
    Ask(value, 0, 0, 16, 6);
    EXPECT_EQ(value, 32767);
    EXPECT_GE(MessageWait("Error value must be in the range 0 to 32767 - press any key to resume"),
              0);

    // A Min not below Max stands for -32768.
    seen.clear();
    fake::Reset();
    // Width 6 just holds -32769, one below the limit; -32768 itself must be accepted.
    Push(K(AltD, "-32769", Enter, "x", AltD, "-32768", Enter));
    value = 5;
    Ask(value, 10, 10, 16, 6);
    EXPECT_EQ(value, -32768);
    EXPECT_GE(
        MessageWait("Error value must be in the range -32768 to 10 - press any key to resume"), 0);
}

TEST_F(NumberTest, LongDigitRunsAreOutOfRange) {
    // Ten of the nines follow the 1 and the eleventh overwrites the last cell, giving 19999999999.
    // That is beyond 32 bits and must be reported as out of range, not wrapped into an accepted
    // value.
    Push(K("99999999999", Enter, Esc, Esc));
    int16_t value = 1;
    Ask(value, -32768, 32767, 16, 11);
    EXPECT_EQ(value, 1);
    EXPECT_GE(
        MessageWait("Error value must be in the range -32768 to 32767 - press any key to resume"),
        0);
}

TEST_F(NumberTest, StartValueIsBroughtIntoRangeAtOnce) {
    style.PadChar = '.';
    watchedRow = 16;
    Push(K(Esc));
    int16_t value = 2000;
    Ask(value, 1, 999);
    // A start value above the maximum becomes the minimum, 1, and not the nearer limit 999. Esc
    // does not bring 2000 back.
    EXPECT_EQ(value, 1);
    EXPECT_EQ(seen[0].value, 1) << "changed before the field waits";
    EXPECT_EQ(seen[0].row.substr(38, 3), "1..");
}

TEST_F(NumberTest, RightButtonConvertsTheTextTheRunStartedWith) {
    // First pass: the start text converts back to the value.
    Push(K("9", RightButton));
    int16_t value = 7;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(fake::Tones().empty());

    // An empty start text returns at once.
    Push(K("9", RightButton));
    value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(value, 0);

    // A later pass converts what the message left in the field.
    seen.clear();
    // The first beep is for -5 at Enter. The next pass opens with -5, so the right button converts
    // that, fails again and beeps a second time. Esc at this message restores 0, and Enter leaves.
    Push(K("-5", Enter, "x", RightButton, Esc, Enter));
    value = 0;
    Ask(value, 0, 999);
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(LastKey, 13);
}

TEST_F(NumberTest, AcceptedNumberWithBoxAndMessageColours) {
    style.MessageFg = Yellow;
    style.MessageBg = Blue;
    style.Box = 2;
    // The refused 1000 fills the field, so the cursor is on its last cell and Backspace removes
    // the final 0, which leaves 100.
    Push(K("1000", Enter, "x", Backspace, Enter));
    int16_t value = 0;
    AskNumber(10, 16, 4, "^Level", style, value, 0, 999);
    EXPECT_EQ(value, 100);
    // The frame's bottom line is on row 17 as well; the message still takes the whole row.
    const int at = MessageWait(RangeMessage);
    ASSERT_GE(at, 0);
    EXPECT_EQ(seen[at].attrs[40], MakeAttr(14, 1));
    EXPECT_EQ(RowText(15, 11, 15), "Level");
}

}  // namespace

namespace {

// How each request reports its end: the key, and whether what was typed was
// taken.
TEST_F(FieldTest, RequestsReturnTheirEndingKeyAndWhetherTheyAccepted) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        FieldKind kind;
        uint8_t key;
        bool accepted;
    };
    // Enter and the left button accept, Esc and the right button do not. An empty number field is
    // the exception: it ends with Enter but reports nothing accepted, so a caller must check the
    // flag and not just the key.
    const Case cases[] = {
        {"text enter", K("ab", Enter), FieldKind::Text, 13, true},
        {"text esc", K("ab", Esc), FieldKind::Text, 27, false},
        {"text left button", K(LeftButton), FieldKind::Text, 133, true},
        {"text right button", K("x", RightButton), FieldKind::Text, 132, false},
        {"yes/no letter", K("y"), FieldKind::YesNo, 'Y', true},
        {"yes/no esc", K(Esc), FieldKind::YesNo, 27, false},
        {"number in range", K("12", Enter), FieldKind::Integer, 13, true},
        {"number empty", K(Enter), FieldKind::Integer, 13, false},
        {"number esc", K("5", Esc), FieldKind::Integer, 27, false},
        {"number after a message", K("-5", Enter, "x", AltD, "7", Enter), FieldKind::Integer, 13,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        Push(c.keys);
        FieldOutcome outcome;
        // The kind only picks which request is made; each starts from an empty, no or zero value.
        if (c.kind == FieldKind::Text) {
            ShortString text;
            outcome = AskText(10, 16, 5, "T? ", style, text);
        } else if (c.kind == FieldKind::YesNo) {
            bool answer = false;
            outcome = AskYesNo(10, 16, "Y? ", style, answer);
        } else {
            int16_t value = 0;
            outcome = AskNumber(10, 16, 3, "N? ", style, value, 0, 999);
        }
        EXPECT_EQ(outcome.Key, c.key);
        EXPECT_EQ(outcome.Accepted, c.accepted);
    }
}

// Each request draws in the style it is given and keeps none of it.
TEST_F(FieldTest, NoStyleOutlivesItsRequest) {
    PromptStyle framed = style;
    framed.PromptFg = Yellow;
    framed.PromptBg = Red;
    framed.FieldFg = White;
    framed.FieldBg = Green;
    framed.Box = 2;
    framed.PadChar = '_';
    // One Enter for each of the two requests, queued together.
    Push(K(Enter, Enter));
    ShortString text;
    AskText(10, 10, 4, "A? ", framed, text);
    // The frame takes column 10, so the prompt starts at 11 and the field at 14.
    EXPECT_EQ(CellAt(11, 10).Attr, MakeAttr(Yellow, Red));
    EXPECT_EQ(CellAt(14, 10).Attr, MakeAttr(White, Green));
    EXPECT_EQ(CellAt(9 + 1, 9).Char, 201);

    // The second request must show nothing of the first: default pad character and colours, and
    // the prompt at column 10 itself because there is no frame.
    AskText(10, 20, 4, "B? ", style, text);
    EXPECT_EQ(RowText(20, 10, 16), "B? \xFA\xFA\xFA\xFA");
    EXPECT_EQ(CellAt(10, 20).Attr, MakeAttr(White, Black));
    EXPECT_EQ(CellAt(13, 20).Attr, MakeAttr(Black, LightGrey));
    EXPECT_NE(CellAt(10, 19).Char, 201) << "no frame";
}

}  // namespace
