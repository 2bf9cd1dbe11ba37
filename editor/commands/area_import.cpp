/*
 * Reads the tab-separated lines of /list back into area data, for appending new areas or for
 * restoring a table. ParseImportLine needs the column count that ListHeaderColumns gives; it
 * splits a line and fills an ImportedArea, Fields with the changes an append makes and Listed with
 * the record as stored. ImportUse picks the rules on the way, strict for Append and close to raw
 * for Restore. The column readers stop at the first bad value and leave the reason in why. For an
 * append, NewAreaRecord then builds the record from the parsed area.
 */
#include "editor/commands/area_import.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/commands/area_list.h"
#include "editor/commands/listed_rest.h"
#include "editor/fields/field_table.h"
#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"

namespace tarv::editor {

namespace {

// Area and one column a field.
size_t ReadableColumns() {
    return Fields().size() + 1;
}

void DropReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

// Empty columns are kept: a line with n tabs gives n + 1 parts, and an empty line gives one empty
// part. ParseImportLine depends on this when it compares the number of columns.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t tab = line.find('\t', from);
        parts.push_back(
            line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
            return parts;
        from = tab + 1;
    }
}

// A decimal number, a minus before it when signed; false beyond five digits.
bool ReadDecimal(const std::string& text, bool signedNumber, int& value) {
    const bool negative = signedNumber && !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    // Five digits keep the sum at 99999 or less, well inside an int, yet cover 16-bit levels and
    // bytes; the callers narrow the range. A lone minus leaves no digits and is refused here too.
    if (digits.empty() || digits.size() > 5)
        return false;
    value = 0;
    for (char ch : digits) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
    }
    if (negative)
        value = -value;
    return true;
}

bool ReadLevel(const std::string& text, ImportUse use, int16_t& level, std::string& why) {
    int value = 0;
    if (use == ImportUse::Append) {
        if (text.size() <= 3 && ReadDecimal(text, false, value) &&
            LevelInRange(value, NewAreaLevels)) {
            level = static_cast<int16_t>(value);
            return true;
        }
        why = "security: \"" + text + "\" is no level from " + RangeText(NewAreaLevels);
        return false;
    }
    // "-32768" passes, since the minus is not counted among the five digits; "40000" reads as a
    // number but fails the range test, which must come before the cast.
    if (ReadDecimal(text, true, value) && value >= INT16_MIN && value <= INT16_MAX) {
        level = static_cast<int16_t>(value);
        return true;
    }
    why = "security: \"" + text + "\" is no level from -32768 to 32767";
    return false;
}

bool ReadFlag(const FieldSpec& flag, const std::string& text, ImportUse use, uint8_t& value,
              std::string& why) {
    if (ReadFlagWord(flag, text, value))
        return true;
    int number = 0;
    // The list writes a flag byte other than 0 and 1 as its number, so a restore has to accept "7"
    // to give that byte back. An append takes the two words and nothing else.
    if (use == ImportUse::Restore && ReadDecimal(text, false, number) && number <= 255) {
        value = static_cast<uint8_t>(number);
        return true;
    }
    why = std::string(flag.Name) + ": \"" + text + "\" is neither " + flag.SetWord + " nor " +
          flag.ClearWord + (use == ImportUse::Restore ? " nor a byte from 0 to 255" : "");
    return false;
}

bool ReadPath(const char* column, const std::string& text, PathProbe probe, ShortString& stored,
              std::string& why, const std::optional<ShortString>& madeFirst = {}) {
    std::string bytes;
    if (!BytesFromGlyphText(text, false, bytes, why) || !PathWithoutBlank(text, why) ||
        !CheckScriptPath(TidyPath(ShortString(bytes)).str(), probe, stored, why, madeFirst)) {
        why = std::string(column) + ": " + why;
        return false;
    }
    return true;
}

// A text as it is stored: any byte, at most the field's capacity.
bool ReadStoredText(const FieldSpec& field, const std::string& text, ShortString& stored,
                    std::string& why) {
    std::string bytes;
    if (!BytesFromGlyphText(text, true, bytes, why)) {
        why = std::string(field.Name) + ": " + why;
        return false;
    }
    // Measured after the conversion, because a glyph can take several UTF-8 bytes in the list but
    // takes one byte in the record.
    if (bytes.size() > static_cast<size_t>(field.Width)) {
        why = std::string(field.Name) + ": longer than " + std::to_string(field.Width) +
              " characters";
        return false;
    }
    stored = ShortString(bytes);
    return true;
}

bool ReadAppendedTexts(const std::vector<std::string>& parts, PathProbe probe, FieldChanges& fields,
                       std::string& why) {
    std::string bytes;
    if (!BytesFromGlyphText(parts[4], true, bytes, why)) {
        why = "description: " + why;
        return false;
    }
    if (bytes.empty() || bytes.size() > static_cast<size_t>(DescriptionCapacity)) {
        why = bytes.empty() ? "description: empty" : "description: longer than 40 characters";
        return false;
    }
    fields.Description = ShortString(bytes);
    // The upload path may lie under the download path made first.
    for (const FieldSpec* field : SwitchOrder()) {
        if (field->Kind != FieldKind::Path)
            continue;
        ShortString path;
        // fields.Download goes in unset until the download path has been read; a path read after
        // that is checked with it as madeFirst. The order that SwitchOrder gives therefore
        // matters.
        if (!ReadPath(field->Name, parts[static_cast<size_t>(field->ColumnPlace) + 1], probe, path,
                      why, fields.Download))
            return false;
        fields.*field->TextChange = path;
    }
    return true;
}

