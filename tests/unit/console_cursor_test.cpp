// The cursor's position and shape.
#include <gtest/gtest.h>

#include "console/cursor.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using ConsoleCursorTest = tarv::console::testing::ConsoleTest;

// Sets the cursor's position and shape and reads both back. Read widens the four bytes from
// ReadCursor to int in a CursorState, so a failed check prints numbers instead of characters.
// Position and shape are kept apart: moving the cursor leaves its lines alone. The setters take
// effect for ReadCursor at once, while the fake terminal sees the result only after FlushScreen.
struct CursorState {
    int column, row, startLine, endLine;
    bool operator==(const CursorState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CursorState& c) {
    return out << "(" << c.column << "," << c.row << " lines " << c.startLine << "," << c.endLine
               << ")";
}

CursorState Read() {
    uint8_t column, row, startLine, endLine;
    ReadCursor(column, row, startLine, endLine);
    return {column, row, startLine, endLine};
}

TEST_F(ConsoleCursorTest, PlaceCursorTakesAnyPosition) {
    // PlaceCursor does no range check: column 0 and row 30 lie off the 80 by 25 grid and still
    // read back.
    PlaceCursor(1, 13);
    EXPECT_EQ(Read(), (CursorState{1, 13, 6, 7}));
    PlaceCursor(0, 30);
    EXPECT_EQ(Read(), (CursorState{0, 30, 6, 7}));
}

TEST_F(ConsoleCursorTest, MoveCursorIgnoresPositionsOffTheGrid) {
    PlaceCursor(7, 9);
    // 81 and 26 are one past the last column and row, and 0 is one before the first, so both ends
    // of each limit are tried.
    const std::pair<int, int> offGrid[] = {{81, 1}, {1, 0}, {0, 5}, {1, 26}, {255, 255}};
    for (const auto& [column, row] : offGrid) {
        MoveCursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
        EXPECT_EQ(Read(), (CursorState{7, 9, 6, 7})) << column << "," << row;
    }
    MoveCursor(80, 25);
    EXPECT_EQ(Read(), (CursorState{80, 25, 6, 7}));
    MoveCursor(1, 1);
    EXPECT_EQ(Read(), (CursorState{1, 1, 6, 7}));
}

TEST_F(ConsoleCursorTest, HiddenCursorReadsBackAsLinesZeroZero) {
    PlaceCursor(3, 4);
    HideCursor();
    CursorState read = Read();
    EXPECT_EQ(read, (CursorState{3, 4, 0, 0}));
    // Setting back what was read keeps the cursor hidden.
    RestoreCursor();
    SetCursorShape(static_cast<uint8_t>(read.startLine), static_cast<uint8_t>(read.endLine));
    EXPECT_EQ(Read(), read);
    FlushScreen();
    EXPECT_EQ(tarv::fake::LastShownScreen().CursorStart, 0);
    EXPECT_EQ(tarv::fake::LastShownScreen().CursorEnd, 0);
}

TEST_F(ConsoleCursorTest, ShapeLinesReadBackReducedToFourBits) {
    // Only the low four bits come back: 0x26 gives 6 and 0x17 gives 7.
    SetCursorShape(0x26, 0x17);
    CursorState read = Read();
    EXPECT_EQ(read.startLine, 6);
    EXPECT_EQ(read.endLine, 7);
    SetCursorShape(3, 5);
    read = Read();
    EXPECT_EQ(read.startLine, 3);
    EXPECT_EQ(read.endLine, 5);
}

TEST_F(ConsoleCursorTest, NormalAndInsertShapesFollowMonochrome) {
    struct Case {
        bool monochrome;
        void (*set)();
        int startLine, endLine;
    };
    const Case cases[] = {
        {false, RestoreCursor, 6, 7}, {true, RestoreCursor, 12, 13}, {false, InsertCursor, 4, 7},
        {true, InsertCursor, 8, 13},  {false, HideCursor, 0, 0},     {true, HideCursor, 0, 0},
    };
    for (const auto& c : cases) {
        monochrome = c.monochrome;
        SetCursorShape(1, 2);
        c.set();
        CursorState read = Read();
        EXPECT_EQ(read.startLine, c.startLine) << "monochrome " << c.monochrome;
        EXPECT_EQ(read.endLine, c.endLine) << "monochrome " << c.monochrome;
    }
}

}  // namespace
