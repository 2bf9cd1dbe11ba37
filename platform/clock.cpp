// The system clock in local time, and sleeping.
#include "platform/clock.h"

#include <time.h>

#include "platform/device_internal.h"

namespace tarv::platform {

// Local time of day and date from the real-time clock; TZ is honoured.
ClockReading ReadClock() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    ClockReading reading;
    reading.Hour = local.tm_hour;
    reading.Minute = local.tm_min;
    reading.Second = local.tm_sec;
    reading.Hundredths = static_cast<int>(now.tv_nsec / 10000000);
    reading.Year = local.tm_year + 1900;
    reading.Month = local.tm_mon + 1;
    reading.Day = local.tm_mday;
    reading.DayOfWeek = local.tm_wday;
    return reading;
}

int64_t MonotonicMs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Sleeps ms milliseconds; a signal cuts the sleep short only when it is an
// end held for the caller to act on.
void SleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += (ms % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        struct timespec left = {deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
        if (left.tv_nsec < 0) {
            left.tv_sec -= 1;
            left.tv_nsec += 1000000000L;
        }
        if (left.tv_sec < 0) {
            return;
        }
        short ignored = 0;
        PollWoken(-1, &left, WakeOnEnd, ignored);
        if (EndWaiting()) {
            return;
        }
    }
}

}  // namespace tarv::platform
