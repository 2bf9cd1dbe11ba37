#include "editor/command_update.h"

#include <cstdint>
#include <string>

#include "editor/area_file.h"
#include "editor/area_record.h"
#include "editor/command_line.h"
#include "editor/record_write.h"
#include "editor/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Exit code of a command line that names no existing area.
constexpr int NoSuchArea = 2;
// The pause before a change is tried again on a record another program
// changed.
constexpr int ChangedRetryMs = 50;

UpdateOutcome Failed(int code, int32_t area, const char* step) {
    return {code, "Area " + std::to_string(area) + " was not updated: " + step +
                      " it failed with error " + std::to_string(code) + "."};
}

}  // namespace

console::ShortString UsageLine() {
    std::string line = "Usage: tarv /a:AREA /s:LEVEL [/cmdline:FILE] | tarv /list; ";
    if (AreaCount == 0) {
        line += "there is no area";
    } else if (AreaCount == 1) {
        line += "AREA is 1";
    } else {
        line += "AREA is 1 to " + std::to_string(AreaCount);
    }
    return line;
}

// Index -1, an index past the end, or AreaCount itself (an append from
// whatever AreaBuffer holds) would damage the file: only an existing area
// is touched.
UpdateOutcome UpdateFromCommandLine() {
    int32_t area = ParamNumber("/a");
    if (area < 1 || area > AreaCount)
        return {NoSuchArea, UsageLine()};
    CurrentArea = static_cast<int16_t>(area - 1);
    const int16_t level = static_cast<int16_t>(static_cast<uint16_t>(ParamNumber("/s")));
    const double start = SecondsOfDay();
    for (;;) {
        int result = ReadArea(CurrentArea);
        if (result != platform::FileOk)
            return Failed(result, area, "reading");
        SetSecurity(AreaBuffer, level);
        result = WriteCurrentArea();
        if (result == platform::FileOk)
            return {};
        if (result != AreaChanged)
            return Failed(result, area, "writing");
        if (TimeElapsed(start, RetrySeconds))
            return {AreaKeptChanging,
                    "Area " + std::to_string(area) +
                        " was not updated: another program kept changing it.",
                    true};
        console::Delay(ChangedRetryMs);
    }
}

}  // namespace tarv::editor
