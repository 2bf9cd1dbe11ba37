// The timer count the console's tone request takes for a frequency.
#include "platform/tone_divisor.h"

#include <gtest/gtest.h>

namespace {

using tarv::platform::ToneDivisor;

TEST(ToneDivisor, CountsOfTheTimerClockPerCycle) {
    const struct {
        int hertz;
        long count;
    } cases[] = {
        {500, 2386},   // the field beep
        {800, 1491},   // the two-tone beep's first tone
        {600, 1988},   // and its second
        {1, 1193180},  // the slowest
        {1193180, 1},  // one count per cycle
        {2000000, 1},  // faster than the clock: the highest it can do, not silence
        {0, 0},        // no frequency is silence
        {-440, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToneDivisor(c.hertz), c.count) << c.hertz << " Hz";
    }
}

}  // namespace
