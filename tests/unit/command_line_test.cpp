// The command tail and its switch lookups: the tail from the arguments, the
// response file's lines, and how switches and values are found in it.
#include "editor/commands/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/commands/argument_reading.h"
#include "editor/commands/response_file.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using tarv::platform::ShortString;

// The tail built from these arguments (after the program name).
ShortString TailFrom(std::vector<std::string> args) {
    // The arguments are taken by value, so their buffers stay alive and writable through the call
    // that reads the pointers. The program name fills slot 0, which the join skips.
    std::vector<char*> argv = {const_cast<char*>("tarv")};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return JoinCommandTail(static_cast<int>(argv.size()), argv.data());
}

// The command line the lookups below read, and its tail.
CommandLine commandLine;
// A reference into commandLine, so assigning a text to CommandTail is all a test needs to do
// before a lookup. It stays valid when InitFrom assigns the whole object anew.
ShortString& CommandTail = commandLine.Tail;

// Unlike TailFrom, this takes the full start-up path, which also reads a response file and can set
// Cut. The result replaces what an earlier test left behind.
void InitFrom(std::vector<std::string> args) {
    std::vector<char*> argv = {const_cast<char*>("tarv")};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    commandLine = InitCommandTail(static_cast<int>(argv.size()), argv.data());
}

// This and the wrappers after it fill in the shared commandLine. The editor:: prefix picks the
// real function; without it the call would not name the namespace it means.
int16_t FindParam(const ShortString& name, bool takesValue) {
    return editor::FindParam(commandLine, name, takesValue);
}

ShortString ScanValue(int16_t start) {
    return editor::ScanValue(commandLine, start);
}

ShortString ParamText(const ShortString& name) {
    return editor::ParamText(commandLine, name);
}

int32_t ParamNumber(const ShortString& name) {
    return editor::ParamNumber(commandLine, name);
}

bool ReadParamNumber(const ShortString& name, int32_t& number) {
    return editor::ReadParamNumber(commandLine, name, number);
}

bool ListRequested() {
    return editor::ListRequested(commandLine);
}

