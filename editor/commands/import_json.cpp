/*
 * Reads an import written as JSON by turning each record object into the tab-separated line it
 * stands for and handing that line to ParseImportLine. ReadJsonImport parses the whole text, takes
 * the fingerprint and the array of records, and then treats the records one by one. A refusal
 * travels as a pair: why holds the words and where points at the JSON value whose line is named.
 * Those pointers lead into the parsed document, so they are good only while it lives.
 */
#include "editor/commands/import_json.h"

#include <cstdio>

#include "editor/commands/area_list.h"
#include "editor/fields/field_table.h"
#include "editor/fields/listed_record.h"
#include "editor/fields/path_would_pass.h"

namespace tarv::editor {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Area, one column a field, and the rest.
size_t ListColumnsWithRest() {
    // The area column comes first and the rest column last, so six fields make 8 columns.
    // JsonRecordLine and ParseImportLine must both work with this count.
    return Fields().size() + 2;
}

std::string Quoted(const std::string& text) {
    return JsonString(text);
}

std::string KindRefusal(const std::string& key, const char* wanted, const JsonValue& value) {
    return key + ": " + wanted + ", not " + JsonKindName(value.Kind);
}

// A string that a line of /list can carry: no tab or line break to split
// it, nor any other control character, which no text of a list holds.
bool LineSafe(const std::string& key, const std::string& text, std::string& why) {
    for (char ch : text) {
        // The cast matters where char is signed: a byte from 0x80 up, as in UTF-8 text, would be
        // negative there and would be refused as a control character.
        const auto byte = static_cast<uint8_t>(ch);
        if (byte < 0x20 || byte == 0x7F) {
            char point[8];
            // Four digits and the closing zero fit the eight bytes; a tab gives U+0009.
            std::snprintf(point, sizeof point, "%04X", byte);
            why = key + ": the control character U+" + point + " has no glyph";
            return false;
        }
    }
    return true;
}

// A level, an area number or a length as the text of its column: the
// number as written, which the list's own reading then takes or refuses.
bool NumberText(const std::string& key, const JsonValue& value, std::string& text,
                std::string& why) {
    if (value.Kind != JsonKind::Number) {
        why = KindRefusal(key, "a number", value);
        return false;
    }
    text = value.Number;
    return true;
}

// A flag: its word, true or false for yes or no, or a number (a byte a
// restore takes).
bool FlagText(const FieldSpec& field, const JsonValue& value, std::string& text, std::string& why) {
    if (value.Kind == JsonKind::Bool) {
        text = value.Bool ? "yes" : "no";
        return true;
    }
    if (value.Kind == JsonKind::Number) {
        text = value.Number;
        return true;
    }
    // The word itself is not compared with the field's words here; only control characters are
    // refused, and the rest is left to the reading of the line.
    if (value.Kind == JsonKind::String) {
        text = value.Text;
        return LineSafe(field.JsonName, text, why);
    }
    why = std::string(field.JsonName) + ": " + field.SetWord + " or " + field.ClearWord + ", not " +
          JsonKindName(value.Kind);
    return false;
}

// An empty text passes, because there is no character to refuse. A caller that needs a certain
// number of digits has to test the size too, as ReadFingerprint does.
bool IsHex(const std::string& text) {
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')))
            return false;
    }
    return true;
}

