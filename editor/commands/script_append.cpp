/*
 * Adds areas at the end of the table for /add and /import, and hands a restore on to ReplaceAreas.
 * /add checks its switches and makes a list of one area; /import comes in two steps,
 * ReadImportInput, which needs no table, and then ImportAreas, which acts on what the first step
 * read or answers with its refusal. Both commands end in AppendNewAreas unless the table is to be
 * replaced. It settles the count, the last record and the open for writing before it describes the
 * areas or makes folders and records.
 */
#include "editor/commands/script_append.h"

#include <string>
#include <vector>

#include "editor/commands/area_import.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/import_json.h"
#include "editor/commands/import_lines.h"
#include "editor/commands/import_text.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_records.h"
#include "editor/commands/script_replace.h"
#include "editor/commands/script_update.h"
#include "editor/fields/dry_run_json.h"
#include "editor/fields/path_would_pass.h"
#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/record_write.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr const char* AreaLimitText = "You Can Not Add More File Areas!";

// The new areas' shared start: the filler of the last area there is.
int NewAreaBase(AreaTable& table, int count, AreaRecord& last, bool& haveLast) {
    // An empty table has no record to start from: haveLast goes false, last stays unread and
    // NewAreaRecord is given a null pointer instead.
    haveLast = count > 0;
    if (!haveLast)
        return platform::FileOk;
    int result = ReadAreaRecord(table, static_cast<int16_t>(count - 1), last);
    if (result != platform::FileOk && !table.Fault)
        SayMessage("No area added: reading area " + std::to_string(count) +
                   " failed: " + ResultInWords(result) + ".");
    return result;
}

// Dry run: the lines; else each appended in turn, stopping at the first
// failure so that the order of the areas is kept.
int AppendNewAreas(AreaTable& table, const std::vector<ImportedArea>& areas, bool dryRun,
                   bool json) {
    const int count = CountTableAreas(table);
    if (table.Fault)
        return platform::FileNotOpen;
    // Tested for the whole list before anything is written: with a limit of 1000 and 998 areas
    // there, two more pass and three are all refused.
    if (count + static_cast<int>(areas.size()) > MaxAreas) {
        SayMessage(AreaLimitText);
        return AreaLimitReached;
    }
    AreaRecord last;
    bool haveLast = false;
    int result = NewAreaBase(table, count, last, haveLast);
    if (result != platform::FileOk)
        return result;
    // The open of the first write comes before any folder is made, so that
    // a table nobody may write, or one held past the retries, ends the run
    // with the drive as it was, and ends the dry run as it ends the real one.
    if (!NoteResult(table.Fault, platform::SeekFile(UseAreaFile(table, WriteDenyAll), 0),
                    WriteAreaPlace))
        return platform::FileNotOpen;
    CloseAreaFile(table);
    if (dryRun) {
        std::string text;
        std::vector<std::string> objects;
        std::vector<ShortString> folders;
        for (size_t i = 0; i < areas.size(); ++i) {
            const int area = count + static_cast<int>(i) + 1;
            const AreaRecord record = NewAreaRecord(haveLast ? &last : nullptr, areas[i]);
            text += DescribeNewArea(area, record);
            objects.push_back(JsonNewArea(area, record));
            // One list runs through all the areas, handed in and replaced each time, so its size
            // at the end is the count for the whole import.
            folders = FoldersToMake(areas[i].Fields, folders);
        }
        if (json)
            text = JsonLines(objects);
        for (const ShortString& folder : folders)
            SayMessage("would make the folder " + folder.str() + "\\");
        const int printed = PrintResults(text);
        SayMessage(std::to_string(areas.size()) + (areas.size() == 1 ? " area" : " areas") +
                   " would be added, " + std::to_string(folders.size()) +
                   (folders.size() == 1 ? " folder" : " folders") + " would be made");
        return printed;
    }
    // The folders of all areas come before the first record, so a failure here ends the run with
    // no area added.
    for (const ImportedArea& area : areas) {
        if (!MakeChangedPaths(area.Fields))
            return ScriptRefused;
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        int16_t index = 0;
        // Each record starts from the last area there was before the run, not from the one just
        // appended.
        result = AppendArea(table, NewAreaRecord(haveLast ? &last : nullptr, areas[i]), index);
        if (table.Fault)
            return result;
        // The areas appended before the failure stay in the table. The message counts within the
        // list from 1, so i = 2 is said as the 3.
        if (result != platform::FileOk) {
            SayMessage("No more areas added: adding the " + std::to_string(i + 1) +
                       ". failed: " + ResultInWords(result) + ".");
            return result;
        }
    }
    return platform::FileOk;
}

