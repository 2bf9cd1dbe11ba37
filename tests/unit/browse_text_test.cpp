// The browse screen's texts: tidied paths, the clock, the banner date, the
// key set, the command-tail word rule, and the cells ShowArea paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "editor/commands/command_line.h"
#include "editor/commands/response_file.h"
#include "editor/fields/field_table.h"
#include "editor/fields/tidy_path.h"
#include "editor/screens/banner.h"
#include "editor/screens/browse_commands.h"
#include "editor/screens/clock_display.h"
#include "editor/screens/show_area.h"
#include "editor/store/area_file.h"
#include "editor/store/area_record.h"
#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;
using platform::ShortString;

// The characters of a row between two columns, inclusive.
std::string RowText(int row, int from = 1, int to = 80) {
    // Rows and columns count from 1 while the grid is one flat array of 80-column rows, hence both
    // subtractions: row 3, column 62 is cell 2 * 80 + 61 = 221.
    std::string text;
    for (int column = from; column <= to; ++column) {
        text += static_cast<char>(console::screenGrid[(row - 1) * 80 + column - 1].Char);
    }
    return text;
}

// Takes the column first and the row second, the reverse of RowText.
uint8_t AttrAt(int column, int row) {
    return console::screenGrid[(row - 1) * 80 + column - 1].Attr;
}

// A text with every trailing blank removed.
std::string Trimmed(std::string text) {
    // Lets a test compare a painted row without spelling out the blanks up to column 80. A row of
    // nothing but blanks becomes the empty text.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TEST(TidyPath, RemovesBlanksThenTrailingBackslashes) {
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"C:\\FILES\\", "C:\\FILES"},
        {"\\", ""},
        {"C:\\MY FILES\\\\", "C:\\MYFILES"},
        {"C:\\A\\B", "C:\\A\\B"},
        {" C:\\A \\ ", "C:\\A"},
        {"\\\\SERVER\\SHARE\\", "\\\\SERVER\\SHARE"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::TidyPath(c.path).str(), c.shown) << "path \"" << c.path << "\"";
    }
}

