// The real program as a guest in the user's terminal: a paste never runs
// commands, the terminal's own settings and cursor shape are given back,
// every signal that ends it gives the terminal back first, nothing is drawn
// from the background, and keys still decode over a slow link.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Capture;

using namespace tarv_e2e;

constexpr const char* DescriptionPrompt = "New Area Description? ";
constexpr const char* PasteStart = "\x1b[200~";
constexpr const char* PasteEnd = "\x1b[201~";

const std::vector<Area> TwoAreas = {
    {"Utilities", "C:\\DL\\", "C:\\UL\\", 10, 0, 0},
    {"New Uploads", "C:\\DL\\", "C:\\UL\\", 20, 1, 0},
};

std::string Pasted(const std::string& text) {
    return PasteStart + text + PasteEnd;
}

// The prompt row once it reads text and then the field's filler.
bool WaitForPromptRow(Session& s, const std::string& text) {
    const int next = static_cast<int>(text.size()) + 1;
    return s.WaitFor(
        [&] {
            return s.RowText(PromptLineRow).rfind(text, 0) == 0 &&
                   s.CellGlyph(next, PromptLineRow) == "·";
        },
        ScreenWaitMs);
}

// The paste that today toggles Preview and opens the purge question: at
// the F prompt it fills the description with its first line only, beeps
// once for the rest, and waits for Enter; nothing reaches the disk before.
TEST(Paste, AtAFieldFillsItWithTheFirstLineOnly) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    EXPECT_NE(s.Output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste is on";
    s.SendChar('F');
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    int bells = s.BellCount();
    s.Send(Pasted("Games\rTop games\r"));
    ASSERT_TRUE(s.WaitFor([&] { return s.BellCount() > bells; }, ScreenWaitMs)) << s.ScreenText();
    ASSERT_TRUE(WaitForPromptRow(s, std::string(DescriptionPrompt) + "Games")) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), bells + 1) << "one refusal beep for the whole rest";
    EXPECT_TRUE(SameBytes(board.Table(), board.Bytes));
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : Games", ScreenWaitMs)) << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("DELETE THIS AREA?")) << s.ScreenText();
    std::string expected = board.Bytes;
    PutString(expected, DescriptionAt, "Games");
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), expected));
    EXPECT_NE(s.Output().rfind("\x1b[?2004l"), std::string::npos) << "and off again at the end";
}

// A field ends its first line at a line feed as at a return, and a paste
// that is one line and its line break takes the line without a beep.
TEST(Paste, OneLineWithItsLineBreakTypesWithoutABeep) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    s.SendChar('F');
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    s.Send(Pasted("Games\r\n"));
    s.Send("!");
    ASSERT_TRUE(WaitForPromptRow(s, std::string(DescriptionPrompt) + "Games!")) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), 0);
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, PromptLineRow).empty(); }, ScreenWaitMs))
        << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : Utilities");
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), board.Bytes));
}

// At the browse screen and at a yes/no question a paste does nothing but
// beep: no command runs, no answer is given, and keys typed after it work.
struct RefusedPaste {
    const char* Name;
    bool AtQuestion;  // at the purge question rather than the browse screen
    const char* Text;
};

void PrintTo(const RefusedPaste& c, std::ostream* os) {
    *os << c.Name;
}

class PasteRefused : public ::testing::TestWithParam<RefusedPaste> {};

TEST_P(PasteRefused, OnlyBeeps) {
    const RefusedPaste& c = GetParam();
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    if (c.AtQuestion) {
        s.SendChar('P');
        ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? ")) << s.ScreenText();
        s.Send("1\r");
        ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", ScreenWaitMs)) << s.ScreenText();
    }
    int bells = s.BellCount();
    s.Send(Pasted(c.Text));
    ASSERT_TRUE(s.WaitFor([&] { return s.BellCount() > bells; }, ScreenWaitMs)) << s.ScreenText();
    if (c.AtQuestion) {
        EXPECT_TRUE(s.ContainsText("DELETE THIS AREA?")) << s.ScreenText();
        s.SendChar('N');
        ASSERT_TRUE(s.WaitFor([&] { return !s.ContainsText("DELETE THIS AREA?"); }, ScreenWaitMs))
            << s.ScreenText();
    }
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, RecordLine(2, 2))) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), bells + 1);
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), board.Bytes));
}

