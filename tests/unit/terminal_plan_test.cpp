// The terminal's strings, raw modes, size rule and the orders of its steps.
#include "platform/terminal_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/end_cause.h"

namespace {

using namespace tarv::platform;
using Step = TerminalStep;

// Copies a plan into a vector, so that it can be compared with an expected list of any length, the
// empty one included.
std::vector<Step> Steps(const StepList& list) {
    return std::vector<Step>(list.begin(), list.end());
}

// Where step stands in steps; -1 when it is not there.
int IndexOf(const std::vector<Step>& steps, Step step) {
    // Gives the first place if a step occurs twice. Callers that compare places must first rule
    // out -1, which is less than every real place.
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == step)
            return static_cast<int>(i);
    }
    return -1;
}

// The private modes (ESC [ ? n h or l) a string sets (which 'h') or resets
// ('l'), as their numbers.
std::vector<std::string> PrivateModes(std::string_view text, char which) {
    std::vector<std::string> modes;
    // Moving on by one character after each match finds every sequence in the string, whatever
    // text stands between them.
    for (size_t at = text.find("\x1b[?"); at != std::string_view::npos;
         at = text.find("\x1b[?", at + 1)) {
        // The number starts after the three characters ESC [ ?. For ESC [ ? 1003 h with which 'h'
        // the digits 1003 are kept. At least one digit is needed, and the letter must follow the
        // digits directly, so a list such as 1003;1006 in one sequence is not picked up.
        size_t end = text.find_first_not_of("0123456789", at + 3);
        if (end != std::string_view::npos && end > at + 3 && text[end] == which)
            modes.emplace_back(text.substr(at + 3, end - at - 3));
    }
    return modes;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    for (const auto& entry : list) {
        if (entry == item)
            return true;
    }
    return false;
}

TEST(TerminalStrings, ResetTurnsOffOrRestoresEveryModeTheProgramTurnsOn) {
    std::vector<std::string> off = PrivateModes(ResetString(""), 'l');
    // A mode that is restored with 'r' counts as given back too; the Alt setting, 1036, is handled
    // that way and never appears with 'l'.
    for (const auto& restored : PrivateModes(ResetString(""), 'r'))
        off.push_back(restored);
    std::string on(StartString());
    // The pointer modes are in a string of their own, so both strings together make up what has to
    // be undone.
    on += PointerOnString();
    std::vector<std::string> set = PrivateModes(on, 'h');
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(set.empty());
    for (const auto& mode : set)
        EXPECT_TRUE(Contains(off, mode)) << "mode " << mode << " is left on";
}

TEST(TerminalStrings, PointerReportsAreAnyMotionInTheSgrForm) {
    std::vector<std::string> set = PrivateModes(PointerOnString(), 'h');
    // An exact match: 1003 reports any motion and 1006 selects the SGR form. A further mode, or
    // the other order, fails.
    EXPECT_EQ(set, (std::vector<std::string>{"1003", "1006"}));
    std::vector<std::string> off = PrivateModes(ResetString(""), 'l');
    EXPECT_TRUE(Contains(off, "1003") && Contains(off, "1006"));
}

TEST(TerminalStrings, ResetGivesBackColoursAndAVisibleCursorInTheShapeItIsGiven) {
    std::string reset = ResetString("\x1b[2 q");
    EXPECT_NE(reset.find("\x1b[0m"), std::string::npos);
    EXPECT_TRUE(Contains(PrivateModes(reset, 'h'), "25"));
    // The shape sequence is five bytes long and has to be the very end of the reset string.
    EXPECT_EQ(reset.substr(reset.size() - 5), "\x1b[2 q");
    // With no shape given, none is written, so the terminal keeps the cursor shape it has.
    EXPECT_EQ(ResetString("").find(" q"), std::string::npos);
    EXPECT_EQ(CursorStyleString(5), "\x1b[5 q");
    // The request names rows before columns, the reverse of the order used by SizeFits and
    // TooSmallMessage.
    EXPECT_EQ(ResizeRequestString(), "\x1b[8;25;80t");
}

