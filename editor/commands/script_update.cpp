/*
 * Carries out field switches on the areas /a selects, either by number or by what a field holds.
 * UpdateSelectedAreas settles the selection and the values first, lists the folders to make, and
 * only then makes them and writes. ChangeOneByOne serves dry runs, /v and field selections, while
 * WriteManyAreaChanges takes the plain numbered case in one call. Table.Fault is tested after the
 * table calls and ends the run at once.
 */
#include "editor/commands/script_update.h"

#include <optional>
#include <string>
#include <vector>

#include "editor/commands/area_selection.h"
#include "editor/commands/command_update.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/field_selection.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_records.h"
#include "editor/fields/check_path.h"
#include "editor/fields/dry_run_json.h"
#include "editor/fields/path_would_pass.h"
#include "editor/fields/tidy_path.h"
#include "editor/store/area_change.h"
#include "editor/store/area_file.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

std::string NotUpdated(int area, int result, bool dryRun) {
    const std::string head = "Area " + std::to_string(area) +
                             (dryRun ? " would not be updated: " : " was not updated: ");
    if (result == AreaKeptChanging)
        return head + "another program kept changing it.";
    return head + ResultInWords(result) + ".";
}

// Only 1 takes the singular, so a count of 0 reads "0 areas".
std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The dry run's summary, and /v's for a real run.
std::string Summary(size_t areas, size_t folders, bool dryRun) {
    if (dryRun)
        return Count(areas, "area", "areas") + " would change, " +
               Count(folders, "folder", "folders") + " would be made";
    return Count(areas, "area", "areas") + " changed, " + Count(folders, "folder", "folders") +
           " made";
}

// How a run one area at a time goes: without the writes on a dry run, its
// lines and summary said when it speaks, and with still an area that no
// longer holds what selected it, once locked, left as it is.
struct OneByOne {
    bool DryRun = false;
    bool Json = false;
    // When false, the change lines and the summary are dropped, but messages about failed areas
    // are still said.
    bool Speak = true;
    // Null when the areas were named by number. Otherwise it points at the caller's selection,
    // which must outlive the run.
    const FieldSelection* Still = nullptr;
};

// Each area by itself, as the real run locks and reads it, so that its
// lines say what happened to it.
int ChangeOneByOne(AreaTable& table, const std::vector<int>& areas, const FieldChanges& changes,
                   OneByOne how, size_t folders) {
    std::string text;
    std::vector<std::string> objects;
    size_t changed = 0;
    int code = 0;
    for (int area : areas) {
        std::string lines;
        std::vector<std::string> areaObjects;
        // Areas count from 1 and records from 0, so area 1 is record 0. The function passed in
        // judges the record as it is read here, and an empty answer means no write.
        const AreaChangeOutcome outcome =
            ChangeArea(table, static_cast<int16_t>(area - 1),
                       [&](const AreaRecord& asRead) -> std::optional<AreaRecord> {
                           // The selection came from an earlier read, so the field may have
                           // changed since. Such an area is left alone.
                           if (how.Still != nullptr && !FieldMatches(*how.Still, asRead))
                               return std::nullopt;
                           const AreaRecord after = WithChanges(asRead, changes);
                           lines = DescribeChanges(area, asRead, after);
                           if (how.Json)
                               areaObjects = JsonChanges(area, asRead, after);
                           return how.DryRun ? std::nullopt : std::optional<AreaRecord>(after);
                       });
        // A fault leaves without printing the lines gathered so far or a summary.
        if (table.Fault)
            return outcome.Result;
        if (outcome.Result != platform::FileOk) {
            SayMessage(NotUpdated(area, outcome.Result, how.DryRun));
            if (code == 0)
                code = outcome.Result;
            // Skipping the rest keeps a failed area's lines out of the output and out of the
            // changed count.
            continue;
        }
        if (!lines.empty())
            ++changed;
        text += lines;
        objects.insert(objects.end(), areaObjects.begin(), areaObjects.end());
    }
    if (!how.Speak)
        return code;
    const int printed = PrintResults(how.Json ? JsonLines(objects) : text);
    SayMessage(Summary(changed, folders, how.DryRun));
    // An area's failure outranks a failed print, whose code is returned only when every area went
    // through.
    return code != 0 ? code : printed;
}

