// The retry loops' clock: whole seconds of waiting, whatever the time of day
// does meanwhile.
#include "editor/store/retry_clock.h"

#include <gtest/gtest.h>

#include "editor/store/retry.h"
#include "platform/result_codes.h"
#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;

struct ElapsedCase {
    long LaterMs;
    int Seconds;
    bool Elapsed;
};

TEST(RetryClockTest, WholeSecondsSinceStart) {
    const ElapsedCase cases[] = {
        {9990, 10, false}, {10000, 10, true}, {10500, 10, true},
        {600, 1, false},   {1500, 1, true},   {0, 0, true},
    };
    for (const ElapsedCase& c : cases) {
        fake::Reset();
        fake::SetClock(23, 59, 55, 0);  // across midnight as anywhere else
        const int64_t start = editor::RetryClockMs();
        fake::AdvanceMs(c.LaterMs);
        EXPECT_EQ(editor::TimeElapsed(start, static_cast<int16_t>(c.Seconds)), c.Elapsed)
            << c.LaterMs << " ms";
    }
}

// The time of day set back (a time server's step, the end of summer time)
// or forward between two tries neither ends the wait nor draws it out.
TEST(RetryClockTest, ASetClockNeitherEndsNorStretchesAWait) {
    for (int hour : {9, 11}) {
        fake::Reset();
        fake::SetClock(10, 0, 0, 0);
        int tries = 0;
        const int result = editor::RetryWhileHeld(750, [&] {
            if (++tries == 2)
                fake::SetClock(hour, 0, 0, 0);
            return platform::AccessDenied;
        });
        const long slept = fake::TotalSleptMs();
        EXPECT_EQ(result, platform::AccessDenied);
        EXPECT_GE(slept, 10000) << "clock set to " << hour << ":00";
        EXPECT_LT(slept, 11000) << "clock set to " << hour << ":00";
    }
}

}  // namespace
