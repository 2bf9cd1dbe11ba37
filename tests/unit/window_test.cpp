// Pop-up windows: the growing box, saving and restoring cells and cursor,
// the window stack's limits and one-line messages.
#include "console/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/box.h"
#include "console/cursor.h"
#include "console/grow_box.h"
#include "console/keyboard.h"
#include "console/save_area.h"
#include "console/screen.h"
#include "console/show_message.h"
#include "platform/text.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using namespace tarv::console::testing;
namespace fake = tarv::fake;

// Wraps the cell array in a struct so that a whole screen can be returned by value and kept in a
// vector, which a bare array does not allow.
struct Grid {
    Cell cells[GridCells];
};

// Copies the live screenGrid, so the result stays as it was while later calls draw over the
// screen.
Grid Snapshot() {
    Grid g;
    std::memcpy(g.cells, screenGrid, sizeof g.cells);
    return g;
}

// Compares the raw bytes, so a cell whose character matches but whose attribute differs still
// counts as a difference.
bool SameGrid(const Grid& a, const Grid& b) {
    return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// Every cell different from its neighbours, so a misplaced restore shows.
void FillPattern() {
    // The character repeats every 26 cells and the attribute every 127. These share no factor, so
    // the pair repeats only after 3302 cells, more than the 2000 of an 80 by 25 screen. A cell put
    // back in the wrong place therefore cannot match by chance.
    for (int i = 0; i < GridCells; ++i) {
        screenGrid[i] = Cell{static_cast<uint8_t>('A' + i % 26), static_cast<uint8_t>(i % 127)};
    }
}

// Filled by RecordRow and emptied in SetUp. idleRow is not reset between tests, so a test that
// installs RecordRow sets the row first.
std::vector<std::string> idleRows;
int idleRow = 25;

// Installed as the idle hook, it reads the screen while ShowMessage waits for its key. That is the
// one moment the message can be seen, since the cells are put back before ShowMessage returns.
void RecordRow() {
    idleRows.push_back(RowText(idleRow));
}

class WindowTest : public ::testing::Test {
  protected:
    // The window stack, the hook and the cursor are globals shared by the tests, so each test
    // starts by setting them anew. The cursor at column 3, row 4 with shape 6 to 7 is the state
    // later tests expect to find again.
    void SetUp() override {
        fake::Reset();
        monochrome = false;
        SetIdleHook(nullptr);
        StartWindows();
        FillPattern();
        PlaceCursor(3, 4);
        SetCursorShape(6, 7);
        idleRows.clear();
    }
    // The hook is a plain global pointer and would otherwise go on running in whichever test comes
    // next.
    void TearDown() override { SetIdleHook(nullptr); }
};

// Collects the boxes in the order ForEachGrowStep hands them over, without drawing, so the
// geometry can be tested apart from the screen.
std::vector<BoxRect> Steps(int16_t l, int16_t t, int16_t r, int16_t b) {
    std::vector<BoxRect> steps;
    ForEachGrowStep(l, t, r, b, [&](const BoxRect& box) { steps.push_back(box); });
    return steps;
}

TEST_F(WindowTest, GrowStepsOfTheMessageBoxesMoveOneColumnPerSide) {
    struct Case {
        int16_t l, t, r, b;
        size_t count;
        int16_t firstLeft, firstRight;
    };
    for (const Case& c : {Case{25, 15, 55, 17, 15, 39, 42}, Case{10, 15, 70, 17, 30, 39, 42}}) {
        std::vector<BoxRect> steps = Steps(c.l, c.t, c.r, c.b);
        ASSERT_EQ(steps.size(), c.count) << c.l << "," << c.r;
        EXPECT_EQ(steps[0].Left, c.firstLeft);
        EXPECT_EQ(steps[0].Right, c.firstRight);
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].Top, c.t);
            EXPECT_EQ(steps[i].Bottom, c.b);
            // For columns 25 to 55 the box starts at 39 to 42. At index 13 it spans 26 to 55, so
            // the right side has arrived and the left lacks one column. The last step moves the
            // left side alone; it is checked after the loop.
            if (i > 0 && i + 1 < steps.size()) {
                EXPECT_EQ(steps[i].Left, std::max<int>(c.l, steps[i - 1].Left - 1));
                EXPECT_EQ(steps[i].Right, std::min<int>(c.r, steps[i - 1].Right + 1));
            }
        }
        EXPECT_EQ(steps[c.count - 2].Left, c.l + 1);
        const BoxRect last = steps.back();
        EXPECT_EQ(last.Left, c.l);
        EXPECT_EQ(last.Right, c.r);
    }
}

