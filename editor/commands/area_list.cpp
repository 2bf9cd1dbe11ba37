/*
 * Writes the area table as tab-separated text and supplies the pieces that the import and the JSON
 * list share. WriteListOf reads the whole table into memory, passes the records to a ListMaker and
 * sends the finished string to standard output in one call, so a failed read puts no partial list
 * there. AreaListText is the maker for text: fingerprint, a note if bytes are left over, header,
 * then a line per record. ListColumns orders both the header and the lines, which keeps them in
 * step.
 */
#include "editor/commands/area_list.h"

#include <cstdio>

#include "console/console_output.h"
#include "editor/commands/failure_advice.h"
#include "editor/commands/listed_rest.h"
#include "editor/fields/glyph_text.h"
#include "editor/store/area_file.h"
#include "editor/store/checksum.h"
#include "editor/store/record_read.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

// ListHeaderColumns compares an import's header with this exact text, so renaming or reordering a
// column makes lists written before unreadable.
std::string AreaListHeader() {
    std::string header = "Area";
    for (const FieldSpec* field : ListColumns())
        header += std::string("\t") + field->Column;
    return header + "\t" + RestColumn + "\n";
}

std::string ListedColumnText(const FieldSpec& field, const ListedRecord& listed) {
    if (field.Kind == FieldKind::Level)
        return std::to_string(listed.Security);
    if (uint8_t ListedRecord::*flag = FlagPartOf(field)) {
        const uint8_t value = listed.*flag;
        // A byte of 7 comes out as "7", which ReadFlag takes back in a restore.
        return value == 1 ? field.SetWord : value == 0 ? field.ClearWord : std::to_string(value);
    }
    if (const ListedTextParts* parts = TextPartsOf(field))
        return GlyphText(listed.*parts->Text);
    return "";
}

std::string AreaListLine(int number, const AreaRecord& record) {
    const ListedRecord listed = ListRecord(record);
    std::string line = std::to_string(number);
    for (const FieldSpec* field : ListColumns())
        line += '\t' + ListedColumnText(*field, listed);
    return line + '\t' + RestText(listed) + '\n';
}

uint32_t TableChecksum(const std::vector<AreaRecord>& records) {
    // The sum is carried from record to record, so their order counts, and an empty table has
    // checksum 0.
    uint32_t crc = 0;
    for (const AreaRecord& record : records)
        crc = Crc32(crc, record.Bytes, sizeof record.Bytes);
    return crc;
}

std::string ListFingerprint(const std::string& name, size_t areas, uint32_t checksum) {
    char hex[16];
    // Eight digits with leading zeros, 0xa1 giving 000000a1. ReadListFingerprint rebuilds its line
    // through this function and refuses one that differs, so the two must change together.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(checksum));
    return "# " + name + ": " + std::to_string(areas) + (areas == 1 ? " area" : " areas") +
           ", checksum " + hex + "\n";
}

std::string AreaListText(const std::string& name, const std::vector<AreaRecord>& records,
                         int64_t size) {
    std::string list = ListFingerprint(name, records.size(), TableChecksum(records));
    // Bytes beyond the records read mean one of two things: below MostRecords they are a cut-off
    // last area, at the limit they belong to further areas. A size 10 bytes above whole, with few
    // records, gives the note on a partial area of 10 bytes.
    const int64_t whole = static_cast<int64_t>(records.size()) * RecordSize;
    // What the list cannot give back is said where a restore's reader sees it.
    if (size > whole && records.size() < static_cast<size_t>(MostRecords))
        list += "# " + name + " ends in a partial area of " + std::to_string(size - whole) +
                " bytes, which is not listed\n";
    else if (size > whole)
        list += "# " + name + " holds more than " + std::to_string(MostRecords) +
                " areas; those beyond are not listed\n";
    list += AreaListHeader();
    for (size_t i = 0; i < records.size(); ++i)
        list += AreaListLine(static_cast<int>(i + 1), records[i]);
    return list;
}

namespace {

// A list cut short would pass for a whole table in a backup: it goes out
// only once every area has been read, all of one table, under one open and
// one shared lock over every record, which keep writers (and another
// program's rebuild) out while it reads.
int ReadListedTable(AreaTable& table, std::vector<AreaRecord>& records, int64_t& size) {
    int failed = 0;
    const int result = ReadWholeTable(table, table.WholeReadMode, records, size, failed);
    // A result that comes with table.Fault set goes back without the two lines below.
    if (table.Fault)
        return result;
    if (result != platform::FileOk) {
        console::WriteConsoleLine("tarv: no list written: area " + std::to_string(failed + 1) +
                                  " could not be read.");
        console::WriteNoteLine(RecordFailureAdvice(result, failed + 1, false));
    }
    return result;
}

}  // namespace

int WriteListOf(AreaTable& table, ListMaker make) {
    std::vector<AreaRecord> records;
    int64_t size = 0;
    int result = ReadListedTable(table, records, size);
    if (result != platform::FileOk)
        return result;
    result = platform::WriteStandardOutput(make(table.Name, records, size));
    if (result != platform::FileOk) {
        console::WriteConsoleLine("tarv: the list could not be written: " + ResultInWords(result) +
                                  ".");
    }
    return result;
}

int ListAreas(AreaTable& table) {
    return WriteListOf(table, AreaListText);
}

}  // namespace tarv::editor
