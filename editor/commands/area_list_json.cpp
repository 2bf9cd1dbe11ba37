#include "editor/commands/area_list_json.h"

#include <cstdio>

#include "console/console_output.h"
#include "editor/commands/area_list.h"
#include "editor/commands/failure_advice.h"
#include "editor/fields/field_table.h"
#include "editor/fields/json_text.h"
#include "editor/fields/listed_record.h"
#include "editor/store/area_table.h"
#include "platform/files.h"
#include "platform/standard_output.h"

namespace tarv::editor {

namespace {

std::string Hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        const auto byte = static_cast<uint8_t>(ch);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// What the records cannot carry, in the words of the text list's comment.
std::string Unlisted(const std::string& name, size_t areas, int64_t size) {
    const int64_t whole = static_cast<int64_t>(areas) * RecordSize;
    if (size <= whole)
        return "";
    if (areas < static_cast<size_t>(MostRecords))
        return name + " ends in a partial area of " + std::to_string(size - whole) +
               " bytes, which is not listed";
    return name + " holds more than " + std::to_string(MostRecords) +
           " areas; those beyond are not listed";
}

}  // namespace

std::string AreaJsonRecord(int number, const AreaRecord& record) {
    const ListedRecord listed = ListRecord(record);
    JsonObjectText object;
    object.Add("area", number);
    for (const FieldSpec* field : ListColumns()) {
        const uint8_t ListedRecord::*flag = FlagPartOf(*field);
        if (field->Kind == FieldKind::Level)
            object.Add(field->JsonName, listed.Security);
        else if (flag != nullptr && listed.*flag > 1)
            object.Add(field->JsonName, listed.*flag);
        else
            object.Add(field->JsonName, ListedColumnText(*field, listed));
    }
    if (!listed.Filler.empty())
        object.Add("filler", Hex(listed.Filler));
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && !(listed.*parts->Tail).empty())
            object.Add(std::string(field->JsonName) + "_tail", Hex(listed.*parts->Tail));
    }
    for (const FieldSpec* field : ListColumns()) {
        const ListedTextParts* parts = TextPartsOf(*field);
        if (parts != nullptr && (listed.*parts->Length).has_value())
            object.Add(std::string(field->JsonName) + "_length", *(listed.*parts->Length));
    }
    return object.Text();
}

std::string AreaListJson(const std::string& name, const std::vector<AreaRecord>& records,
                         int64_t size) {
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(TableChecksum(records)));
    JsonObjectText head;
    head.Add("table", name);
    head.Add("areas", static_cast<int64_t>(records.size()));
    head.Add("checksum", checksum);
    const std::string note = Unlisted(name, records.size(), size);
    if (!note.empty())
        head.Add("note", note);
    std::string text = head.Text();
    text.pop_back();
    text += ",\"records\":[";
    for (size_t i = 0; i < records.size(); ++i)
        text += std::string(i == 0 ? "\n" : ",\n") +
                AreaJsonRecord(static_cast<int>(i + 1), records[i]);
    return text + (records.empty() ? "]}\n" : "\n]}\n");
}

int WriteAreaListJson(const std::string& name, const std::vector<AreaRecord>& records,
                      int64_t size) {
    const int result = platform::WriteStandardOutput(AreaListJson(name, records, size));
    if (result != platform::FileOk)
        console::WriteConsoleLine("tarv: the list could not be written: " + ResultInWords(result) +
                                  ".");
    return result;
}

}  // namespace tarv::editor
