// The clock painted while the program waits for a key, and the names of the
// days and months used by the clock and the banner date.
#pragma once

#include <cstdint>

#include "console/short_string.h"

namespace tarv::editor {

// Where and in which colours ShowClock paints; assigned by callers.
extern uint8_t ClockColumn;
extern uint8_t ClockRow;
extern uint8_t ClockFore;
extern uint8_t ClockBack;

// Day names by day of week, 0 = Sunday.
extern const char* const DayNames[7];
// Month names, MonthNames[0] = January.
extern const char* const MonthNames[12];

// The clock settings' start values.
void StartClockSettings();

// The time of day as the clock shows it, e.g. "9:30:00 a.m.".
console::ShortString ClockText();

// Idle hook: paints ClockText at the clock position.
void ShowClock();

}  // namespace tarv::editor
