#include "editor/screens/banner.h"

#include "console/box.h"
#include "console/screen.h"
#include "editor/screens/clock_display.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace tarv::editor {

// Day name, month name, day of the month and year.
platform::ShortString DateText() {
    platform::ClockReading today = platform::ReadClock();
    return platform::ShortString(DayNames[today.DayOfWeek]) + " " + MonthNames[today.Month - 1] +
           " " + platform::NumberText(today.Day) + ", " + platform::NumberText(today.Year);
}

// The framed title on the left, the notice and the date on the right.
void ShowBanner() {
    using namespace console;
    DrawBox(1, 1, 80, 5, LightRed, Blue, 2);
    PutCenteredBetween(1, 35, 2, Yellow, Blue, "-\xAF TARV.EXE v2.0 \xAE-");
    PutCenteredBetween(1, 35, 3, Yellow, Blue, " Manage KORVANTE's ");
    PutCenteredBetween(1, 35, 4, Yellow, Blue, " TARVREA.DAT ");
    PutCenteredBetween(40, 80, 2, Yellow, Blue, "tarv - area table editor for Linux");
    PutCenteredBetween(40, 80, 3, Yellow, Blue, "Manual page: man tarv");
    PutCenteredBetween(40, 80, 4, Yellow, Blue, DateText());
    ClearArea(1, 6, 80, 25, White, Black);
}

}  // namespace tarv::editor