// The Alt setting is the terminal's own: saved before it is changed and
// restored, never turned off (that would undo the user's choice).
TEST(TerminalStrings, AltSettingIsSavedAndRestoredNotReset) {
    std::string start(StartString());
    std::string reset = ResetString("");
    // In these sequences 's' saves a private mode and 'r' restores it. Saving after the change
    // would store the program's own setting instead of the user's.
    EXPECT_LT(start.find("\x1b[?1036s"), start.find("\x1b[?1036h"));
    EXPECT_NE(reset.find("\x1b[?1036r"), std::string::npos);
    EXPECT_FALSE(Contains(PrivateModes(reset, 'l'), "1036"));
    EXPECT_TRUE(Contains(PrivateModes(start, 'h'), "2004"));
}

// The answers to the cursor style question and the device attributes that
// close them, with keys typed before, between and after kept in order.
TEST(TerminalAnswers, StyleAndCompletionFromTheBytesThatCame) {
    // Complete turns true only with the device attributes, ESC [ ? ... c, whether or not a style
    // came before them. Style is -1 when the terminal refuses the question, ignores it or names a
    // style that is not accepted, such as 9. Whatever is not a finished answer stays in Typed:
    // keys, an answer cut short, and a cursor position report such as ESC [ 24;80 R.
    const struct {
        std::string Bytes;
        bool Complete;
        int Style;
        std::string Typed;
    } cases[] = {
        {"\x1bP1$r6 q\x1b\\\x1b[?62;22c", true, 6, ""},
        {"\x1bP1$r1 q\x1b\\\x1b[?1;2c", true, 1, ""},
        {"\x1bP0$r\x1b\\\x1b[?6c", true, -1, ""},  // asked, not known
        {"\x1b[?62c", true, -1, ""},               // no DECRQSS at all
        {"ab\x1bP1$r2 q\x1b\\c\x1b[?62cd\x1b[A", true, 2, "abcd\x1b[A"},
        {"\x1bP1$r2 q\x1b\\", false, 2, ""},  // the attributes still to come
        {"\x1bP1$r2 q", false, -1, "\x1bP1$r2 q"},
        {"\x1bP1$r9 q\x1b\\\x1b[?62c", true, -1, ""},
        {"\x1b[24;80R\x1b[?62c", true, -1, "\x1b[24;80R"},
        {"x\x1b[?62", false, -1, "x\x1b[?62"},
    };
    for (const auto& c : cases) {
        TerminalAnswers answers = ReadTerminalAnswers(c.Bytes);
        EXPECT_EQ(answers.Complete, c.Complete) << c.Bytes;
        EXPECT_EQ(answers.CursorStyle, c.Style) << c.Bytes;
        EXPECT_EQ(answers.Typed, c.Typed) << c.Bytes;
    }
    // The style question goes first and the device attributes request last. Since the answers come
    // in that order, the attributes show that no style answer is still on its way.
    EXPECT_EQ(CursorStyleQuery(), "\x1bP$q q\x1b\\\x1b[c");
}

TEST(RawModes, EveryInputAndOutputProcessingIsOffAndTheRestKept) {
    termios found{};
    // The flags include some that raw mode has to leave alone, IXANY, ONLCR and ECHOE, so that
    // clearing a whole field would fail the test.
    found.c_iflag = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXANY;
    found.c_oflag = OPOST | ONLCR;
    found.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN | ECHOE;
    found.c_cflag = CS7 | PARENB | CREAD | B38400;
    // With 0 and 5 a read would return empty after half a second. Raw mode needs 1 and 0, where a
    // read waits for at least one byte.
    found.c_cc[VMIN] = 0;
    found.c_cc[VTIME] = 5;
    found.c_cc[VERASE] = 0x08;
    termios raw = RawModes(found);
    EXPECT_EQ(raw.c_iflag, static_cast<tcflag_t>(IXANY));
    // ONLCR may stay set, since it has no effect once OPOST is off.
    EXPECT_EQ(raw.c_oflag, static_cast<tcflag_t>(ONLCR));
    EXPECT_EQ(raw.c_lflag, static_cast<tcflag_t>(ECHOE));
    // The character size is replaced, seven bits by eight, and parity is dropped; the receiver
    // flag and the line speed stay as found.
    EXPECT_EQ(raw.c_cflag, static_cast<tcflag_t>(CS8 | CREAD | B38400));
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    EXPECT_EQ(raw.c_cc[VERASE], 0x08);
}

