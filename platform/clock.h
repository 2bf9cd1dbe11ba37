// The system clock and plain sleeping.
#pragma once

#include <cstdint>

namespace tarv::platform {

struct ClockReading {
    int Hour;  // 0..23
    int Minute;
    int Second;
    int Hundredths;
    int Year;
    int Month;      // 1..12
    int Day;        // 1..31
    int DayOfWeek;  // 0 = Sunday
};

// The local time of day and date (TZ honoured).
ClockReading ReadClock();

// Milliseconds since some fixed moment, on a clock that setting the time of
// day does not move.
int64_t MonotonicMs();

// Blocks for ms milliseconds; a held end (signals.h) cuts it short.
void SleepMs(int ms);

}  // namespace tarv::platform