// Midnight keeps hour 0 instead of turning into 12. Afternoon hours below ten are padded with a
// blank, as in " 1:05:09 p.m.", but morning ones are not, so the text is 12 or 13 characters long.
TEST(ClockText, TwelveHourTimes) {
    struct Case {
        int hour, minute, second;
        const char* shown;
    } cases[] = {
        {0, 0, 0, "0:00:00 a.m."},     {0, 5, 9, "0:05:09 a.m."},     {9, 30, 0, "9:30:00 a.m."},
        {10, 0, 0, "10:00:00 a.m."},   {11, 59, 59, "11:59:59 a.m."}, {12, 0, 0, "12:00:00 p.m."},
        {13, 0, 0, " 1:00:00 p.m."},   {13, 5, 9, " 1:05:09 p.m."},   {21, 7, 3, " 9:07:03 p.m."},
        {22, 10, 10, "10:10:10 p.m."}, {23, 59, 59, "11:59:59 p.m."},
    };
    for (const Case& c : cases) {
        fake::Reset();
        // The last argument is 99 in every case and must leave no trace in the text, which ends at
        // whole seconds.
        fake::SetClock(c.hour, c.minute, c.second, 99);
        EXPECT_EQ(editor::ClockText().str(), c.shown)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(ShowClock, PaintsAtTheClockSettingsWithNoBlanksAround) {
    fake::Reset();
    fake::SetClock(0, 0, 0);
    console::ClearArea(1, 1, 80, 25, 15, 0);
    // Eighteen marks fill columns 60 to 77. The 12-character midnight text covers 62 to 73, so two
    // marks must survive before it and four after; a padded or cleared clock field would wipe some
    // of them.
    console::PutText(60, 3, 15, 0, "##################");
    const console::IdleProc paint = editor::ClockHook({62, 3, console::LightCyan, console::Blue});
    paint();
    EXPECT_EQ(RowText(3, 60, 77), "##0:00:00 a.m.####");
    EXPECT_EQ(AttrAt(62, 3), console::MakeAttr(11, 1));
    EXPECT_EQ(AttrAt(61, 3), console::MakeAttr(15, 0));
    // A place built without arguments holds the default settings, which are checked here apart
    // from the ones passed to ClockHook above.
    const editor::ClockPlace start;
    EXPECT_EQ(start.Column, 67);
    EXPECT_EQ(start.Row, 1);
    EXPECT_EQ(start.Fore, 15);
    EXPECT_EQ(start.Back, 0);
}

// The weekday is taken as the clock gives it, with 0 for Sunday, and the day of the month has no
// leading zero or padding: "May 4, 2024".
TEST(DateText, DayMonthDayOfMonthAndYear) {
    struct Case {
        int year, month, day, dayOfWeek;
        const char* shown;
    } cases[] = {
        {1990, 9, 30, 0, "Sunday September 30, 1990"},
        {2026, 12, 22, 2, "Tuesday December 22, 2026"},
        {2001, 1, 1, 1, "Monday January 1, 2001"},
        {2024, 5, 4, 6, "Saturday May 4, 2024"},
        {2025, 2, 5, 3, "Wednesday February 5, 2025"},
    };
    for (const Case& c : cases) {
        fake::Reset();
        fake::SetDate(c.year, c.month, c.day, c.dayOfWeek);
        EXPECT_EQ(editor::DateText().str(), c.shown);
    }
}

// Tries all 256 byte values, so a command added to or dropped from the table fails here until the
// accepted set is changed with it.
TEST(BrowseKeys, UpperCasesLettersOnly) {
    const std::string accepted = "\x1B&+-ADFIPQRSTUadfipqrstu";
    for (int key = 0; key < 256; ++key) {
        const editor::BrowseCommand* command = editor::FindBrowseCommand(static_cast<uint8_t>(key));
        bool expected = key != 0 && accepted.find(static_cast<char>(key)) != std::string::npos;
        EXPECT_EQ(command != nullptr, expected) << key;
        if (expected && command != nullptr) {
            // A lower-case letter must find the command stored under its capital: 'a' is 97 and 97
            // - 32 gives 65, 'A'. Other keys are expected unchanged.
            uint8_t want = (key >= 'a' && key <= 'z') ? key - 32 : key;
            EXPECT_EQ(command->Key, want) << key;
        }
    }
}

// The key the field table names for each field is the browse command that
// changes it.
TEST(BrowseKeys, EveryFieldsKeyIsACommand) {
    for (const editor::FieldSpec& field : editor::Fields()) {
        const editor::BrowseCommand* command =
            editor::FindBrowseCommand(static_cast<uint8_t>(field.Key));
        // Asserted instead of expected, because the lines below read through the pointer.
        ASSERT_NE(command, nullptr) << field.Name;
        EXPECT_NE(command->Run, nullptr) << field.Name;
        EXPECT_FALSE(command->LeavesLoop) << field.Name;
    }
}

// Only Q and Esc end the loop; the keys of the commands still to come are
// taken and do nothing.
TEST(BrowseKeys, WhichKeysLeaveAndWhichRunACommand) {
    // A command has either a Run function or the LeavesLoop flag, and not both. Code that
    // dispatches a key must therefore look at LeavesLoop first, since Run is null for Q and Esc.
    for (char key : std::string("\x1B&+-ADFIPQRSTU")) {
        const editor::BrowseCommand* command = editor::FindBrowseCommand(static_cast<uint8_t>(key));
        ASSERT_NE(command, nullptr) << key;
        bool leaves = key == 'Q' || key == '\x1B';
        EXPECT_EQ(command->LeavesLoop, leaves) << key;
        EXPECT_EQ(command->Run == nullptr, leaves) << key;
    }
}

// The table and browse state the browse screen and commands are shown.
editor::AreaTable table;
// Bound to the table above, so setting table.Count changes what is shown for this state. Both
// outlive single tests, so each test sets the fields it depends on.
editor::Browse browse{table};

// Run changes the state it is given: 5 goes to 6, then two steps back lead through 5 to 4.
TEST(BrowseKeys, PlusAndMinusMoveTheCurrentArea) {
    browse.Index = 5;
    editor::FindBrowseCommand('+')->Run(browse);
    EXPECT_EQ(browse.Index, 6);
    editor::FindBrowseCommand('-')->Run(browse);
    editor::FindBrowseCommand('-')->Run(browse);
    EXPECT_EQ(browse.Index, 4);
}

// The program name is left out, so a call with no arguments gives an empty tail and not a single
// blank.
TEST(CommandTail, JoinedWithLeadingBlankAndCut) {
    char program[] = "tarv";
    char a[] = "/a:3";
    char s[] = "/s:20";
    char* argv[] = {program, a, s};
    EXPECT_EQ(editor::JoinCommandTail(3, argv).str(), " /a:3 /s:20");
    EXPECT_EQ(editor::JoinCommandTail(1, argv).str(), "");

    std::string longWord(200, 'x');
    char* longArgv[] = {program, longWord.data()};
    // The cut tail holds 127 characters in all: the leading blank and 126 of the 200.
    EXPECT_EQ(editor::JoinCommandTail(2, longArgv).str(), " " + std::string(126, 'x'));

    const editor::CommandLine line = editor::InitCommandTail(3, argv);
    EXPECT_EQ(line.Tail.str(), " /a:3 /s:20");
    EXPECT_TRUE(editor::HasParameters(line));
}

// Anything up to and including the blank separates words, tabs and control characters among them.
// The byte AE must count as a word, so characters have to be compared as unsigned values.
TEST(CommandTail, WordsAreRunsAboveTheBlank) {
    struct Case {
        std::string tail;
        bool hasWords;
    } cases[] = {
        {"", false},     {" ", false},    {"   ", false},   {" \t\x01\x1F ", false},
        {" x", true},    {" /a:1", true}, {" \t-\t", true}, {std::string(" \x7F"), true},
        {" \xAE", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editor::HasWords(ShortString(c.tail)), c.hasWords) << "\"" << c.tail << "\"";
    }
}

// A record with the given fields on top of a fixed byte pattern.
editor::AreaRecord PatternedRecord() {
    // Fills the record with bytes that differ from their neighbours and wrap at 256, so byte 37
    // holds 259 - 256 = 3. Fields a test leaves unset are thus not conveniently zero.
    editor::AreaRecord record;
    for (int i = 0; i < editor::RecordSize; ++i)
        record.Bytes[i] = static_cast<uint8_t>(i * 7);
    return record;
}

class ShowAreaTest : public ::testing::Test {
  protected:
    // The pattern is laid down before the setters run, since it would otherwise overwrite the
    // fields. Index counts from 0, so Index 1 with Count 3 is the record shown as "2 of 3".
    void SetUp() override {
        fake::Reset();
        // Marks every cell so that untouched ones can be told apart.
        for (auto& cell : console::screenGrid)
            cell = {'#', 0x17};
        browse.Record = PatternedRecord();
        editor::SetSecurity(browse.Record, 42);
        editor::SetDescription(browse.Record, "Games");
        editor::SetDownloadPath(browse.Record, "C:\\KORVANTE\\GAMES\\");
        editor::SetUploadPath(browse.Record, "C:\\UP LOAD\\");
        editor::SetAccessEqual(browse.Record, 1);
        editor::SetPreviewArea(browse.Record, 0);
        table.Count = 3;
        browse.Index = 1;
    }
};

// The stored paths end in a backslash and the upload path holds a blank, yet the rows show them
// tidied.
TEST_F(ShowAreaTest, FieldRowsAndColours) {
    editor::ShowArea(browse);
    EXPECT_EQ(Trimmed(RowText(7)), "Record No. 2 of 3");
    EXPECT_EQ(AttrAt(1, 7), console::MakeAttr(10, 0));
    EXPECT_EQ(AttrAt(40, 7), console::MakeAttr(14, 0));
    EXPECT_EQ(Trimmed(RowText(8)), "");
    EXPECT_EQ(Trimmed(RowText(9)), "Download Path..... : C:\\KORVANTE\\GAMES");
    EXPECT_EQ(Trimmed(RowText(10)), "Upload Path....... : C:\\UPLOAD");
    EXPECT_EQ(Trimmed(RowText(11)), "Area Description.. : Games");
    EXPECT_EQ(Trimmed(RowText(12)), "Area Security..... : 42");
    EXPECT_EQ(Trimmed(RowText(13)), "Area Access....... : Equal To User Security");
    EXPECT_EQ(Trimmed(RowText(14)), "Preview Area...... : No");
    // Checking both the first and the last column shows that the rows are painted across their
    // full width, not just under the text.
    for (int row = 8; row <= 14; ++row) {
        EXPECT_EQ(AttrAt(1, row), console::MakeAttr(15, 0)) << row;
        EXPECT_EQ(AttrAt(80, row), console::MakeAttr(15, 0)) << row;
    }
}

// The '#' cells with attribute 0x17 from SetUp must come through both in character and in colour,
// so ShowArea may not clear the whole screen.
TEST_F(ShowAreaTest, LeavesRowsOneToSixAndFifteenToSeventeen) {
    editor::ShowArea(browse);
    for (int row : {1, 2, 3, 4, 5, 6, 15, 16, 17}) {
        EXPECT_EQ(RowText(row), std::string(80, '#')) << row;
        EXPECT_EQ(AttrAt(1, row), 0x17) << row;
    }
}

// Each row is painted only as far as its text goes: row 19 fills all 80 columns, rows 20 and 24
// stop at 78, and row 25 stops at 32, which is why column 33 still has 0x17.
TEST_F(ShowAreaTest, MenuRowsKeepTheirUnwrittenColumns) {
    editor::ShowArea(browse);
    EXPECT_EQ(RowText(18, 24, 56), "\xAF\xAF\xAF KORVANTE File System Menu \xAE\xAE\xAE");
    EXPECT_EQ(RowText(18, 1, 23), std::string(23, ' '));
    EXPECT_EQ(AttrAt(24, 18), console::MakeAttr(14, 0));
    EXPECT_EQ(RowText(19),
              "   <+>................ Next Area                 <->............ Previous Area  ");
    EXPECT_EQ(RowText(20),
              "   <D>............ Download Path                 <U>.............. Upload Path##");
    EXPECT_EQ(RowText(24),
              "   <R>............ Record Number                 <I>.............. Insert Area##");
    EXPECT_EQ(RowText(25), "   <Q>..................... Quit" + std::string(48, '#'));
    EXPECT_EQ(AttrAt(5, 25), console::MakeAttr(15, 0));
    EXPECT_EQ(AttrAt(33, 25), 0x17);
}

// Only the exact value 1 selects the "equal" and "Yes" texts. Testing for nonzero instead would
// turn the 2 and the 255 here into the wrong answers.
TEST_F(ShowAreaTest, FlagsOtherThanOneCountAsNot) {
    editor::SetAccessEqual(browse.Record, 2);
    editor::SetPreviewArea(browse.Record, 1);
    editor::ShowArea(browse);
    EXPECT_EQ(Trimmed(RowText(13)), "Area Access....... : Equal To Or Greater Than User Security");
    EXPECT_EQ(Trimmed(RowText(14)), "Preview Area...... : Yes");
    editor::SetPreviewArea(browse.Record, 255);
    editor::ShowArea(browse);
    EXPECT_EQ(Trimmed(RowText(14)), "Preview Area...... : No");
}

// A record read from disk may claim more text than its field can hold. With a length byte of 255,
// 40 characters are shown: the label takes 21 columns, the text 40, and 19 blanks fill the row.
TEST_F(ShowAreaTest, OversizedLengthByteShowsTheCapacity) {
    browse.Record.Bytes[editor::DescriptionOffset] = 255;
    for (int i = 1; i <= 40; ++i)
        browse.Record.Bytes[editor::DescriptionOffset + i] = 'a';
    editor::ShowArea(browse);
    EXPECT_EQ(RowText(11), "Area Description.. : " + std::string(40, 'a') + std::string(19, ' '));
}

// The bytes include a bell and an escape sequence, which must land in the grid as eight plain
// cells, columns 22 to 29. The explicit length 8 fixes how many bytes are taken.
TEST_F(ShowAreaTest, DescriptionBytesShownAsCells) {
    editor::SetDescription(browse.Record, ShortString(std::string("\x01\x07\x1B[2J\xAE\xAF", 8)));
    editor::ShowArea(browse);
    EXPECT_EQ(RowText(11, 22, 29), std::string("\x01\x07\x1B[2J\xAE\xAF", 8));
}

// The number shown is simply Index + 1, with no check against Count, so an empty table gives 1 for
// index 0 and 0 for index -1.
TEST_F(ShowAreaTest, EmptyFileShowsRecordOneOfZero) {
    table.Count = 0;
    browse.Index = 0;
    editor::ShowArea(browse);
    EXPECT_EQ(Trimmed(RowText(7)), "Record No. 1 of 0");
    browse.Index = -1;
    editor::ShowArea(browse);
    EXPECT_EQ(Trimmed(RowText(7)), "Record No. 0 of 0");
}

}  // namespace
