#include "editor/commands/command_update.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/commands/command_line.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/update_usage.h"
#include "editor/commands/usage_text.h"
#include "editor/store/area_record.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Exit code of a command line that names no existing area.
constexpr int NoSuchArea = 2;

UpdateOutcome Failed(int code, int32_t area, const char* step) {
    return {code,
            "Area " + std::to_string(area) + " was not updated: " + step +
                " it failed with error " + std::to_string(code) + ".",
            RecordFailureAdvice(code, area, std::string_view(step) == "writing")};
}

}  // namespace

std::string UsageLine(const AreaTable& table) {
    return UsageText(table.Count, true);
}

namespace {

// The refused command line's reason and the short usage, for standard error.
UpdateOutcome Refused(const std::string& reason, const AreaTable& table) {
    return {NoSuchArea, RefusedUpdateText(reason, table.Count, true), "", true};
}

}  // namespace

// Index -1, an index past the end, or the count itself (an append) would damage the file: only an
// existing area is touched. A level that is missing or unreadable is a typo, not a wish for level 0
// (which would open the area to every caller): nothing is touched then either.
UpdateOutcome UpdateFromCommandLine(const CommandLine& line, AreaTable& table) {
    const std::string problem = UpdateUsageProblem(line, table.Count);
    if (!problem.empty())
        return Refused(problem, table);
    int32_t area = ParamNumber(line, "/a");
    int32_t level = 0;
    ReadParamNumber(line, "/s", level);
    const int16_t index = static_cast<int16_t>(area - 1);
    const int16_t stored = static_cast<int16_t>(static_cast<uint16_t>(level));
    const AreaChangeOutcome outcome = ChangeArea(table, index, [stored](const AreaRecord& asRead) {
        AreaRecord changed = asRead;
        SetSecurity(changed, stored);
        return std::optional<AreaRecord>(changed);
    });
    if (outcome.Result == platform::FileOk || table.Fault)
        return {};
    if (outcome.Result == AreaKeptChanging)
        return {
            AreaKeptChanging,
            "Area " + std::to_string(area) + " was not updated: another program kept changing it.",
            "", true};
    return Failed(outcome.Result, area, outcome.Reading ? "reading" : "writing");
}

}  // namespace tarv::editor
