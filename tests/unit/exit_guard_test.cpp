// The exit guard: ends held while it is set, acted on at the next wait or
// when it is cleared, the guard run before the terminal is left.
#include "console/exit_guard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include "console/console_output.h"
#include "console/keyboard.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
namespace fake = tarv::fake;
using tarv::platform::EndCause;
using tarv::platform::EndHold;
using ::testing::ExitedWithCode;
using ::testing::KilledBySignal;

// The guards print to stderr because a death test matches its pattern against that stream, so the
// lines there show which guard ran, how often and in what order.
void SayGuardRan() {
    std::fputs("guard ran\n", stderr);
}

void OtherGuard() {
    std::fputs("other guard ran\n", stderr);
}

// Waits inside the guard, as a copy that meets a locked file would, and
// tells what the hold was meanwhile.
void GuardThatWaits() {
    std::fputs("guard ran\n", stderr);
    // The end that started the guard is already being acted on, so this wait has to return for the
    // next line to be printed.
    Delay(625);
    std::fprintf(stderr, "guard done, quiet %d\n", fake::EndHoldNow() == EndHold::Quiet);
}

// A guard whose own work fails and ends the program.
void GuardThatEnds() {
    std::fputs("guard ran\n", stderr);
    // Starts a second end from inside the first. The test using it expects one "guard ran" line
    // and the exit code given here instead of the raised signal.
    EndProgram(1);
}

// A guard on a value its setter holds: it says which value it was given.
void SayStateGuardRan(void* state) {
    std::fprintf(stderr, "guard ran on %s\n", static_cast<const char*>(state));
}

class ExitGuardTest : public tarv::console::testing::ConsoleTest {
  protected:
    void TearDown() override {
        fake::Reset();  // no end held, so clearing the guard ends nothing
        // The guard is not part of the test object, so it is cleared here to keep it from reaching
        // the next test.
        SetExitGuard(nullptr);
    }
};

TEST_F(ExitGuardTest, EndsAreHeldWhileAGuardIsSet) {
    SetExitGuard(SayGuardRan);
    EXPECT_EQ(fake::EndHoldNow(), EndHold::Wake);
    SetExitGuard(nullptr);
    EXPECT_EQ(fake::EndHoldNow(), EndHold::Off);
}

TEST_F(ExitGuardTest, WaitsGoOnWhenNoEndIsHeld) {
    SetExitGuard(SayGuardRan);
    Delay(100);
    PlayTone(500, 50);
    WaitKeyOrTime(300);
    // Queued only after WaitKeyOrTime, so that this key cannot cut that wait short.
    fake::PushChar('a');
    EXPECT_EQ(FetchKey(), 'a');
    EXPECT_EQ(fake::TotalSleptMs(), 300);
}

// One wait and what it should be given to act on the end.
struct WaitCase {
    const char* Name;
    void (*Wait)();
};

// The key is queued first so that a fetch which overlooked the held end would return and let "went
// on" be printed, which the pattern rejects.
void FetchTypedAheadKey() {
    fake::PushChar('a');
    FetchKey();
}
void DelayBriefly() {
    Delay(100);
}
void PlayATone() {
    PlayTone(800, 150);
}
void WaitAfterAMessage() {
    WaitKeyOrTime(3000);
}

const WaitCase Waits[] = {
    {"FetchKey", FetchTypedAheadKey},
    {"Delay", DelayBriefly},
    {"PlayTone", PlayATone},
    {"WaitKeyOrTime", WaitAfterAMessage},
};

TEST_F(ExitGuardTest, HeldTerminationRunsTheGuardThenEndsOfTheSignalAtEveryWait) {
    for (const WaitCase& wait : Waits) {
        // Each pass runs in a child process, so the guard and the raised end stay there and the
        // loop goes on in the parent. The pattern is anchored at both ends: a second guard run or
        // a "went on" line makes it fail.
        EXPECT_EXIT(
            {
                SetExitGuard(SayGuardRan);
                fake::RaiseEnd(EndCause::Terminated);
                wait.Wait();
                std::fputs("went on\n", stderr);
            },
            KilledBySignal(SIGTERM), "^guard ran\nterminal left, signal 15\n$")
            << wait.Name;
    }
}