INSTANTIATE_TEST_SUITE_P(Places, PasteRefused,
                         ::testing::Values(RefusedPaste{"BrowseScreen", false, "T&S99\r+q"},
                                           RefusedPaste{"BrowseScreenEsc", false, "\x1b"},
                                           RefusedPaste{"YesNoQuestion", true, "Y"},
                                           RefusedPaste{"YesNoQuestionControls", true,
                                                        "\x03\x1aY\r"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A paste whose end never comes holds the keys only until the input has been
// quiet a while (three seconds): then typed keys work again.
TEST(Paste, WithItsEndLostGivesTheKeysBack) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    s.Send(std::string(PasteStart) + "T+");
    ASSERT_TRUE(s.WaitFor([&] { return s.BellCount() > 0; }, ScreenWaitMs)) << s.ScreenText();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
    while (std::chrono::steady_clock::now() < until)
        s.Pump(100);
    EXPECT_EQ(Row(s, RecordLineRow), RecordLine(1, 2));
    s.SendChar('+');
    EXPECT_TRUE(WaitForRecordLine(s, RecordLine(2, 2))) << s.ScreenText();
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), board.Bytes)) << "the pasted T toggled nothing";
}

// Row (1-based) of what capture-pane printed, blanks cut at the end.
std::string PaneRow(const std::string& pane, int row) {
    size_t at = 0;
    for (int k = 1; k < row && at != std::string::npos; ++k) {
        at = pane.find('\n', at);
        if (at != std::string::npos)
            ++at;
    }
    if (at == std::string::npos)
        return "";
    return RightTrimmed(pane.substr(at, pane.find('\n', at) - at));
}