TEST_F(WindowTest, GrowStepsOfATallBoxUseTwoColumnsAndOneRow) {
    std::vector<BoxRect> steps = Steps(10, 5, 20, 20);
    // Columns open by two per side and stop at the limits: left goes 14, 12, 10 and right 17, 19,
    // 20. Rows open by one, top from 11 to 5 and bottom from 14 to 20, so the height sets the
    // count of seven and the last four steps grow only in height.
    std::vector<std::vector<int>> expected = {{14, 11, 17, 14}, {12, 10, 19, 15}, {10, 9, 20, 16},
                                              {10, 8, 20, 17},  {10, 7, 20, 18},  {10, 6, 20, 19},
                                              {10, 5, 20, 20}};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<int> got = {steps[i].Left, steps[i].Top, steps[i].Right, steps[i].Bottom};
        EXPECT_EQ(got, expected[i]) << "step " << i;
    }
}

TEST_F(WindowTest, SmallBoxIsDrawnTwiceAtFullSize) {
    // One box is four cells square, the other two cells wide and a single row high. Neither has a
    // smaller starting size, yet two steps still come out, both equal to the full box.
    for (auto [l, t, r, b] : {std::tuple{1, 1, 4, 4}, std::tuple{30, 10, 31, 10}}) {
        std::vector<BoxRect> steps = Steps(l, t, r, b);
        ASSERT_EQ(steps.size(), 2u);
        for (const BoxRect& s : steps) {
            EXPECT_EQ(std::vector<int>({s.Left, s.Top, s.Right, s.Bottom}),
                      std::vector<int>({l, t, r, b}));
        }
    }
}

TEST_F(WindowTest, GrowBoxLeavesTheSameGridAsOneFullBox) {
    DrawBox(25, 15, 55, 17, 10, 12, 2);
    DrawBox(10, 3, 20, 12, 14, 1, 1);
    const Grid expected = Snapshot();
    // Puts the starting pattern back, so both ways of drawing begin from the same cells and the
    // untouched ones compare equal too.
    FillPattern();
    GrowBox(25, 15, 55, 17, 10, 12, 2);
    GrowBox(10, 3, 20, 12, 14, 1, 1);
    EXPECT_TRUE(SameGrid(Snapshot(), expected));
}

// A box wider than the screen gets edges of a single character (RepeatChar
// above 80), so the earlier, narrower steps stay visible: each one is drawn,
// in order.
TEST_F(WindowTest, GrowBoxDrawsEveryStepIntoTheGrid) {
    GrowBox(1, 10, 100, 14, 14, 1, 2);
    const Grid grown = Snapshot();

    // Shows that the comparison further down means something: if the full box alone gave the same
    // grid, skipped steps would go unnoticed.
    FillPattern();
    DrawBox(1, 10, 100, 14, 14, 1, 2);
    EXPECT_FALSE(SameGrid(Snapshot(), grown)) << "the full box alone leaves other cells";

    FillPattern();
    const std::vector<BoxRect> steps = Steps(1, 10, 100, 14);
    // The left side goes from 49 down to 1, one column a step, which makes 49 steps; the right
    // side goes from 52 to 100 alongside it.
    ASSERT_EQ(steps.size(), 49u);
    EXPECT_EQ(std::vector<int>({steps[0].Left, steps[0].Top, steps[0].Right, steps[0].Bottom}),
              std::vector<int>({49, 11, 52, 14}));
    for (const BoxRect& box : steps)
        DrawBox(box.Left, box.Top, box.Right, box.Bottom, 14, 1, 2);
    EXPECT_TRUE(SameGrid(Snapshot(), grown));

    // The step from column 10 to 91, the widest with whole edges, ran its
    // bottom edge on into the first cells of row 15.
    std::memcpy(screenGrid, grown.cells, sizeof grown.cells);
    // Between corners at 10 and 91 lie 80 edge characters, columns 11 to 90. In row 14, columns 81
    // to 90 fall on columns 1 to 10 of row 15.
    EXPECT_EQ(RowText(15, 1, 10), std::string(10, '\xCD'));
    EXPECT_EQ(static_cast<uint8_t>(CharAt(40, 10)), 205);
}

