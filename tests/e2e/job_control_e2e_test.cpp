// The real program under a job-control shell and in a terminal that
// changes size: Ctrl-Z stops it as it stops less or vim (and does nothing
// where no shell could continue it, or while the table is half rebuilt),
// and a terminal made smaller than 80 x 24 shows one line saying so until
// it is big enough again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

constexpr int Wait = 10000;
constexpr const char* DescriptionPrompt = "New Area Description? ";

const std::vector<Area> TwoAreas = {
    {"Utilities", "C:\\FILES\\UTILS\\", "C:\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\FILES\\NEW\\", "C:\\UPLOAD\\", 20, 1, 0},
};

// tarv on the two areas, alone in the terminal or as the job of job_shell.
bool StartAtFirstArea(Session& s, const TempDir& dir, bool underShell) {
    LaunchOptions options = TarvLaunch(dir);
    if (underShell)
        options.Argv.insert(options.Argv.begin(), JOB_SHELL_BINARY);
    return s.Start(options) && s.WaitForText(7, "Record No. 1 of 2", Wait);
}

// Opens the description question and types text into it.
bool TypeDescription(Session& s, const std::string& text) {
    s.SendChar('F');
    if (!s.WaitForScreenText(DescriptionPrompt, Wait))
        return false;
    s.Send(text);
    return s.WaitForScreenText(std::string(DescriptionPrompt) + text, Wait);
}

// The whole browse screen is there: the frame, the record, the menu.
bool BrowseScreenWhole(const Session& s) {
    return s.CellGlyph(1, 1) == "╔" && s.CellGlyph(80, 5) == "╝" &&
           Row(s, 7) == "Record No. 1 of 2" && Row(s, 11) == "Area Description.. : Utilities" &&
           s.RowText(18).find("KORVANTE File System Menu") != std::string::npos;
}

// Ctrl-Z at an open question: the terminal goes back to the shell as it was
// found, the program stops; continued, raw mode is back, every cell is
// painted again over what the shell wrote, and the typed text is still
// there to go on with.
TEST(JobControl, CtrlZStopsUnderAShellAndComesBackWhole) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    ASSERT_TRUE(StartAtFirstArea(s, dir, true)) << s.ScreenText();
    ASSERT_TRUE(TypeDescription(s, "Hello")) << s.ScreenText();
    s.Send("\x1a");
    ASSERT_TRUE(
        s.WaitFor([&] { return s.Output().find("[job stopped") != std::string::npos; }, Wait))
        << s.ScreenText();
    EXPECT_NE(s.Output().find("[job stopped: terminal cooked]"), std::string::npos);
    // fg: the shell's line is painted over, the question is as it was.
    s.Send("\r");
    ASSERT_TRUE(s.WaitFor(
        [&] {
            return !s.ContainsText("[job stopped") && s.CellGlyph(1, 1) == "╔" &&
                   Row(s, 16).rfind(std::string(DescriptionPrompt) + "Hello", 0) == 0;
        },
        Wait))
        << s.ScreenText();
    EXPECT_TRUE(BrowseScreenWhole(s)) << s.ScreenText();
    s.Send(" World\r");
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : Hello World", Wait)) << s.ScreenText();
    s.SendChar('q');
    ASSERT_TRUE(s.WaitFor([&] { return s.Output().find("[job done") != std::string::npos; }, Wait))
        << s.ScreenText();
    EXPECT_NE(s.Output().find("[job done 0]"), std::string::npos);
    std::vector<Area> changed = TwoAreas;
    changed[0].Description = "Hello World";
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(changed));
}

// Alone in the terminal the program is the leader of its session: no shell
// could continue it, so the key does nothing and the program goes on.
TEST(JobControl, CtrlZWithoutAShellDoesNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    ASSERT_TRUE(StartAtFirstArea(s, dir, false)) << s.ScreenText();
    size_t before = s.Output().size();
    s.Send("\x1a");
    s.SendChar('+');
    ASSERT_TRUE(s.WaitForText(7, "Record No. 2 of 2", Wait)) << s.ScreenText();
    // The terminal was neither given back nor taken again (the meta-key
    // mode goes off and on with it).
    EXPECT_EQ(s.Output().find("\x1b[?1036", before), std::string::npos);
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

// An insert's questions hold nothing of the table, so Ctrl-Z stops the
// program there as at any other question; continued, the question goes on,
// and given up the table was never touched.
TEST(JobControl, CtrlZAtAnInsertsQuestionsStopsAsAnywhere) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    ASSERT_TRUE(StartAtFirstArea(s, dir, true)) << s.ScreenText();
    s.SendChar('I');
    ASSERT_TRUE(s.WaitForScreenText("Insert Before Which Area? ", Wait)) << s.ScreenText();
    s.Send("1\r");
    ASSERT_TRUE(s.WaitForScreenText("Download Path for New Area? ", Wait)) << s.ScreenText();
    s.Send("\x1a");
    ASSERT_TRUE(
        s.WaitFor([&] { return s.Output().find("[job stopped") != std::string::npos; }, Wait))
        << s.ScreenText();
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(TwoAreas));
    s.Send("\r");
    ASSERT_TRUE(s.WaitFor(
        [&] {
            return !s.ContainsText("[job stopped") &&
                   Row(s, 16).rfind("Download Path for New Area?", 0) == 0;
        },
        Wait))
        << s.ScreenText();
    s.Send("C:");
    ASSERT_TRUE(s.WaitForScreenText("Download Path for New Area? C:", Wait)) << s.ScreenText();
    s.SendKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(s.WaitForText(7, "Record No. 1 of 2", Wait)) << s.ScreenText();
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(TwoAreas));
    EXPECT_FALSE(dir.Exists("TARVREA.$$$"));
    s.SendChar('q');
    ASSERT_TRUE(s.WaitFor([&] { return s.Output().find("[job done") != std::string::npos; }, Wait));
    EXPECT_NE(s.Output().find("[job done 0]"), std::string::npos);
}

// Made 60 x 20 at an open question: one line at the top-left says what is
// needed and what there is, and nothing is drawn while it stays so (the
// clock goes on without drawing); keys still go to the question. Made 80 x
// 25 again: every cell comes back, the typed text with it.
TEST(TerminalSize, SmallerThan80x24ShowsOneLineThenEverythingComesBack) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    ASSERT_TRUE(StartAtFirstArea(s, dir, false)) << s.ScreenText();
    ASSERT_TRUE(TypeDescription(s, "Hello")) << s.ScreenText();
    s.Resize(20, 60);
    const std::string notice = "tarv needs 80 x 24; the terminal is now 60 x 20.";
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 1) == notice; }, Wait)) << s.ScreenText();
    for (int row = 2; row <= 20; ++row)
        EXPECT_EQ(Row(s, row), "") << row << "\n" << s.ScreenText();
    // A second and more pass, with the clock ticking in the grid: nothing
    // reaches the terminal.
    size_t shown = s.Output().size();
    s.Pump(1300);
    EXPECT_EQ(s.Output().size(), shown) << "drawn into the small terminal";
    s.Send(" World");
    s.Resize(25, 80);
    ASSERT_TRUE(s.WaitFor(
        [&] {
            return s.CellGlyph(1, 1) == "╔" &&
                   Row(s, 16).rfind(std::string(DescriptionPrompt) + "Hello World", 0) == 0;
        },
        Wait))
        << s.ScreenText();
    EXPECT_TRUE(BrowseScreenWhole(s)) << s.ScreenText();
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : Hello World", Wait)) << s.ScreenText();
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

}  // namespace
