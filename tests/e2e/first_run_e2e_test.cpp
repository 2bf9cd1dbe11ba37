// What a sysop meets first: a terminal of 80 x 24, the update and the
// script commands on any terminal, the last line after each way the program
// ends, the sample of the README's first command, and the small terminal's
// notice at every width.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

constexpr int Wait = 10000;

const std::vector<Area> ThreeAreas = {
    {"General Utilities", "C:\\DL\\", "C:\\UL\\", 10, 0, 0},
    {"New Uploads", "C:\\DL\\NEW\\", "C:\\UL\\", 20, 1, 0},
    {"Sysop Only", "C:\\DL\\SYSOP\\", "C:\\UL\\", 255, 0, 1},
};

// The table with area (1-based) at level.
std::string WithLevel(std::vector<Area> areas, int area, int16_t level) {
    areas[area - 1].Security = level;
    return FileBytes(areas);
}

// A shell in the pty that saves the terminal's settings, runs script (tarv
// is "$0", args are "$@"), then prints "TTY SAME" or "TTY CHANGED" and what
// script left in $out, and stays a while.
LaunchOptions InShell(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args = {}) {
    LaunchOptions options;
    options.Argv = {"/bin/sh", "-c",
                    "before=$(stty -g); " + script +
                        "; after=$(stty -g); "
                        "if [ \"$before\" = \"$after\" ]; then t=SAME; else t=CHANGED; fi; "
                        "echo \"TTY $t $out\"; sleep 30",
                    TARV_BINARY};
    options.Argv.insert(options.Argv.end(), args.begin(), args.end());
    options.WorkDir = dir;
    return options;
}

// make_sample with one argument, in dir.
LaunchOptions MakeSample(const std::string& dir, const char* argument) {
    LaunchOptions options;
    options.Argv = {MAKE_SAMPLE_BINARY, argument};
    options.WorkDir = dir;
    return options;
}

// The row the shell's line starts on, 0 when it is not there.
int ShellRow(const Session& s) {
    for (int row = 1; row <= s.Rows(); ++row) {
        if (Row(s, row).rfind("TTY ", 0) == 0)
            return row;
    }
    return 0;
}

// The last row of the browse screen's menu: the Quit line and the clock.
bool IsQuitLine(const std::string& row) {
    return row.rfind("   <Q>..................... Quit", 0) == 0 &&
           std::regex_search(row, std::regex("[0-9]:[0-9][0-9]:[0-9][0-9] [ap]\\.m\\.$"));
}

// 1. On 80 x 24 the browse screen runs with rows 1 to 24 and leaves out row
// 25; nothing scrolls, keys work, and a size change goes on by the same
// rule: 23 rows show the notice, 24 the screen again, 25 all of it.
TEST(EightyByTwentyFour, TheBrowseScreenRunsWithoutItsLastRow) {
    Board board(ThreeAreas);
    Session s;
    LaunchOptions options = TarvLaunch(board.dir, {}, {{"TARV_DRIVE_C", board.Drive().string()}});
    options.Rows = 24;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    EXPECT_EQ(s.ResizeRequests(), 0);
    EXPECT_EQ(s.CellGlyph(1, 1), "╔");
    EXPECT_EQ(s.CellGlyph(80, 5), "╝");
    EXPECT_EQ(Row(s, 24).rfind("   <R>............ Record Number", 0), 0u) << s.ScreenText();
    // A second goes by: the clock of row 25 draws nothing.
    s.Pump(1300);
    EXPECT_FALSE(s.ContainsText("Quit")) << s.ScreenText();
    EXPECT_TRUE(s.ScrolledLines().empty()) << s.ScreenText();
    s.SendChar('s');
    ASSERT_TRUE(WaitForPrompt(s, "New Security Level for Area? ")) << s.ScreenText();
    s.Send("42\r");
    ASSERT_TRUE(s.WaitForText(12, "Area Security..... : 42", Wait)) << s.ScreenText();
    EXPECT_EQ(board.Table(), WithLevel(ThreeAreas, 1, 42));

    s.Resize(23, 80);
    ASSERT_TRUE(s.WaitFor(
        [&] { return Row(s, 1) == "tarv needs 80 x 24; the terminal is now 80 x 23."; }, Wait))
        << s.ScreenText();
    s.Resize(24, 80);
    ASSERT_TRUE(s.WaitFor(
        [&] { return s.CellGlyph(1, 1) == "╔" && Row(s, 7) == "Record No. 1 of 3"; }, Wait))
        << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("Quit")) << s.ScreenText();
    s.Resize(25, 80);
    ASSERT_TRUE(s.WaitFor([&] { return IsQuitLine(Row(s, 25)); }, Wait)) << s.ScreenText();
    Quit(s);
}

