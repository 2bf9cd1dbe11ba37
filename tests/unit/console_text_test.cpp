// Text functions.
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"

namespace {

using namespace tarv::platform;

// Checks the text helpers on literal inputs, mostly as tables of cases that a loop runs and
// compares as std::string. The tests share no state and need no fixture. Numbers in the tables are
// plain int and are cast to the uint8_t parameter at the call, so a case must stay within 0 to
// 255.
struct RepeatCase {
    int count;
    std::string expected;
};

// The limit lies between 80 and 81: a larger count is not cut to 80 but gives a single character.
TEST(RepeatCharTest, CountsAboveEightyGiveOneCharacter) {
    const RepeatCase cases[] = {
        {0, ""}, {1, "*"}, {3, "***"}, {80, std::string(80, '*')}, {81, "*"}, {255, "*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RepeatChar(static_cast<uint8_t>(c.count), '*').str(), c.expected)
            << "count " << c.count;
    }
}

// The bytes just outside a-z and A-Z guard the ends of the range.
TEST(ToUpperTest, OnlyLowerCaseAsciiLettersChange) {
    EXPECT_EQ(ToUpper("abc xyz 09").str(), "ABC XYZ 09");
    // The neighbours of a-z and code page letters stay.
    EXPECT_EQ(ToUpper("`{@[\x84\x81").str(), "`{@[\x84\x81");
    EXPECT_EQ(ToUpper("MiXeD").str(), "MIXED");
}

struct StripCase {
    char mode;
    char ch;
    std::string text;
    std::string expected;
};

// L strips the leading run, R the trailing run, B both, and A every occurrence, inner ones too. An
// unknown mode returns the text unchanged.
TEST(StripCharsTest, ModesTakenWithoutRegardToCase) {
    const StripCase cases[] = {
        {'L', ' ', "  a b  ", "a b  "},
        {'l', ' ', "  a b  ", "a b  "},
        {'R', ' ', "  a b  ", "  a b"},
        {'r', ' ', "  a b  ", "  a b"},
        {'B', ' ', "  a b  ", "a b"},
        {'b', ' ', "  a b  ", "a b"},
        {'A', ' ', "  a b  ", "ab"},
        {'a', ' ', " C:\\ MY DIR ", "C:\\MYDIR"},
        {'R', '\\', "C:\\FILES\\\\", "C:\\FILES"},
        {'B', '-', "----", ""},
        {'X', ' ', "  a  ", "  a  "},
        {' ', ' ', "  a  ", "  a  "},
        {'A', 'z', "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripChars(c.mode, c.ch, ShortString(c.text)).str(), c.expected)
            << "mode " << c.mode << " text '" << c.text << "'";
    }
}

// Counting from 1 leaves 0 free to mean not found, also for an empty text.
TEST(LastCharPosTest, OneBasedPositionOfTheLastOccurrence) {
    EXPECT_EQ(LastCharPos(':', "C:\\FILES"), 2);
    EXPECT_EQ(LastCharPos(':', "C:\\A:B"), 5);
    EXPECT_EQ(LastCharPos('a', "aXa"), 3);
    EXPECT_EQ(LastCharPos(':', "NOCOLON"), 0);
    EXPECT_EQ(LastCharPos(':', ""), 0);
    EXPECT_EQ(LastCharPos('x', ShortString(std::string(255, 'x'))), 255);
}

TEST(NumberTextTest, SignedThirtyTwoBitDecimal) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. It has
    // no positive counterpart in 32 bits either.
    const std::pair<int32_t, std::string> cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1000, "1000"},
        {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(NumberText(value).str(), expected);
}

struct CenterCase {
    std::string text;
    int width;
    char fill;
    std::string expected;
};

// Half the difference, rounded down, goes to the left. "abc" in 6 gets one fill before and two
// after; "abcdefg" in 4 loses one character before and two after, leaving "bcde".
TEST(CenterInFieldTest, PadsShortTextsAndTakesTheMiddleOfLongOnes) {
    const CenterCase cases[] = {
        {"ab", 6, '.', "..ab.."},    {"abc", 6, '.', ".abc.."},  // odd remainder goes right
        {"abc", 3, '.', "abc"},      {"", 3, '-', "---"},       {"abcdefgh", 4, ' ', "cdef"},
        {"abcdefg", 4, ' ', "bcde"}, {"abc", 0, ' ', ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CenterInField(ShortString(c.text), static_cast<uint8_t>(c.width), c.fill).str(),
                  c.expected)
            << "'" << c.text << "' in " << c.width;
    }
}

TEST(CenterInFieldTest, MessageLineOfEightyColumns) {
    std::string line = CenterInField("Invalid!", 80, ' ').str();
    ASSERT_EQ(line.size(), 80u);
    // Eight characters in 80 leave 72, half of which come before the text.
    EXPECT_EQ(line.find("Invalid!"), 36u);
}

}  // namespace
