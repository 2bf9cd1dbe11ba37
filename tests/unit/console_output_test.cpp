// Console text output at the cursor, pauses, tones and the program's end.
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cursor.h"
#include "console/screen.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using namespace tarv::console::testing;
namespace fake = tarv::fake;
using ConsoleOutputTest = ConsoleTest;

// Checks text written at the cursor, and the pauses, tones and exit that go with it. On a
// terminal, text goes into the grid, where control characters move the cursor or ring the bell,
// and the result is shown at once. Without a terminal the same calls send plain text and leave the
// grid alone. Cells that were not written still hold the fixture's marker, which shows as a dot in
// the expected strings.
std::pair<int, int> CursorAt() {
    uint8_t column, row, startLine, endLine;
    ReadCursor(column, row, startLine, endLine);
    return {column, row};
}

TEST_F(ConsoleOutputTest, TextGoesInAtTheCursorInStartColours) {
    PlaceCursor(5, 10);
    WriteConsoleText("^C");
    EXPECT_EQ(TextAt(4, 10, 4), ".^C.");
    EXPECT_EQ(AttrAt(5, 10), 7);
    EXPECT_TRUE(InStartColours(CellIndex(5, 10)));
    EXPECT_TRUE(InStartColours(CellIndex(6, 10)));
    // The cursor now stands on column 7, but only cells that received a character are flagged.
    EXPECT_FALSE(InStartColours(CellIndex(7, 10)));
    EXPECT_EQ(CursorAt(), std::make_pair(7, 10));
}

TEST_F(ConsoleOutputTest, LineBreakGoesToColumnOneOfTheNextRow) {
    PlaceCursor(5, 10);
    WriteConsoleText("^C\r\n");
    EXPECT_EQ(CursorAt(), std::make_pair(1, 11));
    // A line break moves the cursor and writes no cell, so the new row keeps its markers.
    EXPECT_EQ(RowText(11), std::string(80, Marker));
}

TEST_F(ConsoleOutputTest, CarriageReturnAlone) {
    PlaceCursor(1, 3);
    // The return goes to column 1 without erasing, so X replaces only the a.
    WriteConsoleText("abc\rX");
    EXPECT_EQ(TextAt(1, 3, 4), "Xbc.");
    EXPECT_EQ(CursorAt(), std::make_pair(2, 3));
}

TEST_F(ConsoleOutputTest, LineFeedAloneKeepsTheColumn) {
    PlaceCursor(4, 3);
    // After "ab" the cursor is at column 6, and the line feed moves it down from there.
    WriteConsoleText("ab\ncd");
    EXPECT_EQ(TextAt(4, 3, 2), "ab");
    EXPECT_EQ(TextAt(6, 4, 2), "cd");
}

TEST_F(ConsoleOutputTest, TextRunsOnPastColumnEighty) {
    PlaceCursor(79, 3);
    WriteConsoleText("ABC");
    EXPECT_EQ(TextAt(79, 3, 2), "AB");
    EXPECT_EQ(TextAt(1, 4, 2), "C.");
    EXPECT_EQ(CursorAt(), std::make_pair(2, 4));
}

TEST_F(ConsoleOutputTest, LineFeedOnTheBottomRowScrollsTheGrid) {
    PutText(1, 2, White, Blue, "second row");
    PutText(1, 25, White, Blue, "last row");
    PlaceCursor(1, 25);
    // The text overwrites "last row" on row 25, and its line feed then moves every row up by one,
    // leaving the text on row 24.
    WriteConsoleText("Runtime error 103 at 0000:0000.\r\n");
    EXPECT_EQ(TextAt(1, 1, 10), "second row");
    EXPECT_EQ(AttrAt(1, 1), MakeAttr(White, Blue));
    // The start colour flags scroll along with their cells, so the moved row keeps its own
    // colours.
    EXPECT_FALSE(InStartColours(CellIndex(1, 1)));
    EXPECT_EQ(TextAt(1, 24, 31), "Runtime error 103 at 0000:0000.");
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    EXPECT_EQ(AttrAt(80, 25), 7);
    EXPECT_TRUE(InStartColours(CellIndex(80, 25)));
    EXPECT_EQ(CursorAt(), std::make_pair(1, 25));
}