// 2. The update and the script commands need no screen: whatever the size
// and TERM, they do their work, leave the terminal as found and end with 0.
// Where the screen cannot be shown nothing is drawn, not one escape byte.
TEST(HeadlessCommands, WorkWhateverTheTerminalsSizeAndType) {
    const struct Case {
        int Rows, Columns;
        const char* Term;  // nullptr: unset
        bool Drawn;        // the update's banner and exit screen
    } cases[] = {
        {24, 80, "xterm-256color", true}, {20, 60, "xterm-256color", false},
        {20, 60, nullptr, false},         {24, 80, "dumb", false},
        {25, 80, "dumb", false},          {24, 80, nullptr, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.Columns) + "x" + std::to_string(c.Rows) + " " +
                                 (c.Term != nullptr ? c.Term : "unset");
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Session s;
        LaunchOptions options =
            InShell(dir.Path(),
                    "\"$0\" /a:2 /s:77; a=$?; \"$0\" /a:1,3 /s:55; b=$?; "
                    "\"$0\" /a:1..3 /s:9 /n > dry.txt; c=$?; \"$0\" /list > list.txt; d=$?; "
                    "out=\"RCS $a $b $c $d\"");
        options.Rows = c.Rows;
        options.Columns = c.Columns;
        if (c.Term != nullptr)
            options.Env.emplace_back("TERM", c.Term);
        else
            options.Unset.push_back("TERM");
        ASSERT_TRUE(s.Start(options)) << s.Error();
        ASSERT_TRUE(s.WaitForScreenText("TTY ", Wait)) << what << "\n" << s.ScreenText();
        EXPECT_TRUE(s.ContainsText("TTY SAME RCS 0 0 0 0")) << what << "\n" << s.ScreenText();
        std::vector<Area> expected = ThreeAreas;
        expected[0].Security = 55;
        expected[1].Security = 77;
        expected[2].Security = 55;
        EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(expected)) << what;
        EXPECT_NE(dir.Read("list.txt").find("2\t77\t"), std::string::npos) << what;
        EXPECT_EQ(s.ContainsText("Thank you for using TARV.EXE"), c.Drawn) << what << "\n"
                                                                           << s.ScreenText();
        if (!c.Drawn) {
            EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << what;
        }
        EXPECT_FALSE(s.ContainsText("tarv needs")) << what << "\n" << s.ScreenText();
    }
}

// Where the screen cannot be shown, a failure is a plain line too.
TEST(HeadlessCommands, AFailureOnATerminalWithoutAScreenIsAPlainLine) {
    TempDir dir;
    Session s;
    LaunchOptions options = InShell(dir.Path(), "\"$0\" /a:2 /s:77; out=\"RC=$?\"");
    options.Rows = 20;
    options.Columns = 60;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("TTY ", Wait)) << s.ScreenText();
    EXPECT_EQ(Row(s, 1), "TARVREA.DAT not found!") << s.ScreenText();
    EXPECT_EQ(Row(s, 3), "TTY SAME RC=1") << s.ScreenText();
    EXPECT_EQ(s.Output().find('\x1b'), std::string::npos);
}

// 3. Each way the program ends at the browse screen leaves its message on a
// line of its own below everything it drew and the shell's line below that.
enum class Ending { CtrlC, CtrlCAtAQuestion, KillInt, Terminate, RuntimeError, FatalMessage };

struct EndingCase {
    Ending How;
    const char* Message;  // the program's, or the shell's for a signal tarv says nothing of
    const char* Code;
    int Rows;
};

class LastLine : public ::testing::TestWithParam<EndingCase> {};

