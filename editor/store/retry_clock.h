// The clock the retry loops time themselves by.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Milliseconds on a clock that no setting of the time of day moves: a clock
// set back, a summer-time change or a time server's step neither ends a
// wait early nor draws it out.
int64_t RetryClockMs();

// Whether at least seconds whole seconds have passed since start, a reading
// of RetryClockMs.
bool TimeElapsed(int64_t start, int16_t seconds);

}  // namespace tarv::editor
