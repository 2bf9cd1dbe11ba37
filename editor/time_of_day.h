// Time of day for the retry loops.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Seconds since midnight, with hundredths.
double SecondsOfDay();

// Whether at least seconds whole seconds have passed since start, across
// midnight too.
bool TimeElapsed(double start, int16_t seconds);

}  // namespace tarv::editor