TEST_P(LastLine, StandsBelowTheScreenAndThePromptBelowIt) {
    const EndingCase c = GetParam();
    Board board(ThreeAreas);
    // A backup name that leads to the table itself refuses the purge's copy.
    if (c.How == Ending::FatalMessage) {
        ASSERT_EQ(symlink("TARVREA.DAT", board.dir.File("TARVREA.$$$").c_str()), 0);
    }
    Session s;
    LaunchOptions options = InShell(board.Folder().string(), "\"$0\"; out=\"RC=$?\"");
    options.Env.emplace_back("TARV_DRIVE_C", board.Drive().string());
    options.Rows = c.Rows;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    // The screen's last row shown: the Quit line, or on 24 rows the one above.
    auto lastRowShown = [&](const std::string& row) {
        return c.Rows == 24 ? row.rfind("   <R>............ Record Number", 0) == 0
                            : IsQuitLine(row);
    };
    ASSERT_TRUE(s.WaitFor([&] { return lastRowShown(Row(s, c.Rows < 25 ? c.Rows : 25)); }, Wait))
        << s.ScreenText();
    const pid_t tarv = ChildOf(s.Pid());
    ASSERT_GT(tarv, 0);
    switch (c.How) {
        case Ending::CtrlC:
            s.Send("\x03");
            break;
        case Ending::CtrlCAtAQuestion:
            s.SendChar('f');
            ASSERT_TRUE(WaitForPrompt(s, "New Area Description? ")) << s.ScreenText();
            s.Send("Half typed\x03");
            break;
        case Ending::KillInt:
            ASSERT_EQ(kill(tarv, SIGINT), 0);
            break;
        case Ending::Terminate:
            ASSERT_EQ(kill(tarv, SIGTERM), 0);
            break;
        case Ending::RuntimeError:
            ASSERT_EQ(unlink(board.dir.File("TARVREA.DAT").c_str()), 0);
            s.SendChar('+');
            break;
        case Ending::FatalMessage:
            s.SendChar('p');
            ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? ")) << s.ScreenText();
            s.Send("1\r");
            ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", Wait)) << s.ScreenText();
            s.SendChar('y');
            break;
    }
    ASSERT_TRUE(s.WaitForScreenText("TTY ", Wait)) << s.ScreenText();
    const int shell = ShellRow(s);
    ASSERT_GE(shell, 3) << s.ScreenText();
    EXPECT_EQ(Row(s, shell), std::string("TTY SAME RC=") + c.Code) << s.ScreenText();
    int above = shell - 1;
    if (c.Message != nullptr) {
        EXPECT_TRUE(std::regex_match(Row(s, above), std::regex(c.Message))) << s.ScreenText();
        --above;
    }
    EXPECT_TRUE(lastRowShown(Row(s, above))) << s.ScreenText();
    // A taller terminal keeps the whole screen in place; one of 25 rows
    // scrolls it up by the lines below it, the banner's top first.
    if (c.Rows > 27) {
        EXPECT_EQ(above, 25) << s.ScreenText();
        EXPECT_TRUE(s.ScrolledLines().empty()) << s.ScreenText();
    } else {
        ASSERT_FALSE(s.ScrolledLines().empty()) << s.ScreenText();
        EXPECT_EQ(s.ScrolledLines()[0].rfind("╔══", 0), 0u) << s.ScrolledLines()[0];
    }
}

std::string EndingName(const ::testing::TestParamInfo<EndingCase>& info) {
    static const char* const names[] = {"CtrlC",     "CtrlCAtAQuestion", "KillInt",
                                        "Terminate", "RuntimeError",     "FatalMessage"};
    return std::string(names[static_cast<int>(info.param.How)]) + "On" +
           std::to_string(info.param.Rows) + "Rows";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LastLine,
    ::testing::Values(EndingCase{Ending::CtrlC, "\\^C", "255", 25},
                      EndingCase{Ending::CtrlCAtAQuestion, "\\^C", "255", 25},
                      EndingCase{Ending::KillInt, "\\^C", "255", 25},
                      EndingCase{Ending::Terminate, "Terminated", "143", 25},
                      EndingCase{Ending::RuntimeError,
                                 "Runtime error 103 at [0-9A-F]{4}:[0-9A-F]{4}\\.", "103", 25},
                      EndingCase{Ending::FatalMessage, "Unable to create backup file!", "1", 25},
                      EndingCase{Ending::CtrlC, "\\^C", "255", 24},
                      EndingCase{Ending::RuntimeError,
                                 "Runtime error 103 at [0-9A-F]{4}:[0-9A-F]{4}\\.", "103", 24},
                      EndingCase{Ending::CtrlC, "\\^C", "255", 30},
                      EndingCase{Ending::Terminate, "Terminated", "143", 30}),
    EndingName);

// After a normal end the prompt still comes at row 13, under the exit
// screen, nothing scrolled.
TEST(LastLine, ANormalEndLeavesThePromptAtRowThirteen) {
    Board board(ThreeAreas);
    Session s;
    LaunchOptions options = InShell(board.Folder().string(), "\"$0\"; out=\"RC=$?\"");
    options.Env.emplace_back("TARV_DRIVE_C", board.Drive().string());
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    s.SendChar('q');
    ASSERT_TRUE(s.WaitForScreenText("TTY ", Wait)) << s.ScreenText();
    EXPECT_EQ(Row(s, 13), "TTY SAME RC=0") << s.ScreenText();
    EXPECT_TRUE(s.ScrolledLines().empty());
}

