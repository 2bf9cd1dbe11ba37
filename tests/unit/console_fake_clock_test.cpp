// The scripted clock and key pauses the console tests rely on.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/fakes/fake_platform.h"

namespace {

namespace fake = tarv::fake;
namespace platform = tarv::platform;

// Pins down the fake clock and the key script that stand in for real time and typing. Both are
// shared state, so each test begins with fake::Reset. Pauses in the script run on the fake clock:
// sleeping or waiting moves it on, and a key behind a pause comes only once that time has passed.
TEST(FakeClockTest, StartsOnTuesdayMorning) {
    fake::Reset();
    auto now = platform::ReadClock();
    EXPECT_EQ(now.Year, 2026);
    EXPECT_EQ(now.Month, 12);
    EXPECT_EQ(now.Day, 22);
    EXPECT_EQ(now.DayOfWeek, 2);
    EXPECT_EQ(now.Hour, 10);
    EXPECT_EQ(now.Minute, 0);
    EXPECT_EQ(now.Second, 0);
    EXPECT_EQ(now.Hundredths, 0);
}

TEST(FakeClockTest, RunsOnAcrossMidnightAndTheYear) {
    fake::Reset();
    fake::SetDate(2026, 12, 31, 4);
    fake::SetClock(23, 59, 59, 50);
    // 59.50 seconds and 730 ms make 60.23, which carries through every field up to the year and
    // leaves 23 hundredths.
    fake::AdvanceMs(730);
    auto now = platform::ReadClock();
    EXPECT_EQ(now.Year, 2027);
    EXPECT_EQ(now.Month, 1);
    EXPECT_EQ(now.Day, 1);
    EXPECT_EQ(now.DayOfWeek, 5);
    EXPECT_EQ(now.Hour, 0);
    EXPECT_EQ(now.Second, 0);
    EXPECT_EQ(now.Hundredths, 23);
}

TEST(FakeKeyboardTest, PausedKeyWaitsForTheClock) {
    fake::Reset();
    fake::PushChar('a');
    // Pauses in a row add up to 500 ms. The sleep uses 400, so the wait ends after the last 100,
    // and only that counts as waited.
    fake::PushPause(300);
    fake::PushPause(200);
    fake::PushChar('b');
    EXPECT_TRUE(platform::KeyWaiting());
    EXPECT_EQ(platform::ReadKey().Char, 'a');
    EXPECT_FALSE(platform::KeyWaiting());
    platform::SleepMs(400);
    EXPECT_FALSE(platform::KeyWaiting());
    platform::WaitForInput(1000);  // only up to the key
    EXPECT_TRUE(platform::KeyWaiting());
    EXPECT_EQ(fake::TotalWaitedMs(), 100);
    EXPECT_EQ(platform::ReadKey().Char, 'b');
    EXPECT_EQ(fake::KeysLeft(), 0);
}

TEST(FakeKeyboardTest, ReadKeyWaitsOutAPause) {
    fake::Reset();
    fake::PushPause(1500);
    fake::PushExtended(72);
    auto key = platform::ReadKey();
    EXPECT_EQ(key.Char, 0);
    EXPECT_EQ(key.Scan, 72);
    EXPECT_EQ(platform::ReadClock().Second, 1);
    EXPECT_EQ(platform::ReadClock().Hundredths, 50);
}

TEST(FakeKeyboardTest, WaitingWithNoKeyLeftAborts) {
    fake::Reset();
    // Each death check runs in a child process, so the abort does not end the test run.
    EXPECT_DEATH(platform::WaitForInput(100), "script ran out of keys");
    EXPECT_DEATH(platform::ReadKey(), "script ran out of keys");
}

}  // namespace
