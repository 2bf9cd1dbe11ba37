#include "editor/commands/script_records.h"

#include "editor/store/area_change.h"
#include "editor/store/area_file.h"
#include "editor/store/record_read.h"
#include "platform/files.h"

namespace tarv::editor {

// The action's own open, which keeps writers out, answers without a new
// open.
int CountTableAreas(AreaTable& table) {
    if (!CountAreasKeptOpen(table))
        CountAreas(table, table.ReadMode);
    return table.Count;
}

int ReadAreaRecord(AreaTable& table, int16_t index, AreaRecord& record) {
    const AreaRead read = ReadArea(table, index);
    if (read.Result == platform::FileOk)
        record = read.Record;
    return read.Result;
}

// One size for the whole records and the trailing bytes, from the open that
// reads them, so that the two always describe the same file.
int ReadTableFacts(AreaTable& table, TableFacts& facts, int& failedArea) {
    facts = TableFacts();
    int64_t size = 0;
    int failed = 0;
    int result = ReadWholeTable(table, table.WholeReadMode, facts.Records, size, failed);
    facts.WholeRecords = size / RecordSize;
    facts.TrailingBytes = size % RecordSize;
    if (result != platform::FileOk)
        failedArea = failed + 1;
    return result;
}

std::vector<AreaChangeOutcome> WriteManyAreaChanges(AreaTable& table, const std::vector<int>& areas,
                                                    const FieldChanges& changes) {
    std::vector<int16_t> indexes;
    for (int area : areas)
        indexes.push_back(static_cast<int16_t>(area - 1));
    return ChangeAreas(table, indexes, [&changes](const AreaRecord& asRead) {
        return std::optional<AreaRecord>(WithChanges(asRead, changes));
    });
}

}  // namespace tarv::editor
