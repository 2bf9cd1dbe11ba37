// Key fetching, the idle hook, the scan code translation and the timed wait.
#include <gtest/gtest.h>

#include <vector>

#include "console/exit_guard.h"
#include "console/keyboard.h"
#include "console/scan_codes.h"
#include "console/screen.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
using namespace tarv::console::testing;
namespace fake = tarv::fake;

// Runs the keyboard code against a scripted fake platform. A test queues keys, pauses, pastes or
// pointer readings, calls FetchKey, TakeTypedAheadKey or WaitKeyOrTime, then compares the result
// with the fake's counts of sleeps, input waits, screen flushes and keys left over. The idle hook
// reports through the globals below, which the fixture clears before a test, so one test's passes
// do not leak into the next. TranslateScanCode is checked apart from the devices, over its whole
// input range.
int hookCalls = 0;
std::vector<int> keysLeftAtHook;
std::vector<std::pair<int, int>> clockAtHook;  // (second, hundredths)

// Takes its snapshot at the moment of the call, so a test can tell whether the hook ran before a
// key was taken and at what fake time each pass began.
void CountingHook() {
    ++hookCalls;
    keysLeftAtHook.push_back(fake::KeysLeft());
    auto now = fake::Now();
    clockAtHook.emplace_back(now.Second, now.Hundredths);
}

// Fills columns 66 to 73 of row 25, so a flush that came before the hook would lack these
// characters.
void PaintingHook() {
    ++hookCalls;
    PutText(66, 25, White, Blue, "10:00:00");
}

class ConsoleKeyboardTest : public ConsoleTest {
  protected:
    // The base set-up must come first: its StartKeyboard installs the do-nothing hook, which would
    // replace CountingHook if it ran afterwards.
    void SetUp() override {
        ConsoleTest::SetUp();
        hookCalls = 0;
        keysLeftAtHook.clear();
        clockAtHook.clear();
        SetIdleHook(CountingHook);
    }
};

// Codes 130 and 255 show that a character above 127 passes unchanged, although translated extended
// keys and pointer events give codes in that range too.
TEST_F(ConsoleKeyboardTest, CharacterKeysComeBackAsTheirCodes) {
    const uint8_t keys[] = {'a', 'Z', 8, 9, 13, 27, 1, 130, 255};
    for (uint8_t key : keys) {
        fake::PushChar(key);
        EXPECT_EQ(FetchKey(), key);
    }
}

TEST_F(ConsoleKeyboardTest, ExtendedKeysAreTranslated) {
    // Scans below 128 gain 128 (72 gives 200). Scan 133 would overflow a byte that way and gains 6
    // instead, giving 139.
    const std::pair<uint8_t, int> keys[] = {{72, 200}, {59, 187}, {83, 211}, {15, 143}, {133, 139}};
    for (const auto& [scan, code] : keys) {
        fake::PushExtended(scan);
        EXPECT_EQ(FetchKey(), code) << "scan " << int(scan);
    }
}

TEST_F(ConsoleKeyboardTest, TypedAheadKeysAreKeptOneKeyPerCall) {
    fake::PushText("ab");
    EXPECT_EQ(FetchKey(), 'a');
    EXPECT_EQ(fake::KeysLeft(), 1);
    EXPECT_EQ(FetchKey(), 'b');
}

bool IsPlus(uint8_t key) {
    return key == '+';
}

// Only keys that have come already, and only those wanted: the first other
// key, a key still to come, a Ctrl-Break or an extended key stays for
// FetchKey.
TEST_F(ConsoleKeyboardTest, TypedAheadKeysAreTakenWhileWantedAndThere) {
    // Two plus signs are taken and the x is refused, which also shields the plus behind it: two
    // keys stay queued.
    fake::PushText("++x+");
    uint8_t code = 0;
    EXPECT_TRUE(TakeTypedAheadKey(IsPlus, code));
    EXPECT_EQ(code, '+');
    EXPECT_TRUE(TakeTypedAheadKey(IsPlus, code));
    EXPECT_FALSE(TakeTypedAheadKey(IsPlus, code));
    EXPECT_EQ(fake::KeysLeft(), 2);
    EXPECT_EQ(FetchKey(), 'x');
    fake::PushPause(500);
    fake::PushChar('+');
    EXPECT_TRUE(TakeTypedAheadKey(IsPlus, code)) << "the + typed before the pause";
    EXPECT_FALSE(TakeTypedAheadKey(IsPlus, code)) << "a key still to come";
    // Taking typed-ahead keys must not wait: the plus behind the 500 ms pause is reported as
    // absent at once, and FetchKey is the one that waits for it.
    EXPECT_EQ(fake::TotalSleptMs(), 0);
    EXPECT_EQ(FetchKey(), '+');
    fake::PushExtended(72);
    // The predicate accepts every code, so the refusal comes from the key being an extended one,
    // not from the caller's wish.
    EXPECT_FALSE(TakeTypedAheadKey([](uint8_t) { return true; }, code));
    EXPECT_EQ(fake::KeysLeft(), 1);
}