// In a real tmux, whose paste-buffer -p brackets a paste only for a program
// that asked for it: the same paste as above fills the field and no more.
TEST(Paste, InTmuxFillsTheFieldOnly) {
    if (system("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux is not installed";
    Board board(TwoAreas);
    const std::string tmux =
        "env -u TMUX LC_ALL=C.UTF-8 tmux -u -f /dev/null -S '" + board.dir.File("tmux.sock") + "' ";
    std::string start = tmux + "new-session -d -x 80 -y 25 \"cd '" + board.Folder().string() +
                        "' && exec env TERM=tmux-256color TARV_DRIVE_C='" + board.Drive().string() +
                        "' '" + TARV_BINARY + "'\"";
    ASSERT_EQ(system(start.c_str()), 0) << start;
    struct Server {
        std::string Kill;
        ~Server() { Capture(Kill); }
    } server{tmux + "kill-server"};
    auto waitForRow = [&](int row, const std::string& text) {
        std::string pane;
        for (int tries = 0; tries < 150; ++tries) {
            pane = Capture(tmux + "capture-pane -p");
            if (PaneRow(pane, row).rfind(text, 0) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << pane;
        return false;
    };
    ASSERT_TRUE(waitForRow(RecordLineRow, "Record No. 1 of 2"));
    Capture(tmux + "send-keys F");
    ASSERT_TRUE(waitForRow(PromptLineRow, DescriptionPrompt));
    Capture(tmux + "set-buffer -- \"$(printf 'Games\\rTop games\\r')\"");
    Capture(tmux + "paste-buffer -p");
    ASSERT_TRUE(waitForRow(PromptLineRow, std::string(DescriptionPrompt) + "Games\xC2\xB7"));
    Capture(tmux + "send-keys Enter");
    ASSERT_TRUE(waitForRow(11, "Area Description.. : Games"));
    EXPECT_TRUE(waitForRow(14, "Preview Area...... : No"));
    std::string expected = board.Bytes;
    PutString(expected, DescriptionAt, "Games");
    EXPECT_TRUE(SameBytes(board.Table(), expected));
}

// The terminal's Alt setting is saved and restored, never turned off.
TEST(TerminalSettings, AltSettingIsRestoredNotTurnedOff) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    Quit(s);
    const std::string& out = s.Output();
    EXPECT_EQ(out.find("\x1b[?1036l"), std::string::npos);
    size_t saved = out.find("\x1b[?1036s");
    ASSERT_NE(saved, std::string::npos);
    EXPECT_LT(saved, out.find("\x1b[?1036h"));
    EXPECT_NE(out.rfind("\x1b[?1036r"), std::string::npos);
}

// The user's cursor is a steady bar. Where the entry cannot shape the cursor
// tarv never shapes it and the bar stays; where it can, the terminal is asked
// for its shape at the start and given it back at the end.
struct ShapeCase {
    const char* Name;
    const char* Term;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.Name;
}

class CursorShapeKept : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeKept, TheUsersShapeIsThereAfterTheEnd) {
    const ShapeCase& c = GetParam();
    Board board(TwoAreas);
    Session s;
    LaunchOptions options;
    options.Argv = {"/bin/sh", "-c", "printf '\\033[6 q'; \"$0\"; echo AFTER-END; sleep 30",
                    TARV_BINARY};
    options.WorkDir = board.Folder().string();
    options.Env = {{"TARV_DRIVE_C", board.Drive().string()}, {"TERM", c.Term}};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, RecordLine(1, 2))) << s.ScreenText();
    s.SendChar('F');
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, PromptLineRow).empty(); }, ScreenWaitMs))
        << s.ScreenText();
    s.SendChar('q');
    ASSERT_TRUE(s.WaitForScreenText("AFTER-END", ScreenWaitMs)) << s.ScreenText();
    EXPECT_EQ(s.CursorShape(), Shape::Bar) << s.ScreenText();
    EXPECT_FALSE(s.CursorBlink());
    EXPECT_EQ(s.Output().find("\x1b[0 q"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursorShapeKept,
                         ::testing::Values(ShapeCase{"NoShapeInTheEntry", "screen"},
                                           ShapeCase{"ShapeAskedAndGivenBack", "xterm-256color"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// True when out holds on and, after it, off.
bool SentThenUndone(const std::string& out, const std::string& on, const std::string& off) {
    size_t set = out.find(on);
    size_t undone = out.rfind(off);
    return set != std::string::npos && undone != std::string::npos && set < undone;
}

// Every signal whose default ends the process gives the terminal back first,
// as SIGTERM does; the shell finds its settings as they were and sees the
// program die of the signal.
class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalFirst) {
    const int sig = GetParam();
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(StartTarvInShell(
        s, board.dir, "ulimit -c 0; TARV_DRIVE_C='" + board.Drive().string() + "' \"$0\""))
        << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, RecordLine(1, 2))) << s.ScreenText();
    pid_t tarv = ChildOf(s.Pid());
    ASSERT_GT(tarv, 0);
    ASSERT_EQ(kill(tarv, sig), 0);
    std::string expected = "TTY SAME RC=" + std::to_string(128 + sig);
    EXPECT_TRUE(s.WaitForScreenText(expected, ScreenWaitMs)) << s.ScreenText();
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_TRUE(SentThenUndone(s.Output(), "\x1b[?2004h", "\x1b[?2004l"))
        << "bracketed paste left on";
    EXPECT_TRUE(SentThenUndone(s.Output(), "\x1b[?1036h", "\x1b[?1036r"))
        << "Alt setting not restored";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                           SIGXFSZ, SIGPWR, SIGSYS, SIGTRAP, SIGRTMIN + 4),
                         [](const auto& info) { return "Signal" + std::to_string(info.param); });

// The whole browse screen is there: the frame, the record, the menu.
bool BrowseScreenWhole(const Session& s) {
    return s.CellGlyph(1, 1) == "╔" && s.CellGlyph(80, 5) == "╝" &&
           Row(s, 7) == "Record No. 1 of 2" && Row(s, 11) == "Area Description.. : Utilities" &&
           s.RowText(18).find("KORVANTE File System Menu") != std::string::npos;
}