void WriteText(const std::string& name, const std::string& text) {
    filetest::WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Every argument brings its own blank, even an empty one, which is why {""} gives " " and no
// arguments give "". Quotes are not added around an argument with a blank in it.
TEST(Switches, ArgumentsJoinedBehindOneBlankAndCutAt127) {
    EXPECT_EQ(TailFrom({}), "");
    EXPECT_EQ(TailFrom({""}), " ");
    EXPECT_EQ(TailFrom({"/a:3", "/s:20"}), " /a:3 /s:20");
    EXPECT_EQ(TailFrom({"two words", "x"}), " two words x");
    std::string longer(200, 'L');
    ShortString cut = TailFrom({"/a:3", longer});
    EXPECT_EQ(cut.size(), 127);
    EXPECT_EQ(cut, (" /a:3 " + longer).substr(0, 127));
}

// Both numbers are looked up in the same tail; 0 is expected where a switch is absent or its value
// can't be read.
struct NumberCase {
    const char* tail;
    int32_t area;
    int32_t level;
};

// An unquoted dash ends a value, so /s:-5 reads an empty text and gives 0, while the quoted "-5"
// gives -5. "$" marks hexadecimal: $10 is 16. Values must fit 32 signed bits, so 2147483648 gives
// 0 but "-2147483648" is read. When a switch is repeated, the first one counts.
TEST(Switches, SwitchesAndTheirNumbers) {
    const NumberCase cases[] = {
        {" /a:3 /s:20", 3, 20},
        {" /A=3 -S=20", 3, 20},
        {" /a:3/s:20", 3, 20},
        {" -a:3-s:20", 3, 20},
        {" /a:3 /s:-5", 3, 0},
        {" /a:3 /s:\"-5\"", 3, -5},
        {" /a:3 /s:'-5'", 3, -5},
        {" /s:+5", 0, 5},
        {" /s:$10", 0, 16},
        {" /s:$ff", 0, 255},
        {" /s:\"-$10\"", 0, -16},
        {" /s:$7FFFFFFF", 0, 2147483647},
        {" /s:$80000000", 0, 0},
        {" /s:2147483647", 0, 2147483647},
        {" /s:2147483648", 0, 0},
        {" /s:\"-2147483648\"", 0, INT32_MIN},
        {" /s:\"-2147483649\"", 0, 0},
        {" /s:000000000000000012", 0, 12},
        {" /s:70000", 0, 70000},
        {" /s:\"  7  \"", 0, 7},
        {" /s:12abc", 0, 0},
        {" /s:$", 0, 0},
        {" /s:\"+\"", 0, 0},
        {" /s:", 0, 0},
        {" /a:3", 3, 0},
        {" /a 3 /s 20", 0, 0},
        {" /abc:1 /a:2", 2, 0},
        {" /a:3 /s:20 /a:4 /s:30", 3, 20},
        // An opening quote without a closing one runs to the end of the
        // tail; /s is still found, since the search knows no quotes.
        {" /a:\"3 /s:20", 0, 20},
        {" /s:20 /a", 0, 20},
        {" /a:4\t/s:9", 0, 9},
        {"", 0, 0},
    };
    for (const NumberCase& c : cases) {
        CommandTail = c.tail;
        EXPECT_EQ(ParamNumber("/a"), c.area) << c.tail;
        EXPECT_EQ(ParamNumber("/s"), c.level) << c.tail;
    }
}

// ParamNumber's 0 stands for absent and unreadable too; ReadParamNumber
// tells them from a real 0.
TEST(Switches, ReadNumberTellsAbsentAndUnreadableFromZero) {
    struct Case {
        const char* tail;
        bool read;
        int32_t level;
    } cases[] = {
        {" /s:0", true, 0},       {" /s:\"0\"", true, 0},
        {" /s:$0", true, 0},      {" /s:-0", false, 77},
        {" /s:\"-0\"", true, 0},  {" /s:20", true, 20},
        {" /s:-5", false, 77},    {" /s:", false, 77},
        {" /s", false, 77},       {" /s 20", false, 77},
        {" /x:20", false, 77},    {" /security:50", false, 77},
        {" /s:12abc", false, 77}, {" /s:2147483648", false, 77},
        {" /s:\" \"", false, 77}, {" /s:\"  7 \"", true, 7},
        {"", false, 77},
    };
    for (const Case& c : cases) {
        CommandTail = c.tail;
        // 77 appears in no tail, so finding it afterwards shows that a failed read leaves the
        // caller's variable alone.
        int32_t level = 77;
        EXPECT_EQ(ReadParamNumber("/s", level), c.read) << c.tail;
        EXPECT_EQ(level, c.level) << c.tail;
    }
}

// Quotes are dropped wherever they stand, so x"y"z gives xyz, and they keep dashes, slashes and
// blanks in the value. Unquoted, MY-LIST.TXT ends at its dash and gives MY.
TEST(Switches, ValuesAsText) {
    struct Case {
        const char* tail;
        const char* name;
        const char* value;
    } cases[] = {
        {" /cmdline:MY-LIST.TXT", "/cmdline", "MY"},
        {" /cmdline:\"MY-LIST.TXT\"", "/cmdline", "MY-LIST.TXT"},
        {" /cmdline:'jobs/night ly.txt' /a:1", "/cmdline", "jobs/night ly.txt"},
        {" /CMDLINE=list.txt", "/cmdline", "list.txt"},
        {" /a:\"3 /s:20", "/a", "3 /s:20"},
        {" /a:x\"y\"z", "/a", "xyz"},
        {" /a:3 /s", "/s", ""},
        {" /a:", "/a", ""},
        {" /a: 3", "/a", ""},
        {" /a:/s:3", "/a", ""},
        {" /s:3", "/a", ""},
    };
    for (const Case& c : cases) {
        CommandTail = c.tail;
        EXPECT_EQ(ParamText(c.name), c.value) << c.tail;
    }
}

// Positions count from 1 and point at the slash or dash: in " /abc:1 /a:2" the second switch
// starts at 9. A switch that takes a value may end the tail but may not be followed by a blank;
// one without may be followed by a blank or another switch, but not by a colon. 0 means not found.
TEST(Switches, FindParamPositions) {
    struct Case {
        const char* tail;
        const char* name;
        bool takesValue;
        int16_t at;
    } cases[] = {
        {" /abc:1 /a:2", "/a", true, 9},
        {" -A=2", "/a", true, 2},
        {" /a", "/a", true, 2},
        {" /a 3", "/a", true, 0},
        {" /list", "/list", false, 2},
        {" /list /a:1", "/list", false, 2},
        {" /LIST-a:1", "/list", false, 2},
        {" /listing /list", "/list", false, 11},
        {" /list:x", "/list", false, 0},
        {"", "/a", true, 0},
    };
    for (const Case& c : cases) {
        CommandTail = c.tail;
        EXPECT_EQ(FindParam(c.name, c.takesValue), c.at) << c.tail;
    }
}

// Starting on a separator gives an empty value, as at 6, the dash. Position 15 is one past the 14
// characters, and 0 is FindParam's "not found", so both must give an empty text too.
TEST(Switches, ScanValueStopsAtBlankDashAndSlash) {
    CommandTail = " x:ab-cd/ef gh";
    EXPECT_EQ(ScanValue(4), "ab");
    EXPECT_EQ(ScanValue(6), "");
    EXPECT_EQ(ScanValue(7), "cd");
    EXPECT_EQ(ScanValue(10), "ef");
    EXPECT_EQ(ScanValue(13), "gh");
    EXPECT_EQ(ScanValue(15), "");
    EXPECT_EQ(ScanValue(0), "");
    CommandTail = " 'a b'-c";
    EXPECT_EQ(ScanValue(2), "a b");
}

// Only the blank character is trimmed; a leading tab stays.
TEST(Switches, TrimBlanksOnlyAtTheEnds) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks(""), "");
    EXPECT_EQ(TrimBlanks("\t5 "), "\t5");
}