// The areas whose field holds what selection asks, read through the
// action's open; 0 or the failing read's code (said).
int SelectByField(AreaTable& table, const FieldSelection& selection, int count,
                  std::vector<int>& areas) {
    for (int area = 1; area <= count; ++area) {
        AreaRecord record;
        const int result = ReadAreaRecord(table, static_cast<int16_t>(area - 1), record);
        if (table.Fault)
            return result;
        // One unreadable area ends the whole selection. No write has begun at this point, so the
        // message can say that no area changed; areas may be partly filled and is not to be used.
        if (result != platform::FileOk) {
            SayMessage("No area changed: reading area " + std::to_string(area) +
                       " failed: " + ResultInWords(result) + ".");
            return result;
        }
        if (FieldMatches(selection, record))
            areas.push_back(area);
    }
    return platform::FileOk;
}

}  // namespace

// The starting list is passed in, so a caller can gather the folders of several changes into one
// list. Paths are compared in their tidied form: a download and an upload path naming the same new
// folder give one entry.
std::vector<ShortString> FoldersToMake(const FieldChanges& changes,
                                       std::vector<ShortString> folders) {
    for (const auto& path : {changes.Download, changes.Upload}) {
        std::string host;
        if (!path)
            continue;
        const ShortString tidy = TidyPath(*path);
        bool listed = false;
        for (const ShortString& folder : folders)
            listed = listed || folder == tidy;
        if (!listed && platform::FindDirectory(tidy.view(), host) != 0)
            folders.push_back(tidy);
    }
    return folders;
}

// Download is tried before upload and the first refusal ends the loop, so the download folder may
// already be made when the upload path is refused.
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
    FieldSelection selection;
    // Areas must hold a value here; RunScriptCommand calls this only when /a was given.
    const bool byField = IsFieldSelection(*switches.Areas);
    if (byField && !ParseFieldSelection(*switches.Areas, selection, why))
        return RefuseWithUsage(table, {"/a: " + why});
    // Numbers are checked against the table's count right away. A field selection has to read
    // every area, so it waits until the new values have passed.
    if (!byField) {
        const int count = CountTableAreas(table);
        if (table.Fault)
            return platform::FileNotOpen;
        if (!ParseAreaSelection(*switches.Areas, count, areas, why))
            return RefuseWithUsage(table, {"/a: " + why});
    }
    if (!AnyFieldSwitch(switches.Fields))
        return RefuseWithUsage(table, {"/a names areas, but no field switch says what to change"});
    FieldChanges changes;
    std::vector<std::string> refusals;
    if (!CheckFieldRequest(switches.Fields, PathWouldPass, changes, refusals)) {
        SayMessages(refusals);
        return ScriptRefused;
    }
    if (byField) {
        const int count = CountTableAreas(table);
        if (table.Fault)
            return platform::FileNotOpen;
        const int result = SelectByField(table, selection, count, areas);
        if (result != platform::FileOk || table.Fault)
            return result;
        // Matching nothing is not a failure: the run ends with FileOk, before any folder is made.
        if (areas.empty()) {
            SayMessage("no area matches /a:" + *switches.Areas + "; nothing changed");
            return platform::FileOk;
        }
    }
    // Must come before MakeChangedPaths, because once the folders exist this list would be empty.
    const std::vector<ShortString> folders = FoldersToMake(changes);
    OneByOne how;
    how.Still = byField ? &selection : nullptr;
    // The dry run returns from this block, ahead of the folder making below.
    if (switches.DryRun) {
        for (const ShortString& folder : folders)
            SayMessage("would make the folder " + folder.str() + "\\");
        how.DryRun = true;
        how.Json = switches.DryRunJson;
        return ChangeOneByOne(table, areas, changes, how, folders.size());
    }
    if (!MakeChangedPaths(changes))
        return ScriptRefused;
    // A field selection takes this way even without /v, because only ChangeOneByOne tests the
    // selection again through how.Still.
    if (switches.Verbose || byField) {
        for (const ShortString& folder : folders) {
            if (switches.Verbose)
                SayMessage("made the folder " + folder.str() + "\\");
        }
        how.Speak = switches.Verbose;
        return ChangeOneByOne(table, areas, changes, how, folders.size());
    }
    int code = 0;
    const std::vector<AreaChangeOutcome> outcomes = WriteManyAreaChanges(table, areas, changes);
    if (table.Fault)
        return platform::FileNotOpen;
    // Outcomes are matched to areas by index, so there must be one for each area, in the same
    // order.
    for (size_t i = 0; i < areas.size(); ++i) {
        const int result = outcomes[i].Result;
        if (result != platform::FileOk) {
            SayMessage(NotUpdated(areas[i], result, false));
            if (code == 0)
                code = result;
        }
    }
    return code;
}

}  // namespace tarv::editor