TEST_F(WindowTest, SaveAreaFollowsReadingOrderAndSkipsOffGridCells) {
    // Row 3 from column 78 runs on into row 4; row 25 past column 80 is off the grid.
    Cell wrapped[5];
    // Five cells: columns 78 to 80 of row 3 land in indexes 0 to 2, and columns 1 and 2 of row 4
    // in indexes 3 and 4.
    SaveArea(78, 3, 82, 3, wrapped);
    EXPECT_EQ(wrapped[2].Char, CellAt(80, 3).Char);
    EXPECT_EQ(wrapped[3].Char, CellAt(1, 4).Char);
    EXPECT_EQ(wrapped[4].Attr, CellAt(2, 4).Attr);

    Cell bottom[10];
    for (Cell& c : bottom)
        c = Cell{'#', 99};
    // Columns 75 to 80 give six cells on the grid. The four for columns 81 to 84 must keep the
    // marker '#', which shows that the buffer is skipped over and not filled with something else.
    SaveArea(75, 25, 84, 25, bottom);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bottom[i].Char, CellAt(75 + i, 25).Char);
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(bottom[i].Char, '#');

    const Grid before = Snapshot();
    for (Cell& c : bottom)
        c = Cell{'*', 5};
    RestoreArea(75, 25, 84, 25, bottom);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CellAt(75 + i, 25).Char, '*');
    // Row 25 starts at index 24 * 80 = 1920, so this checks that columns 1 to 74, left of the
    // restored area, were not touched.
    for (int i = 0; i < 74; ++i)
        EXPECT_EQ(CellAt(1 + i, 25).Char, before.cells[24 * 80 + i].Char);

    // Row 0 lies wholly off the grid: nothing read, nothing written.
    FillPattern();
    const Grid pattern = Snapshot();
    Cell none[3] = {{'x', 1}, {'x', 1}, {'x', 1}};
    SaveArea(1, 0, 3, 0, none);
    EXPECT_EQ(none[0].Char, 'x');
    RestoreArea(1, 0, 3, 0, none);
    EXPECT_TRUE(SameGrid(Snapshot(), pattern));
}

TEST_F(WindowTest, OpenThenCloseLeavesCellsAndCursorAsBefore) {
    // Column, row, start and end. The cases cover an ordinary cursor, a shape of 0 to 0, and the
    // last cell of the screen.
    const CursorState shapes[] = {{3, 4, 6, 7}, {12, 20, 0, 0}, {80, 25, 4, 7}};
    for (const CursorState& shape : shapes) {
        FillPattern();
        PlaceCursor(shape.column, shape.row);
        SetCursorShape(shape.start, shape.end);
        const Grid before = Snapshot();

        OpenWindow(25, 15, 55, 17, 10, 12, 2);
        EXPECT_EQ(windowCount, 1);
        EXPECT_EQ(CellAt(25, 15).Char, 201);
        EXPECT_EQ(CellAt(25, 15).Attr, MakeAttr(10, 12));
        EXPECT_EQ(CellAt(55, 17).Char, 188);
        EXPECT_EQ(RowText(16, 26, 54), std::string(29, ' '));
        EXPECT_EQ(Cursor(), shape) << "opening leaves the cursor alone";

        // Changes the window's text and the cursor while the window is open, so the close has to
        // bring back saved state and cannot pass by leaving things alone.
        PutCenteredBetween(25, 55, 16, 10, 12, "Invalid Path Specified!");
        PlaceCursor(40, 16);
        InsertCursor();
        CloseWindow();
        EXPECT_EQ(windowCount, 0);
        EXPECT_TRUE(SameGrid(Snapshot(), before));
        EXPECT_EQ(Cursor(), shape);
    }
}

TEST_F(WindowTest, StackedWindowsCloseStepByStep) {
    const Grid start = Snapshot();
    OpenWindow(25, 15, 55, 17, 10, 12, 2);
    const Grid withFirst = Snapshot();
    SetCursorShape(4, 7);
    PlaceCursor(30, 16);
    // The second overlaps the first's frame, which it must save and put back.
    OpenWindow(40, 16, 70, 20, 15, 4, 1);
    EXPECT_EQ(windowCount, 2);
    EXPECT_EQ(CellAt(40, 16).Char, 218);

    // The cursor was changed between the two opens, so each window needs its own saved copy: this
    // close gives back 30, 16 with shape 4 to 7, the next one the state from SetUp.
    CloseWindow();
    EXPECT_EQ(windowCount, 1);
    EXPECT_TRUE(SameGrid(Snapshot(), withFirst));
    EXPECT_EQ(CellAt(55, 17).Char, 188);
    EXPECT_EQ(Cursor(), (CursorState{30, 16, 4, 7}));

    CloseWindow();
    EXPECT_EQ(windowCount, 0);
    EXPECT_TRUE(SameGrid(Snapshot(), start));
    EXPECT_EQ(Cursor(), (CursorState{3, 4, 6, 7}));
}

TEST_F(WindowTest, CloseWithNoWindowOpenDoesNothing) {
    const Grid before = Snapshot();
    CloseWindow();
    EXPECT_EQ(windowCount, 0);
    EXPECT_TRUE(SameGrid(Snapshot(), before));
    EXPECT_EQ(Cursor(), (CursorState{3, 4, 6, 7}));
}

