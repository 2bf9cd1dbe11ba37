// The line a terminal smaller than 80 x 24 shows while the program runs.
#include "platform/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarv::platform;

// The longest form that fits the width; never a line that would wrap, and
// never one cut inside a number.
TEST(SizeNotice, LongestFormThatFitsTheWidth) {
    struct Case {
        int Columns;
        int Rows;
        const char* Text;
    } cases[] = {
        {79, 25, "tarv needs 80 x 24; the terminal is now 79 x 25."},
        {60, 20, "tarv needs 80 x 24; the terminal is now 60 x 20."},
        {48, 20, "tarv needs 80 x 24; the terminal is now 48 x 20."},
        {47, 20, "tarv needs 80 x 24, has 47 x 20"},
        {30, 9, "tarv needs 80 x 24, has 30 x 9"},
        {29, 9, "needs 80x24, has 29x9"},
        {21, 9, "needs 80x24, has 21x9"},
        {20, 9, "needs 80x24"},
        {12, 4, "needs 80x24"},
        {10, 4, "80x24"},
        {5, 4, "80x24"},
        {4, 4, ""},
        {1, 1, ""},
    };
    for (const Case& c : cases) {
        std::string text = SizeNoticeText(c.Columns, c.Rows);
        EXPECT_EQ(text, c.Text) << c.Columns;
        EXPECT_LE(text.size(), static_cast<size_t>(c.Columns)) << c.Columns;
    }
}

// The terminal is cleared in its own colours and the line starts at the
// top-left.
TEST(SizeNotice, ClearsThenWritesAtTheTopLeft) {
    std::string out = "before";
    AppendSizeNotice(60, 20, out);
    EXPECT_EQ(out.rfind("before", 0), 0u);
    size_t clear = out.find("\x1b[2J");
    size_t home = out.find("\x1b[H");
    size_t reset = out.find("\x1b[0m");
    size_t text = out.find("tarv needs 80 x 24; the terminal is now 60 x 20.");
    ASSERT_NE(clear, std::string::npos);
    ASSERT_NE(home, std::string::npos);
    ASSERT_NE(reset, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(reset, clear);
    EXPECT_LT(home, text);
    EXPECT_LT(clear, text);
    EXPECT_EQ(out.substr(text), "tarv needs 80 x 24; the terminal is now 60 x 20.");
}

}  // namespace