// A hidden-bytes member as its item of the rest column; false when key is
// none, with why empty.
bool RestItem(const std::string& key, const JsonValue& value, std::string& item, std::string& why) {
    std::string name;
    bool hex = true;
    if (key == "filler") {
        name = "filler";
    } else {
        // Only fields with text parts have hidden bytes. A JsonName with "_tail" becomes the
        // list's key with "-tail" and takes hex digits; one with "_length" becomes "-length" and
        // takes a number.
        for (const FieldSpec& field : Fields()) {
            if (TextPartsOf(field) == nullptr)
                continue;
            if (key == std::string(field.JsonName) + "_tail") {
                name = ListedTextKey(field) + "-tail";
            } else if (key == std::string(field.JsonName) + "_length") {
                name = ListedTextKey(field) + "-length";
                hex = false;
            }
        }
    }
    // The empty why is the signal for an unknown member: JsonRecordLine then writes its own
    // refusal with the known names. A why left over from earlier would hide that.
    if (name.empty())
        return false;
    std::string text;
    if (!hex) {
        if (!NumberText(key, value, text, why))
            return false;
    } else if (value.Kind != JsonKind::String) {
        why = KindRefusal(key, "a string of hex digits", value);
        return false;
    } else if (!IsHex(value.Text)) {
        why = key + ": " + Quoted(value.Text) + " holds a character that is no hex digit";
        return false;
    } else {
        text = value.Text;
    }
    item = name + "=" + text;
    return true;
}

// The member a refusal of the list's reading is about, by the name it
// starts with ("download path: ..."), and the refusal in the JSON's names.
const JsonValue* Refused(const JsonValue& record, std::string& why) {
    // "rest: X-tail: ..." loses its first six characters and becomes "X_tail: ...", the form of
    // the JSON member. Only a dash before the colon is changed, so dashes in the explanation stay.
    // If no member has that name, the whole record is pointed at.
    if (why.rfind("rest: ", 0) == 0) {
        why.erase(0, 6);
        const size_t dash = why.find('-');
        const size_t colon = why.find(':');
        if (dash != std::string::npos && dash < colon)
            why[dash] = '_';
        const JsonValue* member = JsonMember(record, why.substr(0, why.find_first_of(": ")));
        return member != nullptr ? member : &record;
    }
    if (why.rfind("area: ", 0) == 0)
        return JsonMember(record, "area") != nullptr ? JsonMember(record, "area") : &record;
    // The list's reading names a field by Name, while JSON uses JsonName. The prefix is exchanged,
    // so the user sees the key that stands in the document.
    for (const FieldSpec& field : Fields()) {
        const std::string name = std::string(field.Name) + ": ";
        if (why.rfind(name, 0) == 0) {
            why = std::string(field.JsonName) + ": " + why.substr(name.size());
            const JsonValue* member = JsonMember(record, field.JsonName);
            return member != nullptr ? member : &record;
        }
    }
    return &record;
}

// Built from the column table, so a field added there also appears in the refusal of an unknown
// member.
std::string Known() {
    std::string names = "area";
    for (const FieldSpec* field : ListColumns())
        names += std::string(", ") + field->JsonName;
    names += ", filler";
    for (const char* part : {"_tail", "_length"}) {
        for (const FieldSpec* field : ListColumns()) {
            if (TextPartsOf(*field) != nullptr)
                names += std::string(", ") + field->JsonName + part;
        }
    }
    return names;
}

std::string Place(const std::string& label, const JsonValue& value) {
    return label + " line " + std::to_string(value.Line) + ": ";
}

