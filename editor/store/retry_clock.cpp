/*
 * Measures elapsed waits as differences between monotonic millisecond readings.
 */
#include "editor/store/retry_clock.h"

#include "platform/clock.h"

namespace tarv::editor {

int64_t RetryClockMs() {
    return platform::MonotonicMs();
}

bool TimeElapsed(int64_t start, int16_t seconds) {
    // For 10 seconds, 9999 ms gives false and 10000 true.
    return RetryClockMs() - start >= static_cast<int64_t>(seconds) * 1000;
}

}  // namespace tarv::editor
