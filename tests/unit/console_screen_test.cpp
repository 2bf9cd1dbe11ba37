// Cell writes: attributes, text, centring, blank areas and boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/box.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using namespace tarv::console::testing;
using ConsoleScreenTest = ConsoleTest;

// The whole grid, to see that a write changed nothing.
std::string GridBytes() {
    // The explicit length keeps zero bytes in the grid from cutting the copy short. The sizeof is
    // right only while screenGrid is an array and not a pointer.
    return std::string(reinterpret_cast<const char*>(screenGrid), sizeof(screenGrid));
}

TEST(MakeAttrTest, NothingIsMasked) {
    // The background counts sixteenfold and the result is one byte: 10 on 12 gives 12 * 16 + 10 =
    // 202. A foreground of 20 reaches into the background bits, and a background of 16 gives 256,
    // which leaves 0.
    const int cases[][3] = {
        {15, 0, 15}, {10, 1, 26}, {10, 12, 202}, {7, 0, 7}, {20, 0, 20}, {0, 16, 0}, {15, 15, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeAttr(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1])), c[2])
            << "fg " << c[0] << " bg " << c[1];
    }
}

TEST(CellIndexTest, ReadingOrderWithRowZeroOffTheGrid) {
    // The index is (row - 1) * 80 + column - 1 with no check on either value, so 80,25 gives 24 *
    // 80 + 79 = 1999.
    EXPECT_EQ(CellIndex(1, 1), 0);
    EXPECT_EQ(CellIndex(80, 25), 1999);
    EXPECT_EQ(CellIndex(0, 2), 79);   // last cell of row 1
    EXPECT_EQ(CellIndex(81, 1), 80);  // first cell of row 2
    // These give -1, -80, -41 and 2000, all outside 0 to 1999. OnGrid has to test the index, since
    // a column off its row can still give a valid one.
    EXPECT_FALSE(OnGrid(CellIndex(0, 1)));
    EXPECT_FALSE(OnGrid(CellIndex(1, 0)));
    EXPECT_FALSE(OnGrid(CellIndex(40, 0)));
    EXPECT_FALSE(OnGrid(CellIndex(1, 26)));
}

TEST_F(ConsoleScreenTest, PutCellOffTheGridIsDropped) {
    std::string before = GridBytes();
    // -1 and GridCells are the nearest indexes outside the grid on either side, where an error of
    // one in the check would show.
    PutCell(-1, 'X', 7);
    PutCell(GridCells, 'X', 7);
    EXPECT_EQ(GridBytes(), before);
}

TEST_F(ConsoleScreenTest, PutTextAttrRunsOnIntoTheNextRow) {
    // Columns 75 to 80 take six characters, and the other four go on at column 1 of row 2.
    PutTextAttr(75, 1, 0x1E, "ABCDEFGHIJ");
    EXPECT_EQ(TextAt(75, 1, 6), "ABCDEF");
    EXPECT_EQ(TextAt(1, 2, 5), "GHIJ.");
    EXPECT_EQ(AttrAt(80, 1), 0x1E);
    EXPECT_EQ(AttrAt(4, 2), 0x1E);
    EXPECT_EQ(AttrAt(5, 2), MarkerAttr);
    EXPECT_EQ(CharAt(74, 1), Marker);
}

TEST_F(ConsoleScreenTest, PutTextAttrDropsWhatFallsOffTheBottom) {
    std::string rowOne = RowText(1);
    PutTextAttr(75, 25, 0x1E, "ABCDEFGHIJ");
    EXPECT_EQ(TextAt(75, 25, 6), "ABCDEF");
    // The last four characters would get indexes 2000 to 2003. They are dropped and do not come
    // round to the top row.
    EXPECT_EQ(RowText(1), rowOne);
}

TEST_F(ConsoleScreenTest, PutTextAttrWritesAllOf255Characters) {
    // 255 is the most a one-byte length can count. It fills three rows of 80 and 15 cells of the
    // fourth.
    std::string text(255, 'x');
    PutTextAttr(1, 1, 7, ShortString(text));
    EXPECT_EQ(RowText(3), std::string(80, 'x'));
    EXPECT_EQ(TextAt(1, 4, 16), std::string(15, 'x') + Marker);
}

TEST_F(ConsoleScreenTest, PutTextAttrOfEmptyTextWritesNothing) {
    std::string before = GridBytes();
    PutTextAttr(1, 1, 7, "");
    EXPECT_EQ(GridBytes(), before);
}

TEST_F(ConsoleScreenTest, PutTextKeepsTheFirstEightyCharacters) {
    std::string text = std::string(80, 'a') + std::string(20, 'b');
    // Unlike PutTextAttr, PutText cuts the text at 80 characters, so from column 1 it cannot reach
    // the next row.
    PutText(1, 3, LightGreen, Blue, ShortString(text));
    EXPECT_EQ(RowText(3), std::string(80, 'a'));
    EXPECT_EQ(RowText(4), std::string(80, Marker));
    EXPECT_EQ(AttrAt(1, 3), 26);
}

