#include "editor/command_update.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/area_file.h"
#include "editor/area_record.h"
#include "editor/command_line.h"
#include "editor/failure_advice.h"
#include "editor/record_write.h"
#include "editor/retry.h"
#include "editor/usage_text.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Exit code of a command line that names no existing area.
constexpr int NoSuchArea = 2;
// The pause before a change is tried again on a record another program
// changed.
constexpr int ChangedRetryMs = 50;

UpdateOutcome Failed(int code, int32_t area, const char* step) {
    return {code,
            "Area " + std::to_string(area) + " was not updated: " + step +
                " it failed with error " + std::to_string(code) + ".",
            RecordFailureAdvice(code, area, std::string_view(step) == "writing")};
}

}  // namespace

std::string UsageLine() {
    return UsageText(AreaCount, true);
}

// Index -1, an index past the end, or AreaCount itself (an append from
// whatever AreaBuffer holds) would damage the file: only an existing area
// is touched. A level that is missing or unreadable is a typo, not a wish
// for level 0 (which would open the area to every caller): nothing is
// touched then either.
UpdateOutcome UpdateFromCommandLine() {
    int32_t area = ParamNumber("/a");
    int32_t level = 0;
    if (area < 1 || area > AreaCount || !ReadParamNumber("/s", level))
        return {NoSuchArea, UsageLine()};
    CurrentArea = static_cast<int16_t>(area - 1);
    const int16_t stored = static_cast<int16_t>(static_cast<uint16_t>(level));
    const double start = SecondsOfDay();
    for (;;) {
        int result = ReadArea(CurrentArea);
        if (result != platform::FileOk)
            return Failed(result, area, "reading");
        SetSecurity(AreaBuffer, stored);
        result = WriteCurrentArea();
        if (result == platform::FileOk)
            return {};
        if (result != AreaChanged)
            return Failed(result, area, "writing");
        if (TimeElapsed(start, RetrySeconds))
            return {AreaKeptChanging,
                    "Area " + std::to_string(area) +
                        " was not updated: another program kept changing it.",
                    "", true};
        console::Delay(ChangedRetryMs);
    }
}

}  // namespace tarv::editor