TEST(TerminalSize, AtLeastEightyByTwentyFour) {
    const struct {
        int columns, rows;
        // Both limits are inclusive and each must hold by itself: 80 x 24 fits, while 79 x 25 and
        // 100 x 23 do not.
        bool fits;
    } cases[] = {{80, 25, true},  {200, 60, true}, {79, 25, false}, {80, 24, true},
                 {80, 23, false}, {0, 0, false},   {100, 24, true}, {100, 23, false}};
    for (const auto& c : cases)
        EXPECT_EQ(SizeFits(c.columns, c.rows), c.fits) << c.columns << " x " << c.rows;
    std::string line = TooSmallMessage(70, 20);
    // The message has to name both the size needed and the size found, and stay on one line.
    for (const char* number : {"80", "24", "70", "20"})
        EXPECT_NE(line.find(number), std::string::npos) << number << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(TerminalSteps, HandlersAndTheClaimComeBeforeRawMode) {
    std::vector<Step> steps = Steps(StartSteps());
    int raw = IndexOf(steps, Step::EnterRaw);
    ASSERT_GE(raw, 0);
    // Each place is checked against 0 before it is compared, since a missing step gives -1 and
    // would pass as coming before raw mode. The modes have to be saved first because afterwards
    // only the raw ones could be read.
    EXPECT_GE(IndexOf(steps, Step::SaveModes), 0);
    EXPECT_LT(IndexOf(steps, Step::SaveModes), raw);
    EXPECT_GE(IndexOf(steps, Step::InstallHandlers), 0);
    EXPECT_LT(IndexOf(steps, Step::InstallHandlers), raw);
    EXPECT_GE(IndexOf(steps, Step::Claim), 0);
    EXPECT_LT(IndexOf(steps, Step::Claim), raw);
    // No separate check for presence is needed here: a missing step gives -1, which cannot be
    // greater than raw.
    EXPECT_GT(IndexOf(steps, Step::WriteStart), raw);
}

// Builds the state that the step planners decide from. The defaults, no pointer and in the
// foreground, suit the cases that do not depend on them.
TerminalPhase Phase(bool ours, bool applied, bool saved, bool pointer = false,
                    bool foreground = true) {
    TerminalPhase phase;
    phase.Ours = ours;
    phase.Applied = applied;
    phase.SavedModes = saved;
    phase.Pointer = pointer;
    phase.Foreground = foreground;
    return phase;
}

// One state and the exact steps wanted for it, in order; an empty list means that nothing may be
// done.
struct PlanCase {
    const char* Name;
    TerminalPhase Phase;
    std::vector<Step> Want;
};

TEST(TerminalSteps, LeavingRestoresFirstAndDropsTheClaimLast) {
    // Each flag removes steps. Without Ours there are none. Without Applied only the claim is
    // dropped, as the terminal was already given back at the stop. Without SavedModes,
    // RestoreModes falls out and the reset is still written.
    const PlanCase cases[] = {
        {"taken",
         Phase(true, true, true),
         {Step::GoBelow, Step::WriteReset, Step::RestoreModes, Step::Release}},
        {"output only", Phase(true, true, false), {Step::GoBelow, Step::WriteReset, Step::Release}},
        {"stopped", Phase(true, false, true), {Step::Release}},
        {"never taken", Phase(false, false, false), {}},
        {"given back already", Phase(false, false, true), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(LeaveSteps(c.Phase)), c.Want) << c.Name;
}

TEST(TerminalSteps, StopGivesTheTerminalBackAndKeepsTheClaim) {
    // Unlike leaving, a stop has no Release, and Suspend comes after the terminal is restored. A
    // second stop finds Applied already false and plans nothing.
    const PlanCase cases[] = {
        {"taken", Phase(true, true, true), {Step::WriteReset, Step::RestoreModes, Step::Suspend}},
        {"output only", Phase(true, true, false), {Step::WriteReset, Step::Suspend}},
        {"stopped again", Phase(true, false, true), {}},
        {"not ours", Phase(false, false, true), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(StopSteps(c.Phase)), c.Want) << c.Name;
}

TEST(TerminalSteps, ContinueTakesTheTerminalAgainAndRepaints) {
    // Applied makes no difference here: SIGSTOP cannot be caught, so the process may continue with
    // Applied still true, and the terminal must be set up again all the same. The pointer is
    // turned on again only if it was on, between WriteStart and Repaint. In the background the
    // plan is empty, whatever the other flags say.
    const PlanCase cases[] = {
        {"stopped",
         Phase(true, false, true),
         {Step::Resume, Step::EnterRaw, Step::WriteStart, Step::Repaint}},
        {"with the pointer",
         Phase(true, false, true, true),
         {Step::Resume, Step::EnterRaw, Step::WriteStart, Step::WritePointerOn, Step::Repaint}},
        {"after a stop no handler saw",
         Phase(true, true, true),
         {Step::Resume, Step::EnterRaw, Step::WriteStart, Step::Repaint}},
        {"output only", Phase(true, false, false), {Step::Resume, Step::WriteStart, Step::Repaint}},
        {"in the background", Phase(true, false, true, true, false), {}},
        {"given back", Phase(false, false, true), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(ContinueSteps(c.Phase)), c.Want) << c.Name;
}

TEST(EndCause, SignalsEndOfThemselvesAndALostTerminalWith129) {
    EXPECT_EQ(CauseOfSignal(SIGTERM), EndCause::Terminated);
    EXPECT_EQ(CauseOfSignal(SIGHUP), EndCause::HungUp);
    EXPECT_EQ(CauseOfSignal(SIGQUIT), EndCause::Quit);
    // SIGINT is not a cause of ending, unlike the three signals above.
    EXPECT_EQ(CauseOfSignal(SIGINT), EndCause::None);
    // Every other signal whose default ends the process is met as SIGTERM
    // is; the crashes, a trap and the stops are not.
    for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR,
                    SIGSTKFLT, SIGIO, SIGPIPE, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX})
        EXPECT_EQ(CauseOfSignal(sig), EndCause::Signalled) << sig;
    for (int sig : {SIGSEGV, SIGABRT, SIGTRAP, SIGSYS, SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD, SIGURG})
        EXPECT_EQ(CauseOfSignal(sig), EndCause::None) << sig;
    // Signalled covers many signals, so the caller passes the one that came and the plan hands it
    // back.
    EXPECT_EQ(PlanEnd(EndCause::Signalled, SIGUSR1).Signal, SIGUSR1);
    const struct {
        EndCause cause;
        int signal, code;
    } cases[] = {{EndCause::Terminated, SIGTERM, 0},
                 {EndCause::HungUp, SIGHUP, 0},
                 {EndCause::Quit, SIGQUIT, 0},
                 {EndCause::TerminalLost, 0, 129}};
    // These causes need no second argument. Each plan carries either a signal or an exit code, and
    // the other is 0. A lost terminal has no signal to end by, so it gets 129, the status a shell
    // shows for an end by SIGHUP (128 + 1).
    for (const auto& c : cases) {
        EndAction action = PlanEnd(c.cause);
        EXPECT_EQ(action.Signal, c.signal) << static_cast<int>(c.cause);
        EXPECT_EQ(action.ExitCode, c.code) << static_cast<int>(c.cause);
    }
}

}  // namespace