TEST_F(ConsoleScreenTest, PutCenteredStartsAtFortyLessHalfTheLength) {
    // The start is 40 less half the length, rounded down: 10 characters start at column 35 and 9
    // start at 36.
    PutCentered(7, White, Black, "0123456789");
    EXPECT_EQ(TextAt(34, 7, 12), ".0123456789.");
    PutCentered(8, White, Black, "012345678");
    EXPECT_EQ(TextAt(35, 8, 11), ".012345678.");
}

TEST_F(ConsoleScreenTest, PutCenteredEightyCharactersStartInTheRowAbove) {
    std::string text = "A" + std::string(78, 'm') + "Z";
    // 40 - 40 gives column 0, which is the same cell as column 80 of the row above. The whole text
    // sits one cell early, and the last cell of row 5 stays unwritten.
    PutCentered(5, White, Black, ShortString(text));
    EXPECT_EQ(CharAt(80, 4), 'A');
    EXPECT_EQ(CharAt(79, 4), Marker);
    EXPECT_EQ(TextAt(1, 5, 79), text.substr(1));
    EXPECT_EQ(CharAt(80, 5), Marker);
}

TEST_F(ConsoleScreenTest, PutCenteredEightyCharactersOnRowOneLoseTheFirst) {
    std::string text = "A" + std::string(78, 'm') + "Z";
    std::string lastRow = RowText(25);
    // The text is cut to 80 characters before it is centred; at its full 88 it would start at
    // column -4. The A then falls on index -1 and is dropped.
    PutCentered(1, White, Black, ShortString(text + "overflow"));
    EXPECT_EQ(TextAt(1, 1, 79), text.substr(1));
    EXPECT_EQ(CharAt(80, 1), Marker);
    EXPECT_EQ(RowText(25), lastRow);
}

TEST_F(ConsoleScreenTest, PutCenteredBetweenPlacesTextInTheGap) {
    // Columns 10 to 70 are 61 wide, and the text starts at 10 plus half the unused width, rounded
    // down: 21 characters leave 40, so column 30. Text of 70 does not fit, starts at the left edge
    // and runs past the right one.
    const std::pair<int, int> cases[] = {{61, 10}, {70, 10}, {60, 10}, {21, 30}, {1, 40}};
    for (const auto& [length, column] : cases) {
        // The cases share row 16, so the grid is filled with markers again before each.
        SetUp();
        std::string text(length, 'q');
        PutCenteredBetween(10, 70, 16, Red, Cyan, ShortString(text));
        EXPECT_EQ(CharAt(column - 1, 16), Marker) << "length " << length;
        EXPECT_EQ(TextAt(column, 16, length), text) << "length " << length;
        EXPECT_EQ(AttrAt(column, 16), MakeAttr(Red, Cyan));
    }
}

