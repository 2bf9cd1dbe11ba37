// Seconds of the day and the elapsed-time test of the retry loops.
#include "editor/time_of_day.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;

TEST(TimeOfDayTest, SecondsOfDayCountsHundredths) {
    fake::Reset();
    // 1 h, 2 min and 3.45 s are 3600 + 120 + 3.45 = 3723.45.
    fake::SetClock(1, 2, 3, 45);
    EXPECT_DOUBLE_EQ(editor::SecondsOfDay(), 3723.45);
    fake::SetClock(23, 59, 59, 99);
    EXPECT_DOUBLE_EQ(editor::SecondsOfDay(), 86399.99);
    fake::SetClock(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(editor::SecondsOfDay(), 0.0);
}

struct ElapsedCase {
    int Hour, Minute, Second, Hundredths;
    long LaterMs;
    int Seconds;
    bool Elapsed;
};

// From 23:59:55 to 00:00:05 the plain difference is 5 - 86395 = -86390, and adding a day of 86400
// gives the 10 seconds wanted. The wait counts as over when exactly the full time has passed, so a
// wait of 0 is over at once.
TEST(TimeOfDayTest, WholeSecondsSinceStartAcrossMidnight) {
    const ElapsedCase cases[] = {
        {10, 0, 0, 0, 9990, 10, false},
        {10, 0, 0, 0, 10000, 10, true},
        {10, 0, 0, 50, 9500, 10, false},  // ten ticks of the seconds, 9.5 s
        {23, 59, 55, 0, 9000, 10, false},
        {23, 59, 55, 0, 10000, 10, true},  // 00:00:05 the next day
        {23, 59, 55, 0, 10500, 10, true},
        {23, 59, 59, 50, 600, 1, false},
        {23, 59, 59, 50, 1500, 1, true},
        {12, 0, 0, 0, 0, 0, true},
    };
    for (const ElapsedCase& c : cases) {
        fake::Reset();
        fake::SetClock(c.Hour, c.Minute, c.Second, c.Hundredths);
        // The start is read through the tested function itself before the clock moves, as
        // TimeElapsed expects a value on that scale.
        double start = editor::SecondsOfDay();
        fake::AdvanceMs(c.LaterMs);
        EXPECT_EQ(editor::TimeElapsed(start, static_cast<int16_t>(c.Seconds)), c.Elapsed)
            << c.Hour << ":" << c.Minute << ":" << c.Second << "." << c.Hundredths << " + "
            << c.LaterMs << " ms";
    }
}

}  // namespace
