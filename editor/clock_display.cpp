#include "editor/clock_display.h"

#include "console/screen.h"
#include "console/text.h"
#include "platform/clock.h"

namespace tarv::editor {

namespace {

// Two digits with a leading zero below 10.
console::ShortString TwoDigits(int value) {
    console::ShortString text = console::NumberText(value);
    return value < 10 ? "0" + text : text;
}

}  // namespace

// Twelve-hour time; afternoon hours of one digit get a leading blank.
console::ShortString ClockText() {
    platform::ClockReading now = platform::ReadClock();
    console::ShortString hour;
    const char* suffix = " a.m.";
    if (now.Hour > 12) {
        hour = console::NumberText(now.Hour - 12);
        if (now.Hour - 12 < 10)
            hour = " " + hour;
        suffix = " p.m.";
    } else if (now.Hour == 12) {
        hour = "12";
        suffix = " p.m.";
    } else {
        hour = console::NumberText(now.Hour);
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
