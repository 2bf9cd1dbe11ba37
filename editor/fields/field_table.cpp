#include "editor/fields/field_table.h"

#include <cstring>

#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

constexpr std::array<FieldSpec, FieldCount> Table = {{
    {"security", "security level", SecurityOffset, 2, FieldKind::Level, "Area Security..... : ", 12,
     'S', 's', "Security", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "security"},
    {"description", "description", DescriptionOffset, DescriptionCapacity, FieldKind::Text,
     "Area Description.. : ", 11, 'F', 'f', "Description", 3, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Description, nullptr, "description"},
    {"download path", "download path", DownloadPathOffset, PathCapacity, FieldKind::Path,
     "Download Path..... : ", 9, 'D', 'd', "Download path", 4, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Download, nullptr, "download"},
    {"upload path", "upload path", UploadPathOffset, PathCapacity, FieldKind::Path,
     "Upload Path....... : ", 10, 'U', 'u', "Upload path", 5, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Upload, nullptr, "upload"},
    {"access", "access rule", AccessEqualOffset, 1, FieldKind::Flag, "Area Access....... : ", 13,
     '&', 'e', "Access", 1, "equal", "equal-or-greater", "Equal To User Security",
     "Equal To Or Greater Than User Security", &FieldRequest::AccessEqual,
     &FieldChanges::AccessEqual, "access"},
    {"preview", "preview", PreviewAreaOffset, 1, FieldKind::Flag, "Preview Area...... : ", 14, 'T',
     'p', "Preview", 2, "yes", "no", "Yes", "No", &FieldRequest::Preview, &FieldChanges::Preview,
     "preview"},
}};

std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

}  // namespace

const std::array<FieldSpec, FieldCount>& Fields() {
    return Table;
}

std::array<const FieldSpec*, FieldCount> ListColumns() {
    std::array<const FieldSpec*, FieldCount> columns{};
    for (const FieldSpec& field : Table)
        columns[static_cast<size_t>(field.ColumnPlace)] = &field;
    return columns;
}

const FieldSpec* FieldOfSwitch(char letter) {
    for (const FieldSpec& field : Table) {
        if (field.Switch == letter)
            return &field;
    }
    return nullptr;
}

const FieldSpec* FieldOnRow(uint8_t row) {
    for (const FieldSpec& field : Table) {
        if (field.Row == row)
            return &field;
    }
    return nullptr;
}

const FieldSpec& FieldNamed(const char* name) {
    for (const FieldSpec& field : Table) {
        if (std::strcmp(field.Name, name) == 0)
            return field;
    }
    return Table[0];
}

int16_t LevelOf(const FieldSpec& field, const AreaRecord& record) {
    return static_cast<int16_t>(record.Bytes[field.Offset] | (record.Bytes[field.Offset + 1] << 8));
}

uint8_t FlagOf(const FieldSpec& field, const AreaRecord& record) {
    return record.Bytes[field.Offset];
}

ShortString TextOf(const FieldSpec& field, const AreaRecord& record) {
    return TextAt(record, field.Offset, field.Width);
}

std::string FieldText(const FieldSpec& field, const AreaRecord& record) {
    switch (field.Kind) {
        case FieldKind::Level:
            return std::to_string(LevelOf(field, record));
        case FieldKind::Flag:
            return FlagOf(field, record) == 1 ? field.SetWord : field.ClearWord;
        case FieldKind::Text:
        case FieldKind::Path:
            break;
    }
    return GlyphText(TextOf(field, record));
}

bool AnyFlagGiven(const FieldRequest& request) {
    for (const FieldSpec& field : Table) {
        if (field.Kind == FieldKind::Flag && request.*field.Given)
            return true;
    }
    return false;
}

bool AnyFlagChange(const FieldChanges& changes) {
    for (const FieldSpec& field : Table) {
        if (field.Kind == FieldKind::Flag && changes.*field.FlagChange)
            return true;
    }
    return false;
}

bool LevelInRange(int value, LevelRange range) {
    return value >= range.Lowest && value <= range.Highest;
}

std::string RangeText(LevelRange range) {
    return std::to_string(range.Lowest) + " to " + std::to_string(range.Highest);
}

bool ReadFlagWord(const FieldSpec& field, const std::string& text, uint8_t& flag) {
    const std::string word = Lower(text);
    if (word == "yes" || word == field.SetWord) {
        flag = 1;
        return true;
    }
    if (word == "no" || word == field.ClearWord) {
        flag = 0;
        return true;
    }
    return false;
}

ShortString PathForm(const ShortString& path) {
    ShortString form = platform::ToUpper(path);
    for (int i = 0; i < form.size(); ++i) {
        if (form[i] == '/')
            form[i] = '\\';
    }
    return TidyPath(form);
}

}  // namespace tarv::editor