TEST_F(ConsoleScreenTest, ClearAreaBlanksEachRowInTheGivenColours) {
    ClearArea(1, 6, 80, 25, White, Black);
    EXPECT_EQ(RowText(5), std::string(80, Marker));
    for (int row = 6; row <= 25; ++row) {
        EXPECT_EQ(RowText(row), std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(AttrAt(1, row), 15);
        EXPECT_EQ(AttrAt(80, row), 15);
    }
}

TEST_F(ConsoleScreenTest, ClearAreaStopsAtColumnEighty) {
    // The width of 99 is cut to 80, so the blanks do not run on into row 6.
    ClearArea(1, 5, 99, 5, Yellow, Blue);
    EXPECT_EQ(RowText(5), std::string(80, ' '));
    EXPECT_EQ(RowText(6), std::string(80, Marker));
}

TEST_F(ConsoleScreenTest, ClearAreaWithTopBelowBottomWritesNothing) {
    std::string before = GridBytes();
    ClearArea(1, 10, 80, 9, White, Black);
    EXPECT_EQ(GridBytes(), before);
}

TEST_F(ConsoleScreenTest, ClearAreaWidthGoesThroughTheEightBitCount) {
    // The width is right - left + 1, here 11, so both end columns are blanked.
    ClearArea(10, 3, 20, 3, White, Black);
    EXPECT_EQ(TextAt(9, 3, 13), "." + std::string(11, ' ') + ".");
    // Right one left of left: width 0, nothing.
    ClearArea(10, 4, 9, 4, White, Black);
    EXPECT_EQ(RowText(4), std::string(80, Marker));
    // Right two left of left: width -1 wraps to 255, which gives one blank.
    ClearArea(10, 5, 8, 5, White, Black);
    EXPECT_EQ(TextAt(9, 5, 3), ". .");
}

TEST_F(ConsoleScreenTest, ClearRowBlanksTheWholeRow) {
    ClearRow(16, LightGrey, Magenta);
    EXPECT_EQ(RowText(16), std::string(80, ' '));
    EXPECT_EQ(AttrAt(80, 16), MakeAttr(LightGrey, Magenta));
    EXPECT_EQ(RowText(17), std::string(80, Marker));
}

// The expected character codes for one style. The edge code serves both top and bottom, and the
// side code both left and right.
struct BoxCase {
    int style;
    uint8_t topLeft, topRight, bottomLeft, bottomRight, edge, side;
};

TEST_F(ConsoleScreenTest, DrawBoxFramesInEachStyleAndBlanksTheInside) {
    // Styles 1 to 4 pick line-drawing sets: single, double, double sides with single edges, and
    // the reverse. Style 0 draws the frame in blanks, and the other styles tried here use the
    // style number itself as the character for the whole frame.
    const BoxCase cases[] = {
        {0, 32, 32, 32, 32, 32, 32},         {1, 218, 191, 192, 217, 196, 179},
        {2, 201, 187, 200, 188, 205, 186},   {3, 214, 183, 211, 189, 196, 186},
        {4, 213, 184, 212, 190, 205, 179},   {7, 7, 7, 7, 7, 7, 7},
        {176, 176, 176, 176, 176, 176, 176},
    };
    for (const auto& c : cases) {
        // Puts the markers back, so a box from the case before cannot satisfy the checks.
        SetUp();
        DrawBox(5, 3, 10, 6, LightRed, Blue, static_cast<int16_t>(c.style));
        // Plain char may be signed, and codes such as 218 would then compare as negative numbers
        // without the cast.
        auto at = [](int column, int row) { return static_cast<uint8_t>(CharAt(column, row)); };
        SCOPED_TRACE("style " + std::to_string(c.style));
        EXPECT_EQ(at(5, 3), c.topLeft);
        EXPECT_EQ(at(10, 3), c.topRight);
        EXPECT_EQ(at(5, 6), c.bottomLeft);
        EXPECT_EQ(at(10, 6), c.bottomRight);
        for (int column = 6; column <= 9; ++column) {
            EXPECT_EQ(at(column, 3), c.edge);
            EXPECT_EQ(at(column, 6), c.edge);
        }
        for (int row = 4; row <= 5; ++row) {
            EXPECT_EQ(at(5, row), c.side);
            EXPECT_EQ(at(10, row), c.side);
            EXPECT_EQ(TextAt(6, row, 4), "    ");
            EXPECT_EQ(AttrAt(7, row), MakeAttr(LightRed, Blue));
        }
        for (int row = 3; row <= 6; ++row) {
            EXPECT_EQ(AttrAt(5, row), MakeAttr(LightRed, Blue));
            EXPECT_EQ(CharAt(4, row), Marker);
            EXPECT_EQ(CharAt(11, row), Marker);
        }
        EXPECT_EQ(TextAt(4, 2, 8), std::string(8, Marker));
        EXPECT_EQ(TextAt(4, 7, 8), std::string(8, Marker));
    }
}

TEST_F(ConsoleScreenTest, DrawBoxTwoRowsHighHasNoSidesAndNoInside) {
    // No row lies between 3 and 4, so the two edge rows are all that is drawn, in the double-line
    // set.
    DrawBox(5, 3, 10, 4, White, Blue, 2);
    EXPECT_EQ(TextAt(5, 3, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(TextAt(5, 4, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(RowText(2), std::string(80, Marker));
    EXPECT_EQ(RowText(5), std::string(80, Marker));
}

TEST_F(ConsoleScreenTest, DrawBoxOneColumnWideShowsTheDrawingOrder) {
    // The top-right corner lands on the top-left one, and the edges of width
    // -1 become a single character right of the box.
    DrawBox(5, 3, 5, 5, White, Blue, 1);
    EXPECT_EQ(TextAt(4, 3, 4), ".\xBF\xC4.");
    // The inside has the same width of -1, which leaves one blank to the right of the side.
    EXPECT_EQ(TextAt(4, 4, 4), ".\xB3 .");
    EXPECT_EQ(TextAt(4, 5, 4), ".\xD9\xC4.");
}

TEST_F(ConsoleScreenTest, BannerAndExitBoxesSpanTheScreen) {
    // With the right corner on column 80, an edge or inside one cell too long would spill into the
    // next row.
    DrawBox(1, 1, 80, 5, LightRed, Blue, 2);
    EXPECT_EQ(static_cast<uint8_t>(CharAt(1, 1)), 201);
    EXPECT_EQ(static_cast<uint8_t>(CharAt(80, 1)), 187);
    EXPECT_EQ(static_cast<uint8_t>(CharAt(80, 5)), 188);
    EXPECT_EQ(TextAt(2, 3, 78), std::string(78, ' '));
    EXPECT_EQ(RowText(6), std::string(80, Marker));
}

TEST_F(ConsoleScreenTest, StartColourFlagsSetByTheClearAndDroppedByLaterWrites) {
    ClearScreenStartColours();
    // ASSERT stops at the first cell that fails, so a broken clear does not report every cell of
    // the grid.
    for (int i = 0; i < GridCells; ++i)
        ASSERT_TRUE(InStartColours(i)) << i;
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    EXPECT_EQ(AttrAt(40, 13), 7);
    PutText(3, 2, White, Blue, "abc");
    EXPECT_TRUE(InStartColours(CellIndex(2, 2)));
    EXPECT_FALSE(InStartColours(CellIndex(3, 2)));
    EXPECT_FALSE(InStartColours(CellIndex(5, 2)));
    EXPECT_TRUE(InStartColours(CellIndex(6, 2)));
    // InStartColours checks the range itself and answers false off the grid, so callers need no
    // OnGrid test first.
    EXPECT_FALSE(InStartColours(-1));
    EXPECT_FALSE(InStartColours(GridCells));
}

TEST_F(ConsoleScreenTest, ClearScreenStartColoursClearsTheTerminalAndHomesTheCursor) {
    // Moves the cursor away first, since it could otherwise be at 1,1 without any homing.
    PlaceCursor(30, 12);
    ClearScreenStartColours();
    EXPECT_EQ(tarv::fake::TerminalClears(), 1);
    uint8_t column, row, startLine, endLine;
    ReadCursor(column, row, startLine, endLine);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
}

TEST_F(ConsoleScreenTest, StartScreenTakesMonochromeFromTheTerminal) {
    tarv::fake::SetColourSwitchedOff(true);
    StartScreen();
    EXPECT_TRUE(monochrome);
    EXPECT_EQ(tarv::fake::TerminalStarts(), 1);
    // StartScreen starts the terminal but does not blank the grid; clearing is a separate call.
    EXPECT_EQ(RowText(1), std::string(80, Marker));
    tarv::fake::SetColourSwitchedOff(false);
    // A second start must bring the flag back to false, which shows that it is assigned each time
    // and not only ever raised.
    StartScreen();
    EXPECT_FALSE(monochrome);
}

TEST_F(ConsoleScreenTest, StartScreenWithoutTerminalOutputLeavesTheTerminalAlone) {
    // Control sequences for a terminal would otherwise end up in a file or pipe.
    tarv::fake::SetOutputIsTerminal(false);
    StartScreen();
    EXPECT_EQ(tarv::fake::TerminalStarts(), 0);
}

TEST_F(ConsoleScreenTest, HaveTerminalAsksThePlatform) {
    EXPECT_TRUE(HaveTerminal());
    tarv::fake::SetHaveTerminal(false);
    EXPECT_FALSE(HaveTerminal());
}

TEST_F(ConsoleScreenTest, FlushScreenHandsOverCellsFlagsAndCursor) {
    ClearScreenStartColours();
    PutText(10, 2, Yellow, Blue, "Hi");
    PlaceCursor(12, 2);
    // The shape is chosen when InsertCursor is called. monochrome is still off at that point, so
    // the lines are 4 to 7, and raising the flag afterwards does not change them to 8 to 13.
    InsertCursor();
    monochrome = true;
    FlushScreen();
    ASSERT_EQ(tarv::fake::FlushCount(), 1);
    const auto& shown = tarv::fake::LastShownScreen();
    int index = CellIndex(10, 2);
    // Cells holds character and attribute in turn, so its index is doubled, while StartColours has
    // one entry for each cell.
    EXPECT_EQ(shown.Cells[2 * index], 'H');
    EXPECT_EQ(shown.Cells[2 * index + 1], MakeAttr(Yellow, Blue));
    EXPECT_EQ(shown.Cells[2 * (index + 1)], 'i');
    // The first cell after "Hi" still has the attribute and the flag from the clear.
    EXPECT_EQ(shown.Cells[2 * (index + 2) + 1], 7);
    EXPECT_FALSE(shown.StartColours[index]);
    EXPECT_TRUE(shown.StartColours[index + 2]);
    EXPECT_EQ(shown.CursorColumn, 12);
    EXPECT_EQ(shown.CursorRow, 2);
    EXPECT_EQ(shown.CursorStart, 4);
    EXPECT_EQ(shown.CursorEnd, 7);
    EXPECT_TRUE(shown.Monochrome);
}

TEST_F(ConsoleScreenTest, FlushScreenShowsNothingWithoutATerminal) {
    tarv::fake::SetOutputIsTerminal(false);
    FlushScreen();
    EXPECT_EQ(tarv::fake::FlushCount(), 0);
}

}  // namespace
