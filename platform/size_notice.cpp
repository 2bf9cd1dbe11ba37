#include "platform/size_notice.h"

#include "platform/terminal_plan.h"

namespace tarv::platform {

namespace {

// SGR 0 (the terminal's own colours), cursor home, erase the whole screen,
// cursor shown.
constexpr const char* ClearHome = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";

}  // namespace

// The longest form that fits the width; a line that wrapped would push the
// top row away. A form is never cut: a number cut short would tell a wrong
// size, so a terminal too narrow for the shortest shows no line at all.
std::string SizeNoticeText(int columns, int rows) {
    std::string now = std::to_string(columns) + " x " + std::to_string(rows);
    std::string needed = std::to_string(NeededColumns) + " x " + std::to_string(NeededRows);
    std::string neededShort = std::to_string(NeededColumns) + "x" + std::to_string(NeededRows);
    const std::string forms[] = {
        "tarv needs " + needed + "; the terminal is now " + now + ".",
        "tarv needs " + needed + ", has " + now,
        "needs " + neededShort + ", has " + std::to_string(columns) + "x" + std::to_string(rows),
        "needs " + neededShort,
        neededShort,
    };
    for (const std::string& text : forms) {
        if (text.size() <= static_cast<size_t>(columns))
            return text;
    }
    return "";
}

void AppendSizeNotice(int columns, int rows, std::string& out) {
    out += ClearHome;
    out += SizeNoticeText(columns, rows);
}

}  // namespace tarv::platform
