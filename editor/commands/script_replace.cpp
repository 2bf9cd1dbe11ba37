#include "editor/commands/script_replace.h"

#include <cstring>
#include <string>
#include <vector>

#include "editor/commands/area_list.h"
#include "editor/commands/area_list_json.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/io_check.h"
#include "editor/commands/listed_rest.h"
#include "editor/commands/script_output.h"
#include "editor/fields/field_switches.h"
#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/rebuild.h"
#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// As start-up ends when it finds a rebuild left unfinished that it could not
// mend.
constexpr int UnfinishedRebuildFound = 10;

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A column's value as the dry-run lines show it: texts in quotes.
std::string Shown(const FieldSpec& field, const ListedRecord& listed) {
    const std::string text = ListedColumnText(field, listed);
    return field.Kind == FieldKind::Text || field.Kind == FieldKind::Path ? QuotedText(text) : text;
}

// Every column, and the rest when there is one: "security 10, access ...".
std::string WholeArea(const ListedRecord& listed) {
    std::string out;
    for (const FieldSpec* field : ListColumns())
        out += (out.empty() ? "" : ", ") + std::string(field->Name) + " " + Shown(*field, listed);
    const std::string rest = RestText(listed);
    return rest.empty() ? out : out + ", rest " + QuotedText(rest);
}

std::string ChangedColumns(int area, const ListedRecord& before, const ListedRecord& after) {
    std::string out;
    const std::string prefix = "area " + std::to_string(area) + ": ";
    for (const FieldSpec* field : ListColumns()) {
        const std::string from = Shown(*field, before);
        const std::string to = Shown(*field, after);
        if (from != to)
            out += prefix + field->Name + " " + from + " -> " + to + "\n";
    }
    const std::string from = RestText(before);
    const std::string to = RestText(after);
    if (from != to)
        out += prefix + "rest " + QuotedText(from) + " -> " + QuotedText(to) + "\n";
    return out;
}

bool SameRecord(const AreaRecord& a, const AreaRecord& b) {
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
}

// The dry run's lines, and its summary on standard error. A partial record
// at the end of the table (of size bytes) goes as the rebuild drops it.
int DescribeReplace(const std::vector<AreaRecord>& old, int64_t size,
                    const std::vector<AreaRecord>& made, bool json) {
    std::string text;
    size_t changed = 0;
    for (size_t i = 0; i < old.size() && i < made.size(); ++i) {
        if (SameRecord(old[i], made[i]))
            continue;
        ++changed;
        text += ChangedColumns(static_cast<int>(i + 1), ListRecord(old[i]), ListRecord(made[i]));
    }
    for (size_t i = old.size(); i < made.size(); ++i)
        text += "new area " + std::to_string(i + 1) + ": " + WholeArea(ListRecord(made[i])) + "\n";
    for (size_t i = made.size(); i < old.size(); ++i)
        text += "area " + std::to_string(i + 1) + " goes: " + WholeArea(ListRecord(old[i])) + "\n";
    const int64_t partial = size - static_cast<int64_t>(old.size()) * RecordSize;
    if (partial > 0)
        text += "area " + std::to_string(old.size() + 1) + " goes: a partial record of " +
                std::to_string(partial) + " bytes\n";
    const int printed = PrintResults(json ? ReplaceJson(old, made, partial) : text);
    const size_t added = made.size() > old.size() ? made.size() - old.size() : 0;
    const size_t gone =
        (old.size() > made.size() ? old.size() - made.size() : 0) + (partial > 0 ? 1 : 0);
    SayMessage(Count(changed, "area", "areas") + " would change, " + Count(added, "area", "areas") +
               " would be added, " + Count(gone, "area", "areas") + " would go");
    return printed;
}

// A table whose records no record number reaches.
int RefuseTooManyAreas() {
    SayMessage("More than " + std::to_string(MostRecords) +
               " areas: a restore cannot renumber them; nothing written");
    return ScriptRefused;
}

