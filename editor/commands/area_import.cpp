#include "editor/commands/area_import.h"

#include <cstring>
#include <vector>

#include "editor/commands/area_list.h"
#include "editor/fields/field_table.h"
#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"

namespace tarv::editor {

namespace {

void DropReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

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

bool ReadLevel(const std::string& text, int16_t& level) {
    if (text.empty() || text.size() > 3)
        return false;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + (ch - '0');
    }
    if (!LevelInRange(value, NewAreaLevels))
        return false;
    level = static_cast<int16_t>(value);
    return true;
}

bool ReadPath(const char* column, const std::string& text, PathProbe probe, ShortString& stored,
              std::string& why, const std::optional<ShortString>& madeFirst = {}) {
    std::string bytes;
    if (!BytesFromGlyphText(text, false, bytes, why) ||
        !CheckScriptPath(TidyPath(ShortString(bytes)).str(), probe, stored, why, madeFirst)) {
        why = std::string(column) + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

bool IsAreaListHeader(std::string line) {
    DropReturn(line);
    std::string header = AreaListHeader();
    header.pop_back();
    return line == header;
}

bool ParseImportLine(std::string line, PathProbe probe, FieldChanges& fields, std::string& why) {
    DropReturn(line);
    std::vector<std::string> parts = SplitTabs(line);
    const size_t columns = Fields().size() + 1;
    if (parts.size() != columns) {
        why = std::to_string(parts.size()) + " columns, not " + std::to_string(columns);
        return false;
    }
    fields = FieldChanges();
    int16_t level = 0;
    if (!ReadLevel(parts[1], level)) {
        why = "security: \"" + parts[1] + "\" is no level from " + RangeText(NewAreaLevels);
        return false;
    }
    fields.Security = level;
    for (const FieldSpec* flag : ListColumns()) {
        if (flag->Kind != FieldKind::Flag)
            continue;
        const std::string& text = parts[static_cast<size_t>(flag->ColumnPlace) + 1];
        uint8_t value = 0;
        if (!ReadFlagWord(*flag, text, value)) {
            why = std::string(flag->Name) + ": \"" + text + "\" is neither " + flag->SetWord +
                  " nor " + flag->ClearWord;
            return false;
        }
        fields.Flags[flag->Switch] = value;
    }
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
        if (!ReadPath(field->Name, parts[static_cast<size_t>(field->ColumnPlace) + 1], probe, path,
                      why, fields.Download))
            return false;
        fields.*field->TextChange = path;
    }
    return true;
}

AreaRecord NewAreaRecord(const AreaRecord* last, const FieldChanges& fields) {
    AreaRecord record;
    std::memset(record.Bytes, 0, sizeof record.Bytes);
    if (last != nullptr)
        std::memcpy(record.Bytes + FillerOffset, last->Bytes + FillerOffset, FillerSize);
    SetPreviewArea(record, 1);
    SetAccessEqual(record, 0);
    return WithChanges(record, fields);
}

}  // namespace tarv::editor