bool ReadAreaNumber(const std::string& text, int number, std::string& why) {
    int value = 0;
    // text[0] exists here because ReadDecimal refuses an empty text. "07" is turned down for area
    // 7, as the list writes its numbers without leading zeros.
    if (ReadDecimal(text, false, value) && value == number && text[0] != '0')
        return true;
    why = "area: \"" + text + "\" where " + std::to_string(number) +
          " is due: a restore takes the areas as the list counts them, 1, 2, 3 and on, and "
          "does not guess at a line left out or moved";
    return false;
}

}  // namespace

size_t ListHeaderColumns(std::string line) {
    DropReturn(line);
    std::string header = AreaListHeader();
    header.pop_back();
    if (line == header)
        return ReadableColumns() + 1;
    header.resize(header.size() - std::strlen(RestColumn) - 1);
    return line == header ? ReadableColumns() : 0;
}

bool ReadListFingerprint(std::string line, ListedTable& listed) {
    DropReturn(line);
    char name[64];
    unsigned long areas = 0;
    char word[8];
    unsigned checksum = 0;
    int used = 0;
    // The widths 63 and 7 leave room for the terminating zero in name and word. %n is not counted
    // among the four conversions; it stores how far the scan came, so anything after the checksum
    // makes used fall short of the line's length.
    if (line.size() > 120 ||
        std::sscanf(line.c_str(), "# %63[^:]: %lu %7[a-z], checksum %8x%n", name, &areas, word,
                    &checksum, &used) != 4 ||
        used != static_cast<int>(line.size()))
        return false;
    const std::string unit = word;
    if (unit != (areas == 1 ? "area" : "areas"))
        return false;
    listed = {name, static_cast<size_t>(areas), checksum};
    // sscanf is lenient about blanks, leading zeros and capital hex digits, so the line is rebuilt
    // and has to match exactly: "checksum A1" scans, but is rebuilt as "000000a1" and refused.
    // listed is already filled by then, so its content means nothing when the result is false.
    return ListFingerprint(listed.Name, listed.Areas, listed.Checksum) == line + "\n";
}

bool ParseImportLine(std::string line, size_t columns, ImportUse use, int number, PathProbe probe,
                     ImportedArea& area, std::string& why) {
    DropReturn(line);
    std::vector<std::string> parts = SplitTabs(line);
    if (parts.size() != columns) {
        why = std::to_string(parts.size()) + " columns, not " + std::to_string(columns);
        return false;
    }
    area = ImportedArea();
    if (use == ImportUse::Restore && !ReadAreaNumber(parts[0], number, why))
        return false;
    ListedRecord& listed = area.Listed;
    for (const FieldSpec* field : ListColumns()) {
        const std::string& text = parts[static_cast<size_t>(field->ColumnPlace) + 1];
        if (field->Kind == FieldKind::Level) {
            if (!ReadLevel(text, use, listed.Security, why))
                return false;
            area.Fields.Security = listed.Security;
        } else if (uint8_t ListedRecord::*flag = FlagPartOf(*field)) {
            if (!ReadFlag(*field, text, use, listed.*flag, why))
                return false;
            area.Fields.Flags[field->Switch] = listed.*flag;
        } else if (use == ImportUse::Restore) {
            if (!ReadStoredText(*field, text, listed.*TextPartsOf(*field)->Text, why))
                return false;
        }
    }
    // The texts of an append wait until the level and the flags have been accepted, so a line
    // refused for one of those never reaches the path probe.
    if (use == ImportUse::Append && !ReadAppendedTexts(parts, probe, area.Fields, why))
        return false;
    area.HasRest = columns > ReadableColumns();
    // Without a rest column the line is done, and the || keeps parts from being read past its end.
    return !area.HasRest ||
           ReadRestText(parts[ReadableColumns()], use == ImportUse::Restore, area.Listed, why);
}

AreaRecord NewAreaRecord(const AreaRecord* last, const FieldChanges& fields) {
    AreaRecord record;
    std::memset(record.Bytes, 0, sizeof record.Bytes);
    if (last != nullptr)
        std::memcpy(record.Bytes + FillerOffset, last->Bytes + FillerOffset, FillerSize);
    // The defaults go in before WithChanges, so that a preview flag or access rule present in
    // fields replaces them. With last null the filler stays zero.
    SetPreviewArea(record, 1);
    SetAccessEqual(record, 0);
    return WithChanges(record, fields);
}

AreaRecord NewAreaRecord(const AreaRecord* last, const ImportedArea& area) {
    if (!area.HasRest)
        return NewAreaRecord(last, area.Fields);
    // The values as any new area gets them, the bytes behind them the list's.
    ListedRecord listed = ListRecord(NewAreaRecord(nullptr, area.Fields));
    // The nullptr above left the filler zero, so nothing of the last area's filler gets into an
    // area that brings its own rest column.
    listed.Filler = area.Listed.Filler;
    for (const FieldSpec& field : Fields()) {
        // Fields that hold no text have no parts and are skipped. The text itself stays as the
        // checked fields gave it; what lies behind it comes from the list.
        if (const ListedTextParts* parts = TextPartsOf(field)) {
            listed.*parts->Tail = area.Listed.*parts->Tail;
            listed.*parts->Length = area.Listed.*parts->Length;
        }
    }
    return RecordFromListed(listed);
}

}  // namespace tarv::editor
