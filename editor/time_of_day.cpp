// Time of day for the retry loops.
#include "editor/time_of_day.h"

#include <cstdint>

#include "platform/clock.h"

namespace tarv::editor {

double SecondsOfDay() {
    platform::ClockReading now = platform::ReadClock();
    return now.Hour * 3600.0 + now.Minute * 60.0 + now.Second + now.Hundredths / 100.0;
}

// Once the clock has passed midnight since start, start counts from the day
// before; the clock is then read afresh for the elapsed time.
bool TimeElapsed(double start, int16_t seconds) {
    double now = SecondsOfDay();
    if (now < start)
        start -= 86400.0;
    double elapsed = SecondsOfDay() - start;
    return static_cast<int32_t>(elapsed) >= static_cast<int32_t>(seconds);
}

}  // namespace tarv::editor