TEST_F(WindowTest, EleventhWindowIsRefusedAndItsCloseIsConsumed) {
    const Grid start = Snapshot();
    std::vector<Grid> beforeEach;
    for (int i = 0; i < MaxWindows; ++i) {
        beforeEach.push_back(Snapshot());
        // Each window is shifted five columns right and one row down, so it overlaps the one
        // before. The grids match on the way back only if the windows close in reverse order, each
        // with its own saved cells.
        OpenWindow(1 + 5 * i, 1 + i, 20 + 5 * i, 6 + i, static_cast<uint8_t>(i), 1, 2);
    }
    ASSERT_EQ(windowCount, MaxWindows);
    const Grid full = Snapshot();

    // Two refusals in a row, so the stack has to count them; remembering just that one happened
    // would let the second close take down a real window.
    OpenWindow(1, 1, 80, 25, 15, 4, 2);
    OpenWindow(30, 10, 50, 12, 15, 4, 2);
    EXPECT_EQ(windowCount, MaxWindows);
    EXPECT_TRUE(SameGrid(Snapshot(), full)) << "a refused window draws nothing";

    // The closes matching the refused opens restore nothing.
    CloseWindow();
    CloseWindow();
    EXPECT_EQ(windowCount, MaxWindows);
    EXPECT_TRUE(SameGrid(Snapshot(), full));

    for (int i = MaxWindows - 1; i >= 0; --i) {
        CloseWindow();
        EXPECT_EQ(windowCount, i);
        EXPECT_TRUE(SameGrid(Snapshot(), beforeEach[i])) << "after closing window " << i + 1;
    }
    EXPECT_TRUE(SameGrid(Snapshot(), start));
}

TEST_F(WindowTest, StartWindowsEmptiesTheStack) {
    OpenWindow(25, 15, 55, 17, 10, 12, 2);
    StartWindows();
    EXPECT_EQ(windowCount, 0);
    EXPECT_EQ(screenRows, 25);
    // Taken after StartWindows, with the window's stack entry gone, so the close that follows has
    // nothing to restore.
    const Grid before = Snapshot();
    CloseWindow();
    EXPECT_TRUE(SameGrid(Snapshot(), before));
}

TEST_F(WindowTest, ShowMessageOnTheLastRowCoversAndRestoresTheWholeRow) {
    const Grid before = Snapshot();
    // 39 + 8 + 33 = 80 characters, which fill the row up to the last cell of the grid.
    const std::string text = std::string(39, '-') + "Message!" + std::string(33, '=');
    ASSERT_EQ(text.size(), 80u);
    idleRow = 25;
    SetIdleHook(RecordRow);
    fake::PushChar('x');
    uint8_t key = 0;
    ShowMessage(1, 25, 12, 0, ShortString(text), key);

    EXPECT_EQ(key, 'x');
    ASSERT_EQ(idleRows.size(), 1u);
    EXPECT_EQ(idleRows[0], text);
    EXPECT_TRUE(SameGrid(Snapshot(), before));
    EXPECT_EQ(windowCount, 0);
    EXPECT_EQ(Cursor(), (CursorState{3, 4, 6, 7}));
}

TEST_F(WindowTest, ShowMessageTouchesOnlyItsOwnCellsAndReturnsPointerCodes) {
    const Grid before = Snapshot();
    idleRow = 10;
    SetIdleHook(RecordRow);
    fake::PushChar(133);
    uint8_t key = 0;
    // Longer than 80: only the first 80 are shown, wrapping into row 11.
    ShowMessage(5, 10, 15, 0, ShortString(std::string(100, '*')), key);
    EXPECT_EQ(key, 133);
    ASSERT_EQ(idleRows.size(), 1u);
    // Starting at column 5, the row has room for 76 of the 80 characters shown; the other four go
    // to columns 1 to 4 of row 11.
    EXPECT_EQ(idleRows[0], RowText(10, 1, 4) + std::string(76, '*'));
    EXPECT_TRUE(SameGrid(Snapshot(), before));

    idleRows.clear();
    fake::PushExtended(72);
    ShowMessage(10, 10, 15, 0, "Hello", key);
    // An extended key comes back as its scan code plus 128: 72 + 128 = 200.
    EXPECT_EQ(key, 200);
    EXPECT_EQ(idleRows[0], RowText(10, 1, 9) + "Hello" + RowText(10, 15, 80));
    EXPECT_TRUE(SameGrid(Snapshot(), before));
}

// Writes over the message while it waits, as a clock painter would.
void PaintOverMessage() {
    // Eight cells from column 1 of row 25, all within the 80 that the message in the next test
    // covers and saves.
    PutText(1, 25, 14, 1, "12:34:56");
}

TEST_F(WindowTest, IdleWritesInsideTheMessageAreUndone) {
    const Grid before = Snapshot();
    SetIdleHook(PaintOverMessage);
    fake::PushChar(13);
    uint8_t key = 0;
    ShowMessage(1, 25, 12, 0, tarv::platform::RepeatChar(80, ' '), key);
    // The saved cells must go back after the last run of the hook, or the painted time would
    // remain on the row.
    EXPECT_TRUE(SameGrid(Snapshot(), before));
}

}  // namespace