// The listing takes no other switch: with one it is refused, not guessed.
TEST(Switches, ListOnlyAlone) {
    struct Case {
        std::vector<std::string> args;
        bool list;
    } cases[] = {
        {{"/list"}, true},
        {{"-LIST"}, true},
        {{"/list", "/s:5"}, false},
        {{"/list", "/a:3"}, false},
        {{"/a:0", "/list"}, false},
        {{"/lister"}, false},
        {{"X"}, false},
        {{"/list:all"}, false},
    };
    // Goes through InitFrom so that the answer comes from a tail built out of real arguments.
    for (const Case& c : cases) {
        InitFrom(c.args);
        EXPECT_EQ(ListRequested(), c.list) << ::testing::PrintToString(c.args);
    }
}

// Resets the fake platform before each test, so no state set up by an earlier test carries over.
class ResponseFileTest : public ::testing::Test {
  protected:
    void SetUp() override { fake::Reset(); }
    filetest::TempDir dir_;
};

// The /cmdline switch itself stays in the tail, and the final line end adds no blank after /s:20.
TEST_F(ResponseFileTest, LinesFollowTheTailEachBehindABlank) {
    WriteText("resp.txt", "/a:3\n/s:20\n");
    InitFrom({"/cmdline:resp.txt"});
    EXPECT_EQ(CommandTail, " /cmdline:resp.txt /a:3 /s:20");
    EXPECT_EQ(ParamNumber("/a"), 3);
    EXPECT_EQ(ParamNumber("/s"), 20);
}

// CR LF is one line end and a lone CR is one as well. The byte 1A ends the file, so /s:99 is not
// read. An empty line still adds its blank, which leaves two between "two" and "three".
TEST_F(ResponseFileTest, PcLineEndsAndTheEndOfFileMark) {
    WriteText("r", "/a:3\r\n/s:20\r\n\x1A/s:99\r\n");
    InitFrom({"/cmdline:r"});
    EXPECT_EQ(CommandTail, " /cmdline:r /a:3 /s:20");
    WriteText("r", "one\rtwo\n\nthree");
    InitFrom({"/cmdline:r"});
    EXPECT_EQ(CommandTail, " /cmdline:r one two  three");
}