// 12. The sample of the README's first command: its areas' folders are made
// inside the sample's folder and nowhere else, D and U take the sample's own
// paths, and /check finds nothing to report.
TEST(Sample, OpensOnItsOwnDriveWithEveryFolderMade) {
    TempDir dir;
    const std::string sample = dir.File("sample");
    {
        Session make;
        ASSERT_TRUE(make.Start(MakeSample(dir.Path(), "sample"))) << make.Error();
        ExitStatus status = make.WaitExit(Wait);
        ASSERT_TRUE(status.Exited && status.Code == 0) << Describe(status) << make.ScreenText();
    }
    std::vector<std::string> top;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        top.push_back(entry.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"sample"});

    // As the README runs it: in the sample's folder, drive C: its folder c.
    const char* const drive = "TARV_DRIVE_C=\"$PWD/c\" ";
    Session check;
    ASSERT_TRUE(check.Start(InShell(sample, std::string(drive) + "\"$0\" /check; out=\"RC=$?\"")))
        << check.Error();
    ASSERT_TRUE(check.WaitForScreenText("TTY ", Wait)) << check.ScreenText();
    EXPECT_EQ(Row(check, 1), "TARVREA.DAT: 12 areas, no problems") << check.ScreenText();
    EXPECT_EQ(Row(check, 2), "TTY SAME RC=0") << check.ScreenText();

    Session s;
    ASSERT_TRUE(s.Start(InShell(sample, std::string(drive) + "\"$0\"; out=\"RC=$?\"")))
        << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 12")) << s.ScreenText();
    const std::string before = dir.Read("sample/TARVREA.DAT");
    for (int area = 1; area <= 12; ++area) {
        const std::string download = Row(s, 9).substr(21);
        const std::string upload = Row(s, 10).substr(21);
        s.SendChar('d');
        ASSERT_TRUE(WaitForPrompt(s, "New Download Path? ")) << s.ScreenText();
        s.Send(download + "\r");
        s.SendChar('u');
        ASSERT_TRUE(WaitForPrompt(s, "New Upload Path? ")) << s.ScreenText();
        s.Send(upload + "\r");
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, RecordLine(area % 12 + 1, 12))) << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("Invalid Path Specified!")) << download << " " << upload;
    }
    s.SendChar('q');
    ASSERT_TRUE(s.WaitForScreenText("TTY ", Wait)) << s.ScreenText();
    EXPECT_TRUE(s.ContainsText("TTY SAME RC=0")) << s.ScreenText();
    // Every path was its own already: written back as it was.
    EXPECT_EQ(dir.Read("sample/TARVREA.DAT"), before);
    top.clear();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        top.push_back(entry.path().filename().string());
    EXPECT_EQ(top, std::vector<std::string>{"sample"});
}

// make_sample --help prints its usage and makes nothing; an unknown option
// is refused with it.
TEST(Sample, MakeSampleHelpPrintsTheUsage) {
    for (const char* option : {"--help", "-h", "--bogus"}) {
        TempDir dir;
        Session s;
        ASSERT_TRUE(s.Start(MakeSample(dir.Path(), option))) << s.Error();
        ExitStatus status = s.WaitExit(Wait);
        const bool help = std::string(option) != "--bogus";
        EXPECT_TRUE(status.Exited && status.Code == (help ? 0 : 2)) << option << Describe(status);
        EXPECT_TRUE(s.ContainsText("usage: make_sample FOLDER")) << option << s.ScreenText();
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << option;
    }
}

// 13. The notice of a terminal made too small is never cut inside a number:
// every number it shows is whole, and a width shown comes with its height.
TEST(SmallTerminal, TheNoticeIsNeverCutInsideANumber) {
    Board board(ThreeAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    for (int columns : {79, 47, 30, 22, 21, 19, 12, 11, 10, 7, 5, 4, 2}) {
        const int rows = 9;
        s.Resize(rows, columns);
        // Cleared, then the line; a terminal too narrow for any form stays
        // blank.
        ASSERT_TRUE(s.WaitFor(
            [&] {
                const std::string first = Row(s, 1);
                return columns >= 5 ? !first.empty() && s.CellGlyph(1, 1) != "╔"
                                    : first.empty() && Row(s, 5).empty();
            },
            Wait))
            << columns << "\n"
            << s.ScreenText();
        const std::string line = Row(s, 1);
        std::vector<std::string> numbers;
        const std::regex number("[0-9]+");
        for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
            numbers.push_back(it->str());
        for (const std::string& n : numbers) {
            EXPECT_TRUE(n == "80" || n == "24" || n == std::to_string(columns) ||
                        n == std::to_string(rows))
                << columns << ": " << line;
        }
        // Numbers come in pairs: what is needed, what there is.
        EXPECT_EQ(numbers.size() % 2, 0u) << columns << ": " << line;
        s.Resize(25, 80);
        ASSERT_TRUE(s.WaitFor([&] { return s.CellGlyph(1, 1) == "╔"; }, Wait)) << s.ScreenText();
    }
    Quit(s);
}

}  // namespace
