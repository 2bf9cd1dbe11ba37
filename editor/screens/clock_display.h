// The clock painted while the program waits for a key, and the names of the
// days and months used by the clock and the banner date.
#pragma once

#include <cstdint>

#include "console/colour.h"
#include "console/keyboard.h"
#include "platform/short_string.h"

namespace tarv::editor {

// Where and in which colours the clock is painted; by default at the top
// right, white on black.
struct ClockPlace {
    uint8_t Column = 67;
    uint8_t Row = 1;
    console::Colour Fore = console::White;
    console::Colour Back = console::Black;
};

// Day names by day of week, 0 = Sunday.
inline constexpr const char* DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
// Month names, MonthNames[0] = January.
inline constexpr const char* MonthNames[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};

// The time of day as the clock shows it, e.g. "9:30:00 a.m.".
platform::ShortString ClockText();

// Paints ClockText at place.
void ShowClock(const ClockPlace& place);

// The idle hook that paints the clock at place on every pass.
console::IdleProc ClockHook(ClockPlace place);

}  // namespace tarv::editor
