#include "editor/commands/script_append.h"

#include <string>
#include <vector>

#include "editor/commands/area_import.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/io_check.h"
#include "editor/commands/response_file.h"
#include "editor/commands/script_output.h"
#include "editor/commands/script_records.h"
#include "editor/commands/script_update.h"
#include "editor/fields/dry_run_json.h"
#include "editor/fields/path_would_pass.h"
#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/record_write.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace tarv::editor {

namespace {

// The longest import line taken; a longer one cannot be /list's.
constexpr size_t ImportLineLimit = 4096;

constexpr const char* AreaLimitText = "You Can Not Add More File Areas!";

// The new areas' shared start: the filler of the last area there is.
int NewAreaBase(const AreaTable& table, int count, AreaRecord& last, bool& haveLast) {
    haveLast = count > 0;
    if (!haveLast)
        return platform::FileOk;
    int result = ReadAreaRecord(table, static_cast<int16_t>(count - 1), last);
    if (result != platform::FileOk)
        SayMessage("No area added: reading area " + std::to_string(count) +
                   " failed: " + ResultInWords(result) + ".");
    return result;
}

// Dry run: the lines; else each appended in turn, stopping at the first
// failure so that the order of the areas is kept.
int AppendNewAreas(AreaTable& table, const std::vector<FieldChanges>& areas, bool dryRun,
                   bool json) {
    const int count = CountTableAreas(table);
    if (count + static_cast<int>(areas.size()) > MaxAreas) {
        SayMessage(AreaLimitText);
        return AreaLimitReached;
    }
    AreaRecord last;
    bool haveLast = false;
    int result = NewAreaBase(table, count, last, haveLast);
    if (result != platform::FileOk)
        return result;
    if (dryRun) {
        // The real run's open for its first write, so that a table nobody
        // may write, or one held past the retries, ends the dry run as it
        // would end the real one.
        IoCheck(platform::SeekFile(UseAreaFile(WriteDenyAll), 0), WriteAreaPlace);
        DoneWithAreaFile();
        std::string text;
        std::vector<std::string> objects;
        std::vector<ShortString> folders;
        for (size_t i = 0; i < areas.size(); ++i) {
            const int area = count + static_cast<int>(i) + 1;
            const AreaRecord record = NewAreaRecord(haveLast ? &last : nullptr, areas[i]);
            text += DescribeNewArea(area, record);
            objects.push_back(JsonNewArea(area, record));
            folders = FoldersToMake(areas[i], folders);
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
    for (const FieldChanges& area : areas) {
        if (!MakeChangedPaths(area))
            return ScriptRefused;
    }
    for (size_t i = 0; i < areas.size(); ++i) {
        int16_t index = 0;
        result = AppendArea(NewAreaRecord(haveLast ? &last : nullptr, areas[i]), index);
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

// The lines of the file, the header line taken off; false with the
// message said.
bool ReadImportLines(const std::string& name, const std::string& label,
                     std::vector<std::string>& lines) {
    platform::TextFile file;
    int result = platform::OpenTextFile(name.c_str(), file, PipeWriterSilenceMs);
    for (bool atEnd = false; result == platform::FileOk;) {
        result = platform::TextFileAtEnd(file, atEnd);
        if (result != platform::FileOk || atEnd)
            break;
        std::string line;
        result = platform::ReadTextLine(file, line, ImportLineLimit + 1);
        lines.push_back(line);
    }
    if (file.Fd >= 0)
        platform::CloseTextFile(file);
    if (result != platform::FileOk) {
        SayMessage("/import: " + label + " could not be read: " + ResultInWords(result) + ".");
        return false;
    }
    if (lines.empty() || !IsAreaListHeader(lines.front())) {
        SayMessage(label + " line 1: not the header line of tarv /list");
        return false;
    }
    lines.erase(lines.begin());
    return true;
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
    return AppendNewAreas(table, {changes}, switches.DryRun, switches.DryRunJson);
}

namespace {

bool ImportAllowed(const ScriptSwitches& switches) {
    return !switches.Areas && !switches.Add && !switches.Check &&
           !AnyFieldSwitch(switches.Fields) && switches.Import && !switches.Import->empty();
}

}  // namespace

ImportInput ReadImportInput(const ScriptSwitches& switches) {
    ImportInput input;
    if (!ImportAllowed(switches))
        return input;
    input.Taken = true;
    const std::string& name = *switches.Import;
    const std::string label = name == "/dev/stdin" ? "standard input" : name;
    std::vector<std::string> lines;
    if (!ReadImportLines(name, label, lines)) {
        input.Refusal = ScriptRefused;
        return input;
    }
    std::vector<std::string> refusals;
    for (size_t i = 0; i < lines.size(); ++i) {
        FieldChanges fields;
        std::string why;
        if (lines[i].size() > ImportLineLimit)
            why = "longer than " + std::to_string(ImportLineLimit) + " bytes";
        if (why.empty() && ParseImportLine(lines[i], PathWouldPass, fields, why))
            input.Areas.push_back(fields);
        else
            refusals.push_back(label + " line " + std::to_string(i + 2) + ": " + why);
    }
    if (!refusals.empty()) {
        SayMessages(refusals);
        input.Refusal = ScriptRefused;
    }
    return input;
}

int ImportAreas(AreaTable& table, const ScriptSwitches& switches, const ImportInput& input) {
    if (switches.Areas || switches.Add || switches.Check || AnyFieldSwitch(switches.Fields))
        return RefuseWithUsage(table, {"/import takes no area and no field switch"});
    if (switches.Import->empty() || !input.Taken)
        return RefuseWithUsage(table, {"/import names no file"});
    if (input.Refusal != 0)
        return input.Refusal;
    return AppendNewAreas(table, input.Areas, switches.DryRun, switches.DryRunJson);
}

}  // namespace tarv::editor