TEST_F(ExitGuardTest, HeldHangUpAndLostTerminalEndAsAHangUp) {
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            fake::RaiseEnd(EndCause::HungUp);
            Delay(100);
        },
        KilledBySignal(SIGHUP), "^guard ran\nterminal left, signal 1\n$");
    // A lost terminal ends in an exit code, not a signal: 129 is 128 plus 1, the number of SIGHUP,
    // the way a shell reports a hang-up.
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            fake::RaiseEnd(EndCause::TerminalLost);
            FetchTypedAheadKey();
        },
        ExitedWithCode(129), "^guard ran\nterminal left, exit code 129\n$");
}

TEST_F(ExitGuardTest, ClearingTheGuardWithAnEndHeldEndsWithoutRunningIt) {
    // Clearing is itself the call that must not return here. Neither "guard ran" nor "went on" may
    // appear.
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            fake::RaiseEnd(EndCause::Terminated);
            SetExitGuard(nullptr);
            std::fputs("went on\n", stderr);
        },
        KilledBySignal(SIGTERM), "^terminal left, signal 15\n$");
}

TEST_F(ExitGuardTest, WaitsInsideTheGuardLastAndDoNotEndIt) {
    EXPECT_EXIT(
        {
            SetExitGuard(GuardThatWaits);
            fake::RaiseEnd(EndCause::Terminated);
            Delay(100);
        },
        KilledBySignal(SIGTERM), "^guard ran\nguard done, quiet 1\nterminal left, signal 15\n$");
}

TEST_F(ExitGuardTest, EveryEndOfTheProgramRunsTheGuardOnce) {
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            EndProgram(1);
        },
        ExitedWithCode(1), "^guard ran\nterminal left, exit code 1\n$");
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            fake::PushBreak();
            FetchKey();
        },
        ExitedWithCode(255), "^guard ran\nterminal left, exit code 255\n$");
    // The guard's own EndProgram(1) decides the status, so the check is for exit code 1 although
    // SIGTERM was the cause.
    EXPECT_EXIT(
        {
            SetExitGuard(GuardThatEnds);
            fake::RaiseEnd(EndCause::Terminated);
            Delay(100);
        },
        ExitedWithCode(1), "^guard ran\nterminal left, exit code 1\n$");
}

TEST_F(ExitGuardTest, OnlyTheLatestGuardRuns) {
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            SetExitGuard(OtherGuard);
            EndProgram(1);
        },
        ExitedWithCode(1), "^other guard ran\nterminal left, exit code 1\n$");
}

TEST_F(ExitGuardTest, WithoutAGuardTheProgramEndsPlainly) {
    EXPECT_EXIT(EndProgram(3), ExitedWithCode(3), "^terminal left, exit code 3\n$");
    // Set and cleared again before the child starts, to show that a cleared guard leaves nothing
    // behind.
    SetExitGuard(SayGuardRan);
    SetExitGuard(nullptr);
    EXPECT_EXIT(EndProgram(0), ExitedWithCode(0), "^terminal left, exit code 0\n$");
}

// The guard of a value runs on the value it was set with, and either form
// replaces or clears the other.
TEST_F(ExitGuardTest, AGuardOnAValueRunsOnThatValue) {
    static char table[] = "the old table";
    EXPECT_EXIT(
        {
            SetExitGuard(SayStateGuardRan, table);
            EndProgram(1);
        },
        ExitedWithCode(1), "^guard ran on the old table\nterminal left, exit code 1\n$");
    EXPECT_EXIT(
        {
            SetExitGuard(SayGuardRan);
            SetExitGuard(SayStateGuardRan, table);
            EndProgram(1);
        },
        ExitedWithCode(1), "^guard ran on the old table\nterminal left, exit code 1\n$");
    SetExitGuard(SayStateGuardRan, table);
    EXPECT_TRUE(ExitGuardSet());
    SetExitGuard(nullptr);
    EXPECT_FALSE(ExitGuardSet());
    EXPECT_EQ(fake::EndHoldNow(), EndHold::Off);
    EXPECT_EXIT(EndProgram(0), ExitedWithCode(0), "^terminal left, exit code 0\n$");
}

}  // namespace
