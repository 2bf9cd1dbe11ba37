// JSON text written and read back.
#include "editor/fields/json_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using tarv::editor::JsonError;
using tarv::editor::JsonInteger;
using tarv::editor::JsonKind;
using tarv::editor::JsonMember;
using tarv::editor::JsonObjectText;
using tarv::editor::JsonString;
using tarv::editor::JsonValue;
using tarv::editor::JsonValueLimit;
using tarv::editor::ParseJson;

TEST(JsonText, StringsAreEscapedAsTheStandardAsks) {
    struct Case {
        // A std::string, since the row with a zero byte has to keep all three of its bytes; a
        // plain C string would end after the a.
        std::string text;
        const char* json;
    } cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\FILES\\", "\"C:\\\\FILES\\\\\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        {"\x01\x1F\n\t", "\"\\u0001\\u001f\\u000a\\u0009\""},
        {"\x7F/", "\"\x7F/\""},
        {"G\xC3\xA9n\xC3\xA9ral \xE2\x96\x91 \xF0\x9F\x98\x80",
         "\"G\xC3\xA9n\xC3\xA9ral \xE2\x96\x91 \xF0\x9F\x98\x80\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

TEST(JsonText, EveryCharacterComesBackFromItsString) {
    // Every ASCII byte, and characters of two, three and four bytes at the
    // edges of their lengths.
    std::string all;
    for (int b = 0; b < 128; ++b)
        all += static_cast<char>(b);
    // In order: U+0080 and U+07FF, U+0800 and U+FFFF, then U+D7FF and U+E000 on either side of the
    // surrogates, then U+10000 and U+10FFFF. An off-by-one in a length or surrogate check loses
    // one of these.
    all +=
        "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80"
        "\xF4\x8F\xBF\xBF";
    JsonValue value;
    JsonError error;
    // Parsing what JsonString wrote ties the two together: an escape that the writer uses and the
    // reader refuses fails here.
    ASSERT_TRUE(ParseJson(JsonString(all), value, error)) << error.Why;
    ASSERT_EQ(value.Kind, JsonKind::String);
    EXPECT_EQ(value.Text, all);
}

TEST(JsonText, ObjectTextKeepsTheOrderOfItsMembers) {
    JsonObjectText object;
    EXPECT_EQ(object.Text(), "{}");
    object.Add("area", int64_t{-3});
    object.Add("field", "a\"b");
    // AddJson puts its text in as it stands, so the array stays an array, while the string given
    // to Add above is quoted and escaped.
    object.AddJson("list", "[1,2]");
    EXPECT_EQ(object.Text(), "{\"area\":-3,\"field\":\"a\\\"b\",\"list\":[1,2]}");
}

TEST(JsonText, ReadsEveryKindOfValue) {
    // The text packs the edge cases together: a byte order mark, white space around the document,
    // each short escape, and the pair D83D DE00, which has to join into the one character U+1F600,
    // four bytes in UTF-8.
    const std::string text =
        "\xEF\xBB\xBF { \"n\": null, \"t\": true, \"f\": false, \"i\": -12,\n"
        "  \"x\": 1.5e+3, \"s\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\",\n"
        "  \"a\": [ [], {}, [1, [2]] ] } \r\n";
    JsonValue value;
    JsonError error;
    ASSERT_TRUE(ParseJson(text, value, error)) << error.Line << ":" << error.Column << error.Why;
    ASSERT_EQ(value.Kind, JsonKind::Object);
    ASSERT_EQ(value.Members.size(), 7u);
    const char* keys[] = {"n", "t", "f", "i", "x", "s", "a"};
    // Members keep the order of the document; sorted keys would begin with "a".
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(value.Members[i].Key, keys[i]);
    EXPECT_EQ(JsonMember(value, "n")->Kind, JsonKind::Null);
    EXPECT_TRUE(JsonMember(value, "t")->Bool);
    EXPECT_EQ(JsonMember(value, "f")->Kind, JsonKind::Bool);
    EXPECT_FALSE(JsonMember(value, "f")->Bool);
    // A number is kept as the text it was written in, so 1.5e+3 does not become 1500 and no digits
    // are lost before JsonInteger looks at it.
    EXPECT_EQ(JsonMember(value, "i")->Number, "-12");
    EXPECT_EQ(JsonMember(value, "x")->Number, "1.5e+3");
    EXPECT_EQ(JsonMember(value, "s")->Text, "\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    const JsonValue& a = *JsonMember(value, "a");
    ASSERT_EQ(a.Items.size(), 3u);
    EXPECT_EQ(a.Items[0].Kind, JsonKind::Array);
    EXPECT_EQ(a.Items[1].Kind, JsonKind::Object);
    // The third item is [1, [2]], its second item is [2], and the first item of that is 2.
    EXPECT_EQ(a.Items[2].Items[1].Items[0].Number, "2");
    EXPECT_EQ(JsonMember(value, "missing"), nullptr);
    // Where values stand: the byte order mark takes no column.
    EXPECT_EQ(value.Line, 1);
    EXPECT_EQ(value.Column, 2);
    EXPECT_EQ(JsonMember(value, "x")->Line, 2);
    // The position is that of the value, not of its key: two spaces, "x" in columns 3 to 5, the
    // colon in 6, a space in 7, and the number from 8.
    EXPECT_EQ(JsonMember(value, "x")->Column, 8);
    EXPECT_EQ(a.Line, 3);
    EXPECT_EQ(a.Column, 8);
}

TEST(JsonText, RefusalsSayWhereAndWhy) {
    // Lines and columns count from 1, and a column is a character, not a byte: in the row with
    // text after a string holding U+00E9, the x is in column 5 although it is the sixth byte. Bad
    // numbers are reported at the character that breaks them, lone surrogates at the backslash
    // that starts their escape.
    struct Case {
        std::string text;
        int line;
        int column;
        // A null reason marks the row that must be read, 64 arrays deep. The 65th bracket is
        // refused in column 65. An object is a level too: after the five characters that open it,
        // the 64th bracket is level 65 and stands in column 69.
        const char* why;
    } cases[] = {
        {"", 1, 1, "a value is missing at the end of the text"},
        {"  \n ", 2, 2, "a value is missing at the end of the text"},
        {"[1,]", 1, 4, "no value starts with ']'"},
        {"[1 2]", 1, 4, "',' or ']' expected after an item, not '2'"},
        {"[1", 1, 3, "an array is not closed"},
        {"{\"a\":1,}", 1, 8, "a key in double quotes expected, not '}'"},
        {"{\"a\" 1}", 1, 6, "':' expected after a key, not '1'"},
        {"{\"a\":1 \"b\":2}", 1, 8, "',' or '}' expected after a member, not '\"'"},
        {"{\"a\":1,\n \"a\":2}", 2, 2, "the key \"a\" is given twice"},
        {"{a:1}", 1, 2, "a key in double quotes expected, not 'a'"},
        {"1 2", 1, 3, "text after the end of the document: '2'"},
        {"True", 1, 1, "no value starts with 'T'"},
        {"nul", 1, 1, "no value starts with 'n' (true, false and null are lower case)"},
        {"'a'", 1, 1, "no value starts with '''"},
        {"012", 1, 2, "a number has no leading zeros"},
        {"-", 1, 2, "a number needs a digit, not the end of the text"},
        {"1.", 1, 3, "a number needs a digit after its point, not the end of the text"},
        {"1e+", 1, 4, "a number needs a digit in its exponent, not the end of the text"},
        {"+1", 1, 1, "no value starts with '+'"},
        {"\"ab", 1, 4, "a string is not closed"},
        {"\"a\tb\"", 1, 3, "the control character U+0009 stands in a string unescaped"},
        {"\"\\x\"", 1, 3, "no escape \\'x' in a string"},
        {"\"\\u12g4\"", 1, 6, "\\u needs four hex digits, not 'g'"},
        {"\"\\uDC00\"", 1, 2, "\\uDC00 is a lone low surrogate"},
        {"\"\\uD800\"", 1, 2, "\\uD800 is a high surrogate without its low one"},
        {"\"\\uD800\\u0041\"", 1, 2, "\\uD800 is a high surrogate without its low one"},
        {"\"\xC3\xA9\xFF\"", 1, 3, "a string holds a byte that is no UTF-8"},
        {"\"\xC0\xAF\"", 1, 2, "a string holds a byte that is no UTF-8"},
        {"\"\xED\xA0\x80\"", 1, 2, "a string holds a byte that is no UTF-8"},
        {"\"\xF4\x90\x80\x80\"", 1, 2, "a string holds a byte that is no UTF-8"},
        {"[\xC3\xA9]", 1, 2, "no value starts with U+00E9"},
        {"[\xFF]", 1, 2, "no value starts with a byte that is no UTF-8"},
        {"\"\xC3\xA9\" x", 1, 5, "text after the end of the document: 'x'"},
        {std::string(64, '[') + std::string(64, ']'), 0, 0, nullptr},
        {std::string(65, '['), 1, 65, "nested deeper than 64 levels"},
        {"{\"a\":" + std::string(64, '['), 1, 69, "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        JsonValue value;
        JsonError error;
        const bool read = ParseJson(c.text, value, error);
        if (c.why == nullptr) {
            EXPECT_TRUE(read) << c.text << ": " << error.Why;
            // A document that was read has no error to compare, so the row's line and column go
            // unused.
            continue;
        }
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(error.Why, c.why) << c.text;
        EXPECT_EQ(error.Line, c.line) << c.text;
        EXPECT_EQ(error.Column, c.column) << c.text;
    }
}

// A short document of many small values would cost far more memory than
// its text; the limit counts every value, the arrays that hold them too.
TEST(JsonText, ADocumentOfTooManyValuesIsRefused) {
    // Builds an array of that many zeros: 3 gives [0,0,0], which counts as four values, the array
    // being one.
    const auto zeros = [](int64_t items) {
        std::string text = "[";
        for (int64_t i = 0; i < items; ++i)
            text += i == 0 ? "0" : ",0";
        return text + "]";
    };
    JsonValue value;
    JsonError error;
    // One zero less than the limit, plus the array itself, is exactly the limit and still passes.
    ASSERT_TRUE(ParseJson(zeros(JsonValueLimit - 1), value, error)) << error.Why;
    EXPECT_EQ(value.Items.size(), static_cast<size_t>(JsonValueLimit - 1));
    ASSERT_FALSE(ParseJson(zeros(JsonValueLimit), value, error));
    EXPECT_EQ(error.Why, "more than " + std::to_string(JsonValueLimit) + " values in the document");
    EXPECT_EQ(error.Line, 1);
    // Zeros stand in columns 2, 4, 6 and so on, so the last of them is in column 2 *
    // JsonValueLimit. That zero is the first value over the limit, which shows that parsing stops
    // right there.
    EXPECT_EQ(error.Column, static_cast<int>(2 * JsonValueLimit));
    // Neither inner array is over the limit alone, but together with the outer one they are: the
    // count runs over the whole document and does not start again for each array.
    ASSERT_FALSE(ParseJson("[" + zeros(JsonValueLimit / 2) + "," + zeros(JsonValueLimit / 2) + "]",
                           value, error));
}

// However many keys an object has, one given twice is found, and none
// given once is taken for another.
TEST(JsonText, KeysOfALargeObjectAreCheckedEach) {
    // The closing brace is left off so that the same text serves twice, once closed as it is and
    // once with a repeated key added.
    std::string text = "{";
    // These members are values too, so a JsonValueLimit lowered beneath their number makes this
    // test fail as well.
    constexpr int Keys = 100000;
    for (int i = 0; i < Keys; ++i)
        text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":" + std::to_string(i);
    JsonValue value;
    JsonError error;
    ASSERT_TRUE(ParseJson(text + "}", value, error)) << error.Why;
    ASSERT_EQ(value.Members.size(), static_cast<size_t>(Keys));
    EXPECT_EQ(JsonMember(value, "k99999")->Number, "99999");
    // The repeated key has its twin far back among the others, so comparing it with its neighbours
    // alone would miss it.
    ASSERT_FALSE(ParseJson(text + ",\"k4711\":0}", value, error));
    EXPECT_EQ(error.Why, "the key \"k4711\" is given twice");
}

TEST(JsonText, IntegersAreTakenOnlyWholeAndInRange) {
    constexpr int64_t Most = std::numeric_limits<int64_t>::max();
    constexpr int64_t Least = std::numeric_limits<int64_t>::min();
    // Both ends of a range belong to it, as 999 in 1 to 999 shows. Numbers just past either end of
    // int64_t are refused rather than wrapped. Form counts as well as value: 1.0 and 1e2 are
    // refused although they are whole, and so is a string of digits.
    struct Case {
        const char* text;
        int64_t lowest;
        int64_t highest;
        bool taken;
        int64_t number;
    } cases[] = {
        {"0", 0, 1, true, 0},
        {"-0", 0, 1, true, 0},
        {"999", 1, 999, true, 999},
        {"1000", 1, 999, false, 0},
        {"-32768", -32768, 32767, true, -32768},
        {"-32769", -32768, 32767, false, 0},
        {"9223372036854775807", Least, Most, true, Most},
        {"9223372036854775808", Least, Most, false, 0},
        {"-9223372036854775808", Least, Most, true, Least},
        {"-9223372036854775809", Least, Most, false, 0},
        {"99999999999999999999999", Least, Most, false, 0},
        {"1.0", 0, 10, false, 0},
        {"1e2", 0, 1000, false, 0},
        {"\"5\"", 0, 10, false, 0},
        {"true", 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        JsonValue value;
        JsonError error;
        // Every text here is valid JSON, even the one of 23 digits; the refusal has to come from
        // JsonInteger.
        ASSERT_TRUE(ParseJson(c.text, value, error)) << c.text;
        // No row expects -77, so finding it afterwards proves that a refused value left the
        // caller's number untouched.
        int64_t number = -77;
        EXPECT_EQ(JsonInteger(value, c.lowest, c.highest, number), c.taken) << c.text;
        EXPECT_EQ(number, c.taken ? c.number : -77) << c.text;
    }
}

}  // namespace