bool ReadFingerprint(const JsonValue& document, ImportInput& input, std::string& why,
                     const JsonValue*& where) {
    const JsonValue* name = JsonMember(document, "table");
    const JsonValue* areas = JsonMember(document, "areas");
    const JsonValue* checksum = JsonMember(document, "checksum");
    where = &document;
    // A document without a fingerprint is accepted, and input.Fingerprint stays unset. Having just
    // one or two of the three members is refused below, since a partial fingerprint cannot be
    // compared.
    if (name == nullptr && areas == nullptr && checksum == nullptr)
        return true;
    if (name == nullptr || areas == nullptr || checksum == nullptr) {
        why = "the table's fingerprint is table, areas and checksum together";
        return false;
    }
    ListedTable listed;
    int64_t count = 0;
    unsigned sum = 0;
    int used = 0;
    // LineSafe runs only for a string that is not empty and sets why itself. An empty why
    // afterwards therefore means that one of the first two tests failed.
    if (name->Kind != JsonKind::String || name->Text.empty() ||
        !LineSafe("table", name->Text, why)) {
        where = name;
        why = why.empty() ? KindRefusal("table", "the table's file name", *name) : why;
        return false;
    }
    // The range keeps the count from being negative, which the later conversion to size_t would
    // turn into a huge number.
    if (!JsonInteger(*areas, 0, INT32_MAX, count)) {
        where = areas;
        why = "areas: " +
              (areas->Kind == JsonKind::Number ? areas->Number
                                               : std::string(JsonKindName(areas->Kind))) +
              " is no count of areas";
        return false;
    }
    // Size and digits are tested before sscanf, because %x by itself would also take leading
    // blanks, a sign or a 0x prefix. Eight hex digits fit the 32 bits of the sum.
    if (checksum->Kind != JsonKind::String || checksum->Text.size() != 8 ||
        !IsHex(checksum->Text) || std::sscanf(checksum->Text.c_str(), "%8x%n", &sum, &used) != 1) {
        where = checksum;
        why = "checksum: eight hex digits, as /list:json writes it";
        return false;
    }
    listed.Name = name->Text;
    listed.Areas = static_cast<size_t>(count);
    listed.Checksum = sum;
    // Stored only after all three members have passed, so a refused fingerprint leaves nothing
    // behind in input.
    input.Fingerprint = listed;
    input.FingerprintLine = document.Line;
    return true;
}

// The records of the document: the array itself, or the object's
// "records" beside its fingerprint.
const JsonValue* Records(const JsonValue& document, ImportInput& input, std::string& why,
                         const JsonValue*& where) {
    where = &document;
    // A bare array has no place for a fingerprint, so its elements are taken as records at once.
    if (document.Kind == JsonKind::Array)
        return &document;
    // Unknown members are refused before anything is read, so a misspelt "checksum" is named
    // instead of being ignored. A "note" is allowed, but its content is not used here.
    for (const JsonPair& member : document.Members) {
        if (member.Key != "table" && member.Key != "areas" && member.Key != "checksum" &&
            member.Key != "note" && member.Key != "records") {
            where = &member.Value;
            why = "no member " + Quoted(member.Key) +
                  " in the table (table, areas, checksum, note, records)";
            return nullptr;
        }
    }
    if (!ReadFingerprint(document, input, why, where))
        return nullptr;
    const JsonValue* records = JsonMember(document, "records");
    if (records == nullptr || records->Kind != JsonKind::Array) {
        where = records != nullptr ? records : &document;
        why = records != nullptr ? KindRefusal("records", "an array of areas", *records)
                                 : "no \"records\": the areas are an array there";
        return nullptr;
    }
    return records;
}

}  // namespace

// The first character that is no blank decides, even if it stands several lines down: "  [" means
// JSON, "# list" does not. Input of blanks alone gives false and so is not taken for JSON.
bool IsJsonImport(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (i == 0 && line.starts_with(ByteOrderMark))
            line.remove_prefix(ByteOrderMark.size());
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos)
            return line[first] == '[' || line[first] == '{';
    }
    return false;
}

