#include "editor/commands/area_list.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_output.h"
#include "editor/commands/failure_advice.h"
#include "editor/fields/field_table.h"
#include "editor/store/area_file.h"
#include "editor/store/record_read.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

std::string AreaListHeader() {
    std::string header = "Area";
    for (const FieldSpec* field : ListColumns())
        header += std::string("\t") + field->Column;
    return header + "\n";
}

// The flags read as the browse screen reads them: only 1 is set.
std::string AreaListLine(int number, const AreaRecord& record) {
    std::string line = std::to_string(number);
    for (const FieldSpec* field : ListColumns())
        line += '\t' + FieldText(*field, record);
    return line + '\n';
}

// A list cut short would pass for a whole table in a backup: it goes out
// only once every area has been read, all of one table, under one open and
// one shared lock over every record, which keep writers (and another
// program's rebuild) out while it reads.
int ListAreas(AreaTable& table) {
    std::vector<AreaRecord> records;
    int64_t size = 0;
    int failed = 0;
    int result = ReadWholeTable(table, table.WholeReadMode, records, size, failed);
    if (table.Fault)
        return result;
    if (result != platform::FileOk) {
        console::WriteConsoleLine("tarv: no list written: area " + std::to_string(failed + 1) +
                                  " could not be read.");
        console::WriteNoteLine(RecordFailureAdvice(result, failed + 1, false));
        return result;
    }
    std::string list = AreaListHeader();
    for (size_t i = 0; i < records.size(); ++i)
        list += AreaListLine(static_cast<int>(i + 1), records[i]);
    result = platform::WriteStandardOutput(list);
    if (result != platform::FileOk) {
        console::WriteConsoleLine("tarv: the list could not be written: " + ResultInWords(result) +
                                  ".");
    }
    return result;
}

}  // namespace tarv::editor
