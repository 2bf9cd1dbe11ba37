#include "editor/commands/script_records.h"

#include <cstring>

#include "editor/store/area_change.h"
#include "editor/store/area_file.h"
#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "platform/files.h"

namespace tarv::editor {

int CountTableAreas(AreaTable& table) {
    CountAreas(table, table.ReadMode);
    return table.Count;
}

int CountedAreas(const AreaTable& table) {
    return table.Count;
}

int ReadAreaRecord(const AreaTable& table, int16_t index, AreaRecord& record) {
    const AreaRead read = ReadArea(table, index);
    if (read.Result == platform::FileOk)
        record = read.Record;
    return read.Result;
}

int WriteAreaChanges(const AreaTable& table, int16_t index, const FieldChanges& changes,
                     bool& written) {
    const AreaChangeOutcome outcome =
        ChangeArea(table, index, [&changes](const AreaRecord& asRead) -> std::optional<AreaRecord> {
            AreaRecord changed = WithChanges(asRead, changes);
            if (std::memcmp(changed.Bytes, asRead.Bytes, RecordSize) == 0)
                return std::nullopt;
            return changed;
        });
    written = outcome.Written;
    return outcome.Result;
}

int AppendAreaRecord(const AreaRecord& record, int16_t& index) {
    return AppendArea(record, index);
}

int ReadTableFacts(const AreaTable& table, TableFacts& facts, int& failedArea) {
    facts = TableFacts();
    // One size for both, so that the two always describe the same file.
    const int64_t size = AreaFileSize();
    facts.WholeRecords = size / RecordSize;
    facts.TrailingBytes = size % RecordSize;
    int64_t readable = facts.WholeRecords > MostRecords ? MostRecords : facts.WholeRecords;
    for (int64_t i = 0; i < readable; ++i) {
        AreaRecord record;
        int result = ReadAreaRecord(table, static_cast<int16_t>(i), record);
        if (result != platform::FileOk) {
            failedArea = static_cast<int>(i + 1);
            return result;
        }
        facts.Records.push_back(record);
    }
    return platform::FileOk;
}

}  // namespace tarv::editor