// Lookups take the first match, and the file's text is appended behind the arguments, so /a:2 is
// met before the file's /a:3.
TEST_F(ResponseFileTest, TheCommandLineComesFirstAndWins) {
    WriteText("r", "/a:3 /s:20");
    InitFrom({"/a:2", "/cmdline:r"});
    EXPECT_EQ(ParamNumber("/a"), 2);
    EXPECT_EQ(ParamNumber("/s"), 20);
}

// The switch takes 11 characters and the lines of a and b 101 each, 213 so far. One more blank
// leaves room for 41 of the 100 c's, and Cut records that text was lost.
TEST_F(ResponseFileTest, TailCutAt255) {
    std::string lines;
    for (int i = 0; i < 5; ++i)
        lines += std::string(100, static_cast<char>('a' + i)) + "\n";
    WriteText("r", lines);
    InitFrom({"/cmdline:r"});
    ASSERT_EQ(CommandTail.size(), 255);
    std::string expected = " /cmdline:r " + std::string(100, 'a') + " " + std::string(100, 'b') +
                           " " + std::string(100, 'c');
    EXPECT_EQ(CommandTail, expected.substr(0, 255));
    EXPECT_TRUE(commandLine.Cut);
}

// A line of 10,000 characters gives its first 255 at most.
TEST_F(ResponseFileTest, LongLineTakesItsStart) {
    // The /s:20 lies within the part that is kept; /s:99 and /s:77 lie beyond it and must not turn
    // up.
    WriteText("r", "/a:3 /s:20 " + std::string(10000, 'x') + " /s:99\n/s:77\n");
    InitFrom({"/cmdline:r"});
    EXPECT_EQ(CommandTail.size(), 255);
    EXPECT_EQ(ParamNumber("/s"), 20);
    EXPECT_TRUE(commandLine.Cut);
}

// The file is stored in capitals and asked for in lower case, so the lookup can't rely on a
// case-sensitive file system finding it.
TEST_F(ResponseFileTest, ThePlainNameIsFoundWhateverItsCase) {
    WriteText("NIGHTLY.TXT", "/a:4");
    InitFrom({"/cmdline:nightly.txt"});
    EXPECT_EQ(ParamNumber("/a"), 4);
}

// A /cmdline inside the file is not followed.
TEST_F(ResponseFileTest, OneLevelOnly) {
    WriteText("one", "/cmdline:two /a:1");
    WriteText("two", "/s:5");
    // Had the inner file been read, its /s:5 would stand at the end of the tail.
    InitFrom({"/cmdline:one"});
    EXPECT_EQ(CommandTail, " /cmdline:one /cmdline:two /a:1");
}

// What cannot be opened as a text file leaves the tail as it was: nothing
// there, a directory, a device without end, a pipe nobody writes to.
TEST_F(ResponseFileTest, WhatIsNoTextFileIsLetBe) {
    std::filesystem::create_directory("dir");
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
    // this test instead of failing it.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    for (const char* name : {"missing", "dir", "/dev/zero", "fifo", "/dev/null"}) {
        // The quotes are needed for the device names, whose slashes would otherwise end the value
        // at once.
        std::string arg = std::string("/cmdline:\"") + name + "\"";
        InitFrom({"/a:1", arg});
        EXPECT_EQ(CommandTail, " /a:1 " + arg) << name;
    }
}

// In the first call a blank ends the value, in the second a slash does, so the name is empty both
// times. The file r exists with /s:5 in it, which would show in the tail if it were read.
TEST_F(ResponseFileTest, EmptyNameReadsNothing) {
    WriteText("r", "/s:5");
    InitFrom({"/cmdline:", "r"});
    EXPECT_EQ(CommandTail, " /cmdline: r");
    InitFrom({"/cmdline:/r"});
    EXPECT_EQ(CommandTail, " /cmdline:/r");
}

}  // namespace