bool OnlyAddSwitches(const ScriptSwitches& s) {
    return !s.Areas && !s.Import && !s.Check && !AnyFlagGiven(s.Fields);
}

}  // namespace

int AddAreaFromSwitches(AreaTable& table, const ScriptSwitches& switches) {
    const FieldRequest& request = switches.Fields;
    if (!OnlyAddSwitches(switches))
        return RefuseWithUsage(table, {"/add takes /d, /u, /f and /s, and no other field or area"});
    if (!request.HasSecurity || !request.Download || !request.Upload || !request.Description)
        return RefuseWithUsage(table, {"/add needs all four of /d, /u, /f and /s"});
    FieldChanges changes;
    std::vector<std::string> refusals;
    CheckFieldRequest(request, PathWouldPass, changes, refusals, NewAreaLevels);
    if (!refusals.empty()) {
        SayMessages(refusals);
        return ScriptRefused;
    }
    ImportedArea area;
    area.Fields = changes;
    return AppendNewAreas(table, {area}, switches.DryRun, switches.DryRunJson);
}

namespace {

bool ImportAllowed(const ScriptSwitches& switches) {
    return !switches.Areas && !switches.Add && !switches.Check &&
           !AnyFieldSwitch(switches.Fields) && switches.Import && !switches.Import->empty();
}

}  // namespace

// Wrong switches leave Taken false and say nothing here: the usage that goes with their refusal
// needs the table, so ImportAreas says it.
ImportInput ReadImportInput(const ScriptSwitches& switches) {
    ImportInput input;
    if (!ImportAllowed(switches))
        return input;
    input.Taken = true;
    const std::string& name = *switches.Import;
    input.Label = name == "/dev/stdin" ? "standard input" : name;
    std::vector<std::string> text;
    if (!ReadImportText(name, input.Label, text)) {
        input.Refusal = ScriptRefused;
        return input;
    }
    const ImportUse use = switches.Replace ? ImportUse::Restore : ImportUse::Append;
    std::vector<std::string> refusals;
    ImportLines lines;
    if (IsJsonImport(text)) {
        ReadJsonImport(text, use, input, refusals);
    } else {
        if (!SortImportLines(text, lines, refusals))
            lines.Areas.clear();
        // The label goes on before the loop over the areas adds refusals that already carry it;
        // done later, those would get it twice.
        for (std::string& refusal : refusals)
            refusal = input.Label + " " + refusal;
    }
    // A JSON import leaves lines empty, so the fingerprint already in input is kept and the loop
    // below has nothing to parse.
    input.Fingerprint = lines.Fingerprint ? lines.Fingerprint : input.Fingerprint;
    input.FingerprintLine = lines.Fingerprint ? lines.FingerprintLine : input.FingerprintLine;
    for (const ImportLine& line : lines.Areas) {
        ImportedArea area;
        std::string why;
        // The area's place among those accepted so far, from 1; a refusal names line.Number
        // instead.
        const int number = static_cast<int>(input.Areas.size()) + 1;
        if (ParseImportLine(line.Text, lines.Columns, use, number, PathWouldPass, area, why))
            input.Areas.push_back(area);
        else
            refusals.push_back(input.Label + " line " + std::to_string(line.Number) + ": " + why);
    }
    // One bad line refuses the whole import: the accepted areas stay in input, but ImportAreas
    // returns Refusal before it uses them.
    if (!refusals.empty()) {
        SayMessages(refusals);
        input.Refusal = ScriptRefused;
    }
    return input;
}

// Needs switches.Import to be set, since it is read without a test, and the input that
// ReadImportInput made from the same switches.
int ImportAreas(AreaTable& table, const ScriptSwitches& switches, const ImportInput& input) {
    if (switches.Areas || switches.Add || switches.Check || AnyFieldSwitch(switches.Fields))
        return RefuseWithUsage(table, {"/import takes no area and no field switch"});
    if (switches.Import->empty() || !input.Taken)
        return RefuseWithUsage(table, {"/import names no file"});
    if (input.Refusal != 0)
        return input.Refusal;
    if (switches.Replace)
        return ReplaceAreas(table, input, switches.DryRun, switches.DryRunJson);
    return AppendNewAreas(table, input.Areas, switches.DryRun, switches.DryRunJson);
}

}  // namespace tarv::editor