// Expects why to be empty on entry, because an empty why after RestItem marks an unknown member.
// The members may come in any order; each is put into its column, and the line is joined only
// after all checks have passed. On a refusal line is left as it was.
bool JsonRecordLine(const JsonValue& record, ImportUse use, std::string& line, std::string& why,
                    const JsonValue*& where) {
    where = &record;
    if (record.Kind != JsonKind::Object) {
        why = std::string("an area is an object, not ") + JsonKindName(record.Kind);
        return false;
    }
    std::vector<std::string> columns(ListColumnsWithRest());
    std::string rest;
    for (const JsonPair& member : record.Members) {
        where = &member.Value;
        const std::string& key = member.Key;
        const JsonValue& value = member.Value;
        if (key == "area") {
            if (!NumberText(key, value, columns[0], why))
                return false;
            continue;
        }
        const FieldSpec* field = nullptr;
        for (const FieldSpec& candidate : Fields()) {
            if (key == candidate.JsonName)
                field = &candidate;
        }
        // Column 0 is the area, so a field with ColumnPlace 0 goes to column 1. A key that is no
        // field binds to rest, whose items are gathered apart and put into the last column at the
        // end.
        std::string& column =
            field != nullptr ? columns[static_cast<size_t>(field->ColumnPlace) + 1] : rest;
        if (field == nullptr) {
            std::string item;
            if (!RestItem(key, value, item, why)) {
                if (why.empty())
                    why = "no member " + Quoted(key) + " in an area (" + Known() + ")";
                return false;
            }
            // Items of the rest column are separated by one space, in the order of the members.
            rest += (rest.empty() ? "" : " ") + item;
        } else if (field->Kind == FieldKind::Level) {
            if (!NumberText(key, value, column, why))
                return false;
        } else if (field->Kind == FieldKind::Flag) {
            if (!FlagText(*field, value, column, why))
                return false;
        } else if (value.Kind != JsonKind::String) {
            why = KindRefusal(key, "a string", value);
            return false;
        } else {
            column = value.Text;
            if (!LineSafe(key, column, why))
                return false;
        }
    }
    where = &record;
    const bool areaWanted = use == ImportUse::Restore;
    // Missing members can be told only after the loop, so a bad value is reported before a missing
    // one. Every list column is required, but the hidden bytes are optional and simply leave the
    // rest column shorter or empty.
    for (const FieldSpec* field : ListColumns()) {
        if (JsonMember(record, field->JsonName) == nullptr) {
            why = std::string(field->JsonName) + ": missing";
            return false;
        }
    }
    // Only a restore insists on the area number; for another use a missing one leaves the first
    // column empty.
    if (areaWanted && JsonMember(record, "area") == nullptr) {
        why = "area: missing: a restore takes the areas as the list counts them";
        return false;
    }
    columns.back() = rest;
    line.clear();
    // Empty columns still get their tab, so the number of columns is constant: 8 columns are
    // joined by 7 tabs. This relies on LineSafe having kept tabs out of the strings.
    for (size_t i = 0; i < columns.size(); ++i)
        line += (i == 0 ? "" : "\t") + columns[i];
    return true;
}

void ReadJsonImport(const std::vector<std::string>& lines, ImportUse use, ImportInput& input,
                    std::vector<std::string>& refusals) {
    input.Json = true;
    std::string text;
    // Each line gets its line break back, so the line numbers of the parser agree with those of
    // the input.
    for (const std::string& line : lines)
        text += line + "\n";
    JsonValue document;
    JsonError error;
    // Broken syntax ends the import with a single refusal, because there are no records to go on
    // with.
    if (!ParseJson(text, document, error)) {
        refusals.push_back(input.Label + " line " + std::to_string(error.Line) + ", column " +
                           std::to_string(error.Column) + ": " + error.Why);
        return;
    }
    std::string why;
    const JsonValue* where = nullptr;
    const JsonValue* records = Records(document, input, why, where);
    if (records == nullptr) {
        refusals.push_back(Place(input.Label, *where) + why);
        return;
    }
    // A refused record does not end the loop, so one run reports the faults of all records.
    // input.Areas then lacks the refused ones, and a caller has to look at refusals before using
    // it.
    for (const JsonValue& record : records->Items) {
        std::string line;
        ImportedArea area;
        const int number = static_cast<int>(input.Areas.size()) + 1;
        // Cleared for each record, since the text of an earlier refusal would be mistaken for one
        // of this record.
        why.clear();
        if (!JsonRecordLine(record, use, line, why, where)) {
            refusals.push_back(Place(input.Label, *where) + why);
            continue;
        }
        if (!ParseImportLine(line, ListColumnsWithRest(), use, number, PathWouldPass, area, why)) {
            where = Refused(record, why);
            refusals.push_back(Place(input.Label, *where) + why);
            continue;
        }
        input.Areas.push_back(area);
    }
}

}  // namespace tarv::editor
