// The terminal on every way out, around a stop and after a resize, and the
// exit guard run before the ends it holds.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/demo_session.h"
#include "tests/e2e/harness.h"

namespace {

using tarv_e2e::Describe;
using tarv_e2e::ExitStatus;
using tarv_e2e::LaunchOptions;
using tarv_e2e::ReadKeyRow;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using tarv_e2e::WaitPicture;

constexpr int Deadline = 10000;

// The shell script around the demo: it keeps the terminal's settings
// before, and after the demo ends prints whether they came back and the
// demo's status as the shell sees it.
std::string AroundDemo(const std::string& prelude, const std::string& demo) {
    return prelude + "ulimit -c 0; before=$(stty -g); " + demo +
           "; rc=$?; after=$(stty -g); "
           "if [ \"$before\" = \"$after\" ]; then echo \"TTY SAME RC=$rc\"; "
           "else echo \"TTY CHANGED RC=$rc\"; fi; sleep 30";
}

// Starts the demo in mode under sh; $1 is the marker file.
bool StartInShell(Session& s, const std::string& mode, const std::string& marker,
                  std::vector<std::pair<std::string, std::string>> env = {},
                  const std::string& redirect = "") {
    LaunchOptions options;
    options.Argv = {"/bin/sh", "-c", AroundDemo("", "\"$0\" " + mode + " \"$1\"" + redirect),
                    CONSOLE_DEMO_BINARY, marker};
    options.Env = std::move(env);
    return s.Start(options);
}

// The line the shell printed: "TTY SAME RC=n" or "TTY CHANGED RC=n".
std::string ShellVerdict(Session& s) {
    std::string found;
    s.WaitFor(
        [&] {
            for (int row = 1; row <= s.Rows(); ++row) {
                std::string text = s.RowText(row);
                size_t at = text.find("TTY ");
                if (at != std::string::npos && text.find("RC=", at) != std::string::npos) {
                    found = text.substr(at, text.find_last_not_of(' ') + 1 - at);
                    return true;
                }
            }
            return false;
        },
        Deadline);
    return found;
}

// True when the pointer's reporting modes were turned on and every one was
// turned off again after the last time.
bool PointerReportsOffAtEnd(const std::string& output) {
    size_t on = output.rfind("\x1b[?1003h");
    if (on == std::string::npos)
        return false;
    return output.find("\x1b[?1003l", on) != std::string::npos &&
           output.find("\x1b[?1006l", on) != std::string::npos;
}

// How a way out is taken once the demo shows its picture.
enum class Way { QuitKey, CtrlC, Signal };

struct WayOut {
    const char* Name;
    const char* Mode;  // "picture", or "guard" with its marker
    Way How;
    int Sig;      // for Way::Signal
    int ShellRc;  // the status the shell reports
    bool Marker;  // the guard wrote its file
};

void PrintTo(const WayOut& way, std::ostream* os) {
    *os << way.Name;
}

class ConsoleWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(ConsoleWayOut, TerminalAsFoundPointerOffAndGuardRun) {
    const WayOut& way = GetParam();
    TempDir dir;
    const std::string marker = dir.File("marker");
    Session s;
    ASSERT_TRUE(StartInShell(s, way.Mode, marker, {{"TARV_MOUSE", "1"}})) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    switch (way.How) {
        case Way::QuitKey:
            s.Send("q");
            break;
        case Way::CtrlC:
            s.Send("\x03");
            break;
        case Way::Signal: {
            pid_t demo = tarv_e2e::ChildOf(s.Pid());
            ASSERT_GT(demo, 0);
            ASSERT_EQ(kill(demo, way.Sig), 0);
            break;
        }
    }
    EXPECT_EQ(ShellVerdict(s), "TTY SAME RC=" + std::to_string(way.ShellRc)) << s.ScreenText();
    EXPECT_TRUE(PointerReportsOffAtEnd(s.Output()));
    EXPECT_TRUE(s.CursorVisible());
    EXPECT_EQ(dir.Exists("marker"), way.Marker);
    if (way.Marker) {
        EXPECT_EQ(dir.Read("marker"), "guard ran\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConsoleWayOut,
    ::testing::Values(WayOut{"Quit", "picture", Way::QuitKey, 0, 0, false},
                      WayOut{"CtrlC", "picture", Way::CtrlC, 0, 255, false},
                      WayOut{"Interrupt", "picture", Way::Signal, SIGINT, 255, false},
                      WayOut{"Terminate", "picture", Way::Signal, SIGTERM, 128 + SIGTERM, false},
                      WayOut{"HangUp", "picture", Way::Signal, SIGHUP, 128 + SIGHUP, false},
                      WayOut{"Quit_Signal", "picture", Way::Signal, SIGQUIT, 128 + SIGQUIT, false},
                      WayOut{"Crash", "picture", Way::Signal, SIGSEGV, 128 + SIGSEGV, false},
                      WayOut{"GuardCleared", "guard", Way::QuitKey, 0, 0, false},
                      WayOut{"GuardCtrlC", "guard", Way::CtrlC, 0, 255, true},
                      WayOut{"GuardTerminate", "guard", Way::Signal, SIGTERM, 128 + SIGTERM, true},
                      WayOut{"GuardHangUp", "guard", Way::Signal, SIGHUP, 128 + SIGHUP, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A hang-up as the kernel makes it: the terminal's far side closes.
class ConsoleTerminalClosed : public ::testing::TestWithParam<bool> {};

TEST_P(ConsoleTerminalClosed, EndsAsAHangUpAfterTheGuard) {
    const bool guard = GetParam();
    TempDir dir;
    Session s;
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, guard ? "guard" : "picture", dir.File("marker")};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    s.CloseTerminal();
    ExitStatus status = s.WaitExit(Deadline);
    ASSERT_TRUE(status.Finished) << Describe(status);
    // The kernel's SIGHUP or the end of input, whichever the program meets
    // first: the shell's code of a hang-up either way.
    EXPECT_TRUE((status.Exited && status.Code == 128 + SIGHUP) ||
                (!status.Exited && status.Signal == SIGHUP))
        << Describe(status);
    EXPECT_EQ(dir.Exists("marker"), guard);
}

INSTANTIATE_TEST_SUITE_P(Guard, ConsoleTerminalClosed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Guard" : "NoGuard"; });

// End of input on standard input (here /dev/null) is a terminal gone away.
class ConsoleEndOfInput : public ::testing::TestWithParam<bool> {};

TEST_P(ConsoleEndOfInput, EndsWithCode129AfterTheGuard) {
    const bool guard = GetParam();
    TempDir dir;
    Session s;
    ASSERT_TRUE(StartInShell(s, guard ? "guard" : "picture", dir.File("marker"), {}, " </dev/null"))
        << s.Error();
    EXPECT_EQ(ShellVerdict(s), "TTY SAME RC=129") << s.ScreenText();
    EXPECT_EQ(dir.Exists("marker"), guard);
}

INSTANTIATE_TEST_SUITE_P(Guard, ConsoleEndOfInput, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Guard" : "NoGuard"; });

// The screen's rows but the idle counter's, which moves on its own.
std::vector<std::string> SteadyRows(const Session& s) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
        std::string text = s.RowText(row);
        if (row == 23)
            text = text.substr(0, 4);
        rows.push_back(text.substr(0, 80));
    }
    return rows;
}

// The idle counter on row 23.
long IdleCount(const Session& s) {
    long count = -1;
    std::sscanf(s.RowText(23).c_str(), "IDLE %ld", &count);
    return count;
}

TEST(ConsoleResize, RepaintsEveryCell) {
    Session s;
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, "picture"};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    ASSERT_TRUE(s.WaitFor([&] { return IdleCount(s) > 0; }, Deadline)) << s.ScreenText();
    const std::vector<std::string> picture = SteadyRows(s);
    std::string scribble = "\x1b[H\x1b[31;43m";
    for (int row = 0; row < 25; ++row)
        scribble += std::string(80, '#');
    s.Scribble(scribble + "\x1b[0m");
    ASSERT_EQ(s.RowText(1), std::string(80, '#'));
    // The program sends only what changed (here the idle counter's
    // digits): the scribble stays while it runs.
    size_t sent = s.Output().size();
    ASSERT_TRUE(s.WaitFor([&] { return s.Output().size() > sent; }, Deadline)) << s.ScreenText();
    ASSERT_EQ(s.RowText(1), std::string(80, '#'));

    s.Resize(26, 81);
    EXPECT_TRUE(s.WaitFor([&] { return SteadyRows(s) == picture; }, Deadline)) << s.ScreenText();
    for (int row = 1; row <= 26; ++row)
        EXPECT_EQ(s.CellGlyph(81, row), " ") << row;
    EXPECT_EQ(s.RowText(26), std::string(81, ' '));
    auto box = s.Colours(2, 1);
    EXPECT_EQ(box.Fg.Index, 15);
    EXPECT_EQ(box.Bg.Index, 4);
    auto plain = s.Colours(50, 1);
    EXPECT_TRUE(plain.Bg.Indexed && plain.Bg.Index == 0);
}

// ESC, a pause, then "[A": within a long escape time it is one Up key.
struct EscapeCase {
    const char* Name;
    const char* Delay;  // TARV_ESCDELAY, or nullptr for none
    const char* History;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.Name;
}

class ConsoleEscapeDelay : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ConsoleEscapeDelay, SplitSequenceDecodesByTheSetting) {
    const EscapeCase& c = GetParam();
    Session s;
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, "picture"};
    if (c.Delay != nullptr)
        options.Env = {{"TARV_ESCDELAY", c.Delay}};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    s.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    s.Send("[A");
    s.Send("z");
    EXPECT_TRUE(s.WaitFor(
        [&] {
            int code = 0, count = 0;
            return ReadKeyRow(s, code, count) && code == 'z';
        },
        Deadline))
        << s.ScreenText();
    EXPECT_EQ(s.RowText(21).substr(0, s.RowText(21).find_last_not_of(' ') + 1), c.History);
}

INSTANTIATE_TEST_SUITE_P(Settings, ConsoleEscapeDelay,
                         ::testing::Values(EscapeCase{"Long", "2000", "LAST 200 122"},
                                           EscapeCase{"Default", nullptr, "LAST 27 91 65 122"}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stop and a continue under a shell with job control: stopped, the
// terminal is as the shell left it; continued, raw mode is back and every
// cell is painted again over what the shell wrote.
class ConsoleStop : public ::testing::TestWithParam<int> {};

TEST_P(ConsoleStop, GivesTheTerminalBackThenTakesItAgain) {
    const int sig = GetParam();
    Session s;
    LaunchOptions options;
    options.Argv = {"/bin/sh", "-c",
                    "set -m; ulimit -c 0; before=$(stty -g); \"$0\" picture; rc=$?; "
                    "during=$(stty -g); if [ \"$before\" = \"$during\" ]; "
                    "then echo \"STOPPED SAME RC=$rc\"; else echo \"STOPPED CHANGED RC=$rc\"; fi; "
                    "fg >/dev/null; rc=$?; after=$(stty -g); "
                    "if [ \"$before\" = \"$after\" ]; then echo \"TTY SAME RC=$rc\"; "
                    "else echo \"TTY CHANGED RC=$rc\"; fi; sleep 30",
                    CONSOLE_DEMO_BINARY};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitPicture(s)) << s.ScreenText();
    const std::vector<std::string> picture = SteadyRows(s);
    pid_t demo = tarv_e2e::ChildOf(s.Pid());
    ASSERT_GT(demo, 0);
    ASSERT_EQ(kill(demo, sig), 0);
    // The shell's line may be painted over at once: read it from the bytes.
    ASSERT_TRUE(
        s.WaitFor([&] { return s.Output().find("STOPPED") != std::string::npos; }, Deadline))
        << s.ScreenText();
    EXPECT_NE(s.Output().find("STOPPED SAME RC=" + std::to_string(128 + sig)), std::string::npos)
        << s.Output().substr(s.Output().find("STOPPED"));
    // Continued by fg: the shell's line is painted over.
    EXPECT_TRUE(s.WaitFor([&] { return SteadyRows(s) == picture; }, Deadline)) << s.ScreenText();
    s.Send("k");
    EXPECT_TRUE(s.WaitForText(20, "KEY 107 COUNT 1", Deadline)) << s.ScreenText();
    s.Send("q");
    EXPECT_EQ(ShellVerdict(s), "TTY SAME RC=0") << s.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Signals, ConsoleStop, ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& info) {
                             return info.param == SIGTSTP   ? "Tstp"
                                    : info.param == SIGTTIN ? "Ttin"
                                                            : "Ttou";
                         });

}  // namespace
