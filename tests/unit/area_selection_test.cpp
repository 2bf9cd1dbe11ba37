// The areas /a names: one, a range, a list, all; and what is refused.
#include "editor/commands/area_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarv::editor::IsManyAreaForm;
using tarv::editor::ParseAreaSelection;

// Each case allows areas 1 to 10 and compares the whole vector, so order and repeats count:
// "7,2,9" must come back as 2, 7, 9, and the overlapping "1..3,2..4,9" as 1, 2, 3, 4, 9.
TEST(AreaSelection, NamedAreasAscendingEachOnce) {
    struct Case {
        const char* text;
        std::vector<int> areas;
    } cases[] = {
        {"3", {3}},
        {"2..4", {2, 3, 4}},
        {"5..5", {5}},
        {"7,2,9", {2, 7, 9}},
        {"1..3,2..4,9", {1, 2, 3, 4, 9}},
        {"all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"ALL", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"10", {10}},
    };
    for (const Case& c : cases) {
        std::vector<int> areas;
        std::string why;
        EXPECT_TRUE(ParseAreaSelection(c.text, 10, areas, why)) << c.text << ": " << why;
        EXPECT_EQ(areas, c.areas) << c.text;
    }
}

// The messages are compared word for word. A well-formed number outside the table gets the "no
// area" text, so "3..11" blames 11 alone, while a malformed piece is quoted by itself: "+3,4"
// quotes only "+3". A number too long to read counts as malformed.
TEST(AreaSelection, RefusalsSayWhy) {
    struct Case {
        const char* text;
        int count;
        const char* why;
    } cases[] = {
        {"0", 10, "there is no area 0 (the table holds 10)"},
        {"11", 10, "there is no area 11 (the table holds 10)"},
        {"3..11", 10, "there is no area 11 (the table holds 10)"},
        {"4..2", 10, "the range 4..2 is empty"},
        {"1,,2", 10, "\"\" is no area number or range"},
        {"1,", 10, "\"\" is no area number or range"},
        {"..3", 10, "\"..3\" is no area number or range"},
        {"1...3", 10, "\"1...3\" is no area number or range"},
        {"1..3..5", 10, "\"1..3..5\" is no area number or range"},
        {"x", 10, "\"x\" is no area number or range"},
        {"+3,4", 10, "\"+3\" is no area number or range"},
        {"$A,1", 10, "\"$A\" is no area number or range"},
        {"", 10, "no area named"},
        {"all", 0, "the table holds no area"},
        {"99999999999", 10, "\"99999999999\" is no area number or range"},
    };
    for (const Case& c : cases) {
        // The list starts with an entry in it, so finding it empty afterwards proves that a
        // refusal clears what the caller passed in.
        std::vector<int> areas = {1};
        std::string why;
        EXPECT_FALSE(ParseAreaSelection(c.text, c.count, areas, why)) << c.text;
        EXPECT_TRUE(areas.empty()) << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

// The form is judged from the text alone, without an area count. A single number, "$1F" and the
// empty text all fall outside it.
TEST(AreaSelection, OnlyRangesListsAndAllAreManyForms) {
    EXPECT_TRUE(IsManyAreaForm("1..2"));
    EXPECT_TRUE(IsManyAreaForm("1,2"));
    EXPECT_TRUE(IsManyAreaForm("All"));
    EXPECT_FALSE(IsManyAreaForm("3"));
    EXPECT_FALSE(IsManyAreaForm("$1F"));
    EXPECT_FALSE(IsManyAreaForm(""));
}

}  // namespace
