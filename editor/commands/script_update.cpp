#include "editor/commands/script_update.h"

#include <string>
#include <vector>

#include "editor/commands/area_selection.h"
#include "editor/commands/command_update.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_records.h"
#include "editor/fields/check_path.h"
#include "editor/fields/path_would_pass.h"
#include "editor/fields/tidy_path.h"
#include "editor/store/area_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

std::string NotUpdated(int area, int result) {
    if (result == AreaKeptChanging)
        return "Area " + std::to_string(area) +
               " was not updated: another program kept changing it.";
    return "Area " + std::to_string(area) + " was not updated: it failed with error " +
           std::to_string(result) + ".";
}

// Every area read through the one open of the action.
int DryRun(const AreaTable& table, const std::vector<int>& areas, const FieldChanges& changes) {
    std::string text;
    HoldAreaFile(table.WholeReadMode);
    for (int area : areas) {
        AreaRecord record;
        int result = ReadAreaRecord(table, static_cast<int16_t>(area - 1), record);
        if (result != platform::FileOk) {
            ReleaseAreaFile();
            SayMessage(NotUpdated(area, result));
            return result;
        }
        text += DescribeChanges(area, record, WithChanges(record, changes));
    }
    ReleaseAreaFile();
    return PrintResults(text);
}

}  // namespace

bool MakeChangedPaths(const FieldChanges& changes) {
    for (const auto& path : {changes.Download, changes.Upload}) {
        if (path && !CheckPath(TidyPath(*path))) {
            SayMessage("Invalid Path Specified! (" + path->str() + ")");
            return false;
        }
    }
    return true;
}

// A failure on one area does not stop the others; the run ends with the
// first failure's code.
int UpdateSelectedAreas(AreaTable& table, const ScriptSwitches& switches) {
    std::vector<int> areas;
    std::string why;
    if (!ParseAreaSelection(*switches.Areas, CountTableAreas(table), areas, why))
        return RefuseWithUsage(table, {"/a: " + why});
    if (!AnyFieldSwitch(switches.Fields))
        return RefuseWithUsage(table, {"/a names areas, but no field switch says what to change"});
    FieldChanges changes;
    std::vector<std::string> refusals;
    if (!CheckFieldRequest(switches.Fields, PathWouldPass, changes, refusals)) {
        SayMessages(refusals);
        return ScriptRefused;
    }
    if (switches.DryRun)
        return DryRun(table, areas, changes);
    if (!MakeChangedPaths(changes))
        return ScriptRefused;
    int code = 0;
    const std::vector<AreaChangeOutcome> outcomes = WriteManyAreaChanges(table, areas, changes);
    for (size_t i = 0; i < areas.size(); ++i) {
        const int result = outcomes[i].Result;
        if (result != platform::FileOk) {
            SayMessage(NotUpdated(areas[i], result));
            if (code == 0)
                code = result;
        }
    }
    return code;
}

}  // namespace tarv::editor
