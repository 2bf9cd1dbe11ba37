// The system clock in local time, and sleeping.
#include "platform/clock.h"

#include <errno.h>
#include <time.h>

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

// Sleeps ms milliseconds; a signal does not cut the sleep short.
void SleepMs(int ms) {
    if (ms <= 0) {
        return;
    }
    struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace tarv::platform