// The refusal of the rebuild as a line and an exit code.
int SayRebuildRefusal(const RebuildOutcome& outcome) {
    switch (outcome.Refusal) {
        case RebuildRefusal::MarkerHeld:
            SayMessage(outcome.Found.Text());
            return outcome.Found.Found == MarkerState::Live ? platform::FileNotOpen
                                                            : UnfinishedRebuildFound;
        case RebuildRefusal::AreaChanged:
            SayMessage(std::string(AreaChangedText) +
                       ": the table is no longer as the restore read it; run it again");
            return AreaChanged;
        case RebuildRefusal::TooManyAreas:
        case RebuildRefusal::AreaLimit:
            return RefuseTooManyAreas();
        case RebuildRefusal::None:
            break;
    }
    return platform::FileOk;
}

bool SameTable(const std::vector<AreaRecord>& old, int64_t size,
               const std::vector<AreaRecord>& made) {
    if (size != static_cast<int64_t>(old.size()) * RecordSize || old.size() != made.size())
        return false;
    for (size_t i = 0; i < old.size(); ++i) {
        if (!SameRecord(old[i], made[i]))
            return false;
    }
    return true;
}

}  // namespace

int ReplaceAreas(AreaTable& table, const ImportInput& input, bool dryRun, bool json) {
    if (input.Areas.size() > static_cast<size_t>(MostRecords)) {
        SayMessage(input.Label + ": " + std::to_string(input.Areas.size()) +
                   " areas, more than the " + std::to_string(MostRecords) +
                   " a record number reaches; nothing written");
        return ScriptRefused;
    }
    std::vector<AreaRecord> old;
    int64_t size = 0;
    int failed = 0;
    int result = ReadWholeTable(table, table.WholeReadMode, old, size, failed);
    if (table.Fault)
        return result;
    if (result != platform::FileOk) {
        SayMessage("Nothing restored: area " + std::to_string(failed + 1) +
                   " could not be read: " + ResultInWords(result) + ".");
        return result;
    }
    if (size / RecordSize > MostRecords)
        return RefuseTooManyAreas();
    std::vector<AreaRecord> made;
    made.reserve(input.Areas.size());
    for (const ImportedArea& area : input.Areas)
        made.push_back(RecordFromListed(area.Listed));
    // A table that already holds what the list says has nothing to undo, so
    // a restore run twice answers as the first did whatever its fingerprint.
    if (SameTable(old, size, made)) {
        if (dryRun)
            return DescribeReplace(old, size, made, json);
        return platform::FileOk;
    }
    if (const std::optional<ListedTable>& listed = input.Fingerprint) {
        if (listed->Name != table.Name || listed->Areas != old.size() ||
            listed->Checksum != TableChecksum(old)) {
            SayMessage(std::string(table.Name) + " has changed since it was listed (" +
                       input.Label + " line " + std::to_string(input.FingerprintLine) +
                       (input.Json ? "); take its records alone (jq .records) to restore it anyway"
                                   : "); delete that line to restore it anyway"));
            return ListedTableChanged;
        }
    }
    // The open of a write first, for the dry run as for the real one: a
    // table nobody may write, or one held past the retries, ends both with
    // the runtime error and the line of any other write, before the rebuild
    // takes its marker.
    if (!NoteResult(table.Fault, platform::SeekFile(UseAreaFile(table, WriteDenyAll), 0),
                    WriteAreaPlace))
        return platform::FileNotOpen;
    CloseAreaFile(table);
    if (dryRun)
        return DescribeReplace(old, size, made, json);
    RebuildRequest request;
    request.Command = RebuildCommand::Replace;
    request.Records = made;
    for (size_t i = 0; i < old.size(); ++i)
        request.Expected.push_back({static_cast<int16_t>(i), old[i]});
    CloseAreaFile(table);
    const RebuildOutcome outcome = RebuildTable(table, request);
    if (outcome.Fault) {
        NoteFault(table.Fault, outcome.Fault);
        return platform::FileNotOpen;
    }
    return SayRebuildRefusal(outcome);
}

}  // namespace tarv::editor