// One key left at the hook and no input wait show the order within a pass: hook first, then the
// test for a key.
TEST_F(ConsoleKeyboardTest, IdleHookRunsBeforeTheFirstTestEvenWhenAKeyWaits) {
    fake::PushChar('k');
    EXPECT_EQ(FetchKey(), 'k');
    EXPECT_EQ(hookCalls, 1);
    ASSERT_EQ(keysLeftAtHook.size(), 1u);
    EXPECT_EQ(keysLeftAtHook[0], 1);
    EXPECT_EQ(fake::InputWaitCount(), 0);
}

TEST_F(ConsoleKeyboardTest, DroppedKeyIsFollowedAtOnceByTheNextRead) {
    // Alt+Backspace, then a key that arrives only five seconds later: no
    // further polling pass, no further idle call.
    fake::PushExtended(14);
    // If the dropped key led back to the polling loop, this pause would show up as input waits and
    // more hook calls.
    fake::PushPause(5000);
    fake::PushChar('x');
    EXPECT_EQ(FetchKey(), 'x');
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(fake::InputWaitCount(), 0);
    EXPECT_EQ(fake::KeysLeft(), 0);
}

// Scans 14, 28, 0 and 200 have no code, so one call reads past all four and returns 80 + 128 =
// 208.
TEST_F(ConsoleKeyboardTest, SeveralDroppedKeysInARow) {
    fake::PushExtended(14);
    fake::PushExtended(28);
    fake::PushExtended(0);
    fake::PushExtended(200);
    fake::PushExtended(80);
    EXPECT_EQ(FetchKey(), 208);
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(ConsoleKeyboardTest, WaitingPassesSleepUntilTheNextWholeSecond) {
    fake::SetClock(10, 0, 0, 40);
    fake::PushPause(700);
    fake::PushChar('w');
    EXPECT_EQ(FetchKey(), 'w');
    // The first pass at 0.40 s waits 600 ms to reach 1.00. The key is due at 0.40 + 0.70 = 1.10,
    // so the second wait ends early after 100 ms: two waits, 700 ms in all.
    const std::vector<std::pair<int, int>> expected = {{0, 40}, {1, 0}, {1, 10}};
    EXPECT_EQ(clockAtHook, expected);
    EXPECT_EQ(fake::InputWaitCount(), 2);
    EXPECT_EQ(fake::TotalWaitedMs(), 700);
    EXPECT_EQ(fake::TotalSleptMs(), 0);
}

TEST_F(ConsoleKeyboardTest, ScreenIsShownOnEveryPassAfterTheHook) {
    SetIdleHook(PaintingHook);
    fake::PushPause(2500);
    fake::PushChar('q');
    FetchKey();
    // Four passes: one at the start and one after each of three waits, the last of them cut short
    // by the key.
    EXPECT_EQ(hookCalls, 4);
    EXPECT_EQ(fake::FlushCount(), 4);
    const auto& shown = fake::LastShownScreen();
    // A shown cell takes two bytes with the character first, hence the doubled index.
    EXPECT_EQ(shown.Cells[2 * CellIndex(66, 25)], '1');
    EXPECT_EQ(shown.Cells[2 * CellIndex(73, 25)], '0');
}

TEST_F(ConsoleKeyboardTest, StartKeyboardInstallsTheDoNothingHook) {
    // Replaces the CountingHook that the fixture installed, so the count stays at zero through a
    // whole FetchKey.
    StartKeyboard();
    EXPECT_FALSE(mousePresent);
    fake::PushChar('a');
    FetchKey();
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(ConsoleKeyboardTest, CtrlBreakEndsTheProgramWithCode255) {
    // The statement runs in a child process, so neither the exit nor the queued break touches the
    // test program itself.
    EXPECT_EXIT(
        {
            fake::PushBreak();
            FetchKey();
        },
        ::testing::ExitedWithCode(255), "");
}

// Here the break is met by the read that directly follows a dropped key. Were it skipped there,
// FetchKey would return 'a' and the exit check would fail.
TEST_F(ConsoleKeyboardTest, CtrlBreakAfterADroppedKeyEndsTheProgramToo) {
    EXPECT_EXIT(
        {
            fake::PushExtended(14);
            fake::PushBreak();
            fake::PushChar('a');
            FetchKey();
        },
        ::testing::ExitedWithCode(255), "");
}

// Ctrl-Z stops the program where a shell can continue it: no key comes of
// it, and the wait after it shows the whole screen again.
TEST_F(ConsoleKeyboardTest, CtrlZStopsAndTheWaitGoesOnWithAFullRepaint) {
    fake::PushSuspend();
    // The pause makes FetchKey wait after the stop, which the second hook call below proves.
    fake::PushPause(500);
    fake::PushChar('a');
    EXPECT_EQ(FetchKey(), 'a');
    EXPECT_EQ(fake::Suspends(), 1);
    EXPECT_GE(hookCalls, 2) << "the wait after the stop runs the hook again";
}

// Without a job-control shell (an orphaned process group) the key does
// nothing at all.
TEST_F(ConsoleKeyboardTest, CtrlZWithoutAShellIsDropped) {
    fake::SetJobControl(false);
    fake::PushSuspend();
    fake::PushChar('a');
    EXPECT_EQ(FetchKey(), 'a');
    EXPECT_EQ(fake::Suspends(), 0);
}

void NoGuardWork() {}

// While a file is half rebuilt the program must not stop: the key is one
// that no command takes.
TEST_F(ConsoleKeyboardTest, CtrlZDuringARebuildIsAKeyLikeAnyOther) {
    // An installed guard is what marks the rebuild; its function has nothing to do here. Ctrl-Z
    // then arrives as its character code, 26.
    SetExitGuard(NoGuardWork);
    fake::PushSuspend();
    EXPECT_EQ(FetchKey(), 26);
    // Cleared by hand so that the guard does not outlast this test.
    SetExitGuard(nullptr);
    EXPECT_EQ(fake::Suspends(), 0);
}

// An empty script ends the process with a message instead of leaving the test waiting for a key.
TEST_F(ConsoleKeyboardTest, ScriptWithoutKeysFailsFast) {
    EXPECT_DEATH(FetchKey(), "fake keyboard: script ran out of keys");
}

// A run of scans whose codes rise in step: in the run 59 to 68 starting at 187, scan 60 gives 187
// + 60 - 59 = 188.
struct Range {
    int firstScan, lastScan, firstCode;
};

TEST(TranslateScanCodeTest, EveryScanCodeTranslatedOrDropped) {
    const Range translated[] = {
        {15, 15, 143},    // Shift+Tab
        {16, 25, 144},    // Alt+Q .. Alt+P
        {30, 38, 158},    // Alt+A .. Alt+L
        {44, 50, 172},    // Alt+Z .. Alt+M
        {59, 68, 187},    // F1 .. F10
        {71, 73, 199},    // Home, Up, PgUp
        {75, 75, 203},    // Left
        {77, 77, 205},    // Right
        {79, 83, 207},    // End, Down, PgDn, Ins, Del
        {84, 113, 212},   // Shift, Ctrl, Alt + F1 .. F10
        {114, 119, 242},  // Ctrl+PrtSc .. Ctrl+Home
        {120, 127, 248},  // Alt+1 .. Alt+8
        {128, 132, 134},  // Alt+9 .. Ctrl+PgUp
        {133, 140, 139},  // F11 .. Alt+F12
    };
    // Held as int so that -1, meaning dropped, cannot be mistaken for a code. A scan that no range
    // names must be refused.
    int expected[256];
    for (int& e : expected)
        e = -1;
    for (const auto& r : translated) {
        for (int s = r.firstScan; s <= r.lastScan; ++s)
            expected[s] = r.firstCode + s - r.firstScan;
    }
    int dropped = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int scan = 0; scan < 256; ++scan) {
        uint8_t code = 0;
        bool kept = TranslateScanCode(static_cast<uint8_t>(scan), code);
        if (expected[scan] < 0) {
            EXPECT_FALSE(kept) << "scan " << scan;
            ++dropped;
        } else {
            EXPECT_TRUE(kept) << "scan " << scan;
            EXPECT_EQ(code, expected[scan]) << "scan " << scan;
        }
    }
    // 0-14, 26-29, 39-43, 51-58, 69, 70, 74, 76, 78 and 141-255.
    EXPECT_EQ(dropped, 15 + 4 + 5 + 8 + 5 + 115);
}

// The time slept is one step less than the whole hundreds: 299 holds two, so 100 ms; 3000 holds
// thirty, so 2900 ms. Below 200, zero and negative times included, nothing is slept.
TEST_F(ConsoleKeyboardTest, WaitKeyOrTimeStepsOfAHundredMilliseconds) {
    const std::pair<int, long> cases[] = {
        {3000, 2900}, {150, 0}, {199, 0}, {200, 100}, {299, 100}, {0, 0}, {-500, 0}, {1000, 900},
    };
    for (const auto& [ms, slept] : cases) {
        fake::Reset();
        WaitKeyOrTime(static_cast<int16_t>(ms));
        EXPECT_EQ(fake::TotalSleptMs(), slept) << ms << " ms";
    }
    // With no key to consume, the timed wait leaves the idle hook alone.
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(ConsoleKeyboardTest, WaitKeyOrTimeShowsTheScreenBeforeWaiting) {
    PutText(1, 1, White, Black, "Saved");
    WaitKeyOrTime(300);
    ASSERT_GE(fake::FlushCount(), 1);
    EXPECT_EQ(fake::LastShownScreen().Cells[0], 'S');
}

// The keyboard is looked at after each step, so a key due at 450 ms is noticed at 500. Just that
// key is consumed, with one hook call; the n stays.
TEST_F(ConsoleKeyboardTest, KeyDuringTheWaitEndsItAndIsConsumed) {
    fake::PushPause(450);
    fake::PushChar('z');
    fake::PushChar('n');
    WaitKeyOrTime(3000);
    EXPECT_EQ(fake::TotalSleptMs(), 500);
    EXPECT_EQ(fake::KeysLeft(), 1);
    EXPECT_EQ(hookCalls, 1);
}

// The sleep comes before the first look, so even a key already there costs one step of 100 ms.
TEST_F(ConsoleKeyboardTest, KeyAlreadyWaitingEndsTheWaitAfterTheFirstStep) {
    fake::PushChar('z');
    WaitKeyOrTime(3000);
    EXPECT_EQ(fake::TotalSleptMs(), 100);
    EXPECT_EQ(fake::KeysLeft(), 0);
}

// A paste during the wait is refused with one beep and ends nothing; a key
// typed after it still does.
TEST_F(ConsoleKeyboardTest, PasteDuringTheWaitEndsNothing) {
    // The paste comes at 250 ms and the n at 750, which the step ending at 800 notices. Three
    // pasted characters give one tone.
    fake::PushPause(250);
    fake::PushPaste("zq\r");
    fake::PushPause(500);
    fake::PushChar('n');
    WaitKeyOrTime(3000);
    EXPECT_EQ(fake::KeysLeft(), 0);
    EXPECT_EQ(fake::TotalSleptMs(), 800);
    EXPECT_EQ(fake::Tones().size(), 1u);
}

// A wait of 150 ms has no step and so does not look at the keyboard.
TEST_F(ConsoleKeyboardTest, ShortWaitLeavesAWaitingKeyAlone) {
    fake::PushChar('z');
    WaitKeyOrTime(150);
    EXPECT_EQ(fake::KeysLeft(), 1);
}

class ConsolePointerTest : public ConsoleKeyboardTest {
  protected:
    // Presence must be set before StartKeyboard, which is what looks for the pointer. That call
    // also puts back the do-nothing hook, so CountingHook is installed again.
    void SetUp() override {
        ConsoleKeyboardTest::SetUp();
        fake::SetPointerPresent(true);
        StartKeyboard();
        SetIdleHook(CountingHook);
    }
    // StartKeyboard runs again so that mousePresent, a global, goes back to false for the tests
    // that follow.
    void TearDown() override {
        fake::SetPointerPresent(false);
        StartKeyboard();
    }
};

TEST_F(ConsoleKeyboardTest, StartKeyboardFindsThePointerThroughThePlatform) {
    fake::SetPointerPresent(true);
    StartKeyboard();
    EXPECT_TRUE(mousePresent);
    fake::SetPointerPresent(false);
    StartKeyboard();
    EXPECT_FALSE(mousePresent);
}

// The queued press would give a code if it were read; with mousePresent false the pointer is
// neither read nor placed.
TEST_F(ConsoleKeyboardTest, WithoutAPointerNoPointerIsRead) {
    fake::PushPointerReading(true, false, 39, 12);
    fake::PushChar('a');
    EXPECT_EQ(FetchKey(), 'a');
    EXPECT_EQ(fake::PointerReads(), 0);
    EXPECT_TRUE(fake::PointerPlacements().empty());
}

struct PointerCase {
    const char* name;
    bool left, right;
    int column, row;  // as the platform reports them, from 0
    int code;         // 0: no pointer code, the key comes
    bool waits;       // a button code: 200 ms, then its presses dropped
};

// The pointer put at column 40, row 13 reads (39, 12); movement counts
// against 40 and 13 with thresholds of one.
const PointerCase pointerCases[] = {
    {"at rest", false, false, 39, 12, 0, false},
    {"left button", true, false, 39, 12, 133, true},
    {"right button", false, true, 39, 12, 132, true},
    {"both buttons", true, true, 39, 12, 0, false},
    {"down two from home is not enough", false, false, 39, 14, 0, false},
    {"down three", false, false, 39, 15, 129, false},
    {"up one", false, false, 39, 11, 128, false},
    {"right two is not enough", false, false, 41, 12, 0, false},
    {"right three", false, false, 42, 12, 131, false},
    {"left one", false, false, 38, 12, 130, false},
    {"rows before columns", false, false, 42, 15, 129, false},
    {"motion replaces the button", true, false, 38, 12, 130, true},
};

// Motion is the reported position less 40 or 13, and must exceed one either way. Row 14 gives 1,
// no event; row 15 gives 2, down; row 11 gives -2, up. Resting at row 12 gives -1, still quiet.
TEST_F(ConsolePointerTest, ButtonsAndMotionGiveTheirCodes) {
    for (const PointerCase& c : pointerCases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        fake::SetPointerPresent(true);
        fake::PushPointerReading(c.left, c.right, c.column, c.row);
        fake::PushChar('k');
        int code = FetchKey();
        EXPECT_EQ(code, c.code == 0 ? 'k' : c.code);
        EXPECT_EQ(fake::KeysLeft(), c.code == 0 ? 0 : 1) << "the key stays for the next call";
        EXPECT_EQ(fake::TotalSleptMs(), c.waits ? 200 : 0);
        // The flag recorded tells which button's presses were dropped: true for left, false for
        // right. A left press overruled by motion still drops its own.
        const std::vector<bool> discards =
            c.waits ? std::vector<bool>{c.left} : std::vector<bool>{};
        EXPECT_EQ(fake::PointerDiscards(), discards);
        const std::vector<std::pair<int, int>> placed = {{39, 12}};
        EXPECT_EQ(fake::PointerPlacements(), placed);
    }
}

// Each call puts the pointer back at its home position, so motion is measured from there and not
// from where the last call left it.
TEST_F(ConsolePointerTest, PointerEventWinsOverAWaitingKeyWhichComesNext) {
    fake::PushPointerReading(false, false, 39, 16);
    fake::PushChar('x');
    EXPECT_EQ(FetchKey(), 129);
    EXPECT_EQ(FetchKey(), 'x');
    EXPECT_EQ(fake::PointerPlacements().size(), 2u) << "placed again at each call";
}

TEST_F(ConsolePointerTest, PointerIsCheckedOnEveryPassAfterTheHook) {
    // Two quiet passes, then a press while no key comes at all.
    fake::PushPointerReading(false, false, 39, 12);
    fake::PushPointerReading(false, false, 40, 12);
    fake::PushPointerReading(true, false, 40, 12);
    // No key is queued, so the press alone ends the call, on the third pass with two waits between
    // passes.
    EXPECT_EQ(FetchKey(), 133);
    EXPECT_EQ(hookCalls, 3);
    EXPECT_EQ(fake::PointerReads(), 3);
    EXPECT_EQ(fake::InputWaitCount(), 2);
}

}  // namespace