TEST_F(ConsoleOutputTest, WrapOnTheBottomRowScrollsToo) {
    PlaceCursor(80, 25);
    // The x fills the last cell, the wrap scrolls it up to row 24, and the y starts the fresh
    // bottom row.
    WriteConsoleText("xy");
    EXPECT_EQ(CharAt(80, 24), 'x');
    EXPECT_EQ(TextAt(1, 25, 2), "y ");
    EXPECT_EQ(CursorAt(), std::make_pair(2, 25));
}

TEST_F(ConsoleOutputTest, BellRingsAndWritesNoCell) {
    PlaceCursor(10, 10);
    WriteConsoleText("\a\a");
    EXPECT_EQ(fake::BellCount(), 2);
    EXPECT_EQ(RowText(10), std::string(80, Marker));
    EXPECT_EQ(CursorAt(), std::make_pair(10, 10));
}

TEST_F(ConsoleOutputTest, StartColourFlagsDroppedByALaterPutText) {
    PlaceCursor(1, 5);
    WriteConsoleText("plain");
    // The flag is kept for each cell, so this write clears it for column 2 alone.
    PutText(2, 5, Yellow, Blue, "X");
    EXPECT_TRUE(InStartColours(CellIndex(1, 5)));
    EXPECT_FALSE(InStartColours(CellIndex(2, 5)));
    EXPECT_TRUE(InStartColours(CellIndex(3, 5)));
}

TEST_F(ConsoleOutputTest, OutputIsShownAtOnce) {
    WriteConsoleText("A");
    EXPECT_EQ(fake::FlushCount(), 1);
    EXPECT_EQ(fake::LastShownScreen().Cells[0], 'A');
    EXPECT_TRUE(fake::LastShownScreen().StartColours[0]);
    // The cursor has already moved past the A when the screen is shown.
    EXPECT_EQ(fake::LastShownScreen().CursorColumn, 2);
}

TEST_F(ConsoleOutputTest, WriteConsoleLineEndsWithALineBreak) {
    PlaceCursor(30, 7);
    WriteConsoleLine("done");
    EXPECT_EQ(TextAt(30, 7, 4), "done");
    EXPECT_EQ(CursorAt(), std::make_pair(1, 8));
}

TEST_F(ConsoleOutputTest, WithoutTerminalTheTextGoesOutPlain) {
    fake::SetOutputIsTerminal(false);
    WriteConsoleText("Area 3\a");
    WriteConsoleLine(" updated");
    // Control characters are passed on as text here: the bell byte stays in the output without
    // ringing, and the line ends in a bare line feed.
    EXPECT_EQ(fake::PlainOutput(), "Area 3\a updated\n");
    EXPECT_EQ(RowText(1), std::string(80, Marker));
    EXPECT_EQ(fake::FlushCount(), 0);
    EXPECT_EQ(fake::BellCount(), 0);
}

TEST_F(ConsoleOutputTest, DelayShowsTheScreenThenSleeps) {
    Delay(250);
    EXPECT_EQ(fake::FlushCount(), 1);
    EXPECT_EQ(fake::TotalSleptMs(), 250);
    // Sleeping moves the fake clock, so 250 ms shows as 25 hundredths.
    EXPECT_EQ(fake::Now().Hundredths, 25);
}

TEST_F(ConsoleOutputTest, PlayToneShowsTheScreenThenSounds) {
    PlayTone(800, 150);
    PlayTone(600, 100);
    // Each tone shows the screen for itself, hence two flushes.
    EXPECT_EQ(fake::FlushCount(), 2);
    const std::vector<std::pair<int, int>> expected = {{800, 150}, {600, 100}};
    EXPECT_EQ(fake::Tones(), expected);
}

TEST_F(ConsoleOutputTest, EndProgramEndsWithTheCode) {
    // EndProgram does not return, so each check runs it in a child process.
    EXPECT_EXIT(EndProgram(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(EndProgram(0), ::testing::ExitedWithCode(0), "");
}

}  // namespace