// Stopped, then continued with `bg`: not one byte reaches the terminal while
// another process group has it, though the clock goes on; brought back with
// `fg`, the whole screen is painted at once, with no key typed.
TEST(Background, DrawsNothingThenRepaintsOnForeground) {
    Board board(TwoAreas);
    Session s;
    LaunchOptions options = TarvLaunch(board.dir, {}, {{"TARV_DRIVE_C", board.Drive().string()}});
    options.Argv.insert(options.Argv.begin(), JOB_SHELL_BINARY);
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, RecordLine(1, 2))) << s.ScreenText();
    s.Send("\x1a");
    ASSERT_TRUE(s.WaitForScreenText("[job stopped", ScreenWaitMs)) << s.ScreenText();
    s.Send("bg\r");
    ASSERT_TRUE(s.WaitForScreenText("[job in background]", ScreenWaitMs)) << s.ScreenText();
    size_t before = s.Output().size();
    // Long enough for the clock to have ticked twice.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until)
        s.Pump(100);
    EXPECT_EQ(s.Output().substr(before), "") << "written from the background";
    s.Kill(SIGUSR1);
    EXPECT_TRUE(
        s.WaitFor([&] { return !s.ContainsText("[job") && BrowseScreenWhole(s); }, ScreenWaitMs))
        << s.ScreenText();
    s.SendChar('q');
    EXPECT_TRUE(s.WaitForScreenText("[job done 0]", ScreenWaitMs)) << s.ScreenText();
}

// Sends bytes one at a time, gapMs apart, as a slow link delivers a key.
void SendSlowly(Session& s, const std::string& bytes, int gapMs) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(gapMs);
            while (std::chrono::steady_clock::now() < until)
                s.Pump(10);
        }
        s.Send(bytes.substr(i, 1));
    }
}

// Home split by 100 ms between each byte: within the escape time it is the
// key, never Esc and "[H" (the X then types over the first letter); with TARV_ESCDELAY shorter than
// the gap it is Esc, which leaves the field as it was ("[", "H" and "X" are no commands).
struct SlowCase {
    const char* Name;
    const char* Delay;        // TARV_ESCDELAY, or nullptr
    const char* Description;  // after the Enter that follows
};

void PrintTo(const SlowCase& c, std::ostream* os) {
    *os << c.Name;
}

class SlowLink : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowLink, SplitArrowKeyByTheEscapeDelay) {
    const SlowCase& c = GetParam();
    Board board(TwoAreas);
    Session s;
    Environment env;
    if (c.Delay != nullptr)
        env.push_back({"TARV_ESCDELAY", c.Delay});
    ASSERT_TRUE(board.StartAtFirst(s, env)) << s.ScreenText();
    s.SendChar('F');
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    s.Send("Hello");
    ASSERT_TRUE(WaitForPromptRow(s, std::string(DescriptionPrompt) + "Hello")) << s.ScreenText();
    SendSlowly(s, "\x1b[H", 100);
    s.Send("X\r");
    ASSERT_TRUE(
        s.WaitForText(11, std::string("Area Description.. : ") + c.Description, ScreenWaitMs))
        << s.ScreenText();
    Quit(s);
}

INSTANTIATE_TEST_SUITE_P(Delays, SlowLink,
                         ::testing::Values(SlowCase{"Default", nullptr, "Xello"},
                                           SlowCase{"ShortDelay", "20", "Utilities"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A lone Esc at the browse screen still quits, with no other byte after it.
TEST(SlowLink, ALoneEscStillActs) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    s.Send("\x1b");
    ExitStatus status = s.WaitExit(ScreenWaitMs);
    EXPECT_TRUE(status.Exited && status.Code == 0) << Describe(status) << s.ScreenText();
}

// The keypad in application mode types digits and Enter.
TEST(SlowLink, KeypadApplicationModeTypesDigitsAndEnter) {
    Board board(TwoAreas);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    s.SendChar('S');
    ASSERT_TRUE(WaitForPrompt(s, "New Security Level for Area? ")) << s.ScreenText();
    s.Send("\x1bOq\x1bOw\x1bOp\x1bOM");
    ASSERT_TRUE(s.WaitForText(12, "Area Security..... : 170", ScreenWaitMs)) << s.ScreenText();
    Quit(s);
}

}  // namespace
