#include "editor/screens/clock_display.h"

#include "console/screen.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

// Two digits with a leading zero below 10.
platform::ShortString TwoDigits(int value) {
    platform::ShortString text = platform::NumberText(value);
    return value < 10 ? "0" + text : text;
}

}  // namespace

// Twelve-hour time; afternoon hours of one digit get a leading blank.
platform::ShortString ClockText() {
    platform::ClockReading now = platform::ReadClock();
    platform::ShortString hour;
    const char* suffix = " a.m.";
    if (now.Hour > 12) {
        hour = platform::NumberText(now.Hour - 12);
        if (now.Hour - 12 < 10)
            hour = " " + hour;
        suffix = " p.m.";
    } else if (now.Hour == 12) {
        hour = "12";
        suffix = " p.m.";
    } else {
        hour = platform::NumberText(now.Hour);
    }
    return hour + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second) + suffix;
}

// Paints the time with no blanks around it.
void ShowClock(const ClockPlace& place) {
    console::PutTextAttr(place.Column, place.Row, console::MakeAttr(place.Fore, place.Back),
                         ClockText());
}

console::IdleProc ClockHook(ClockPlace place) {
    return [place] { ShowClock(place); };
}

}  // namespace tarv::editor
