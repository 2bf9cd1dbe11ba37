#include "editor/fields/field_table.h"

#include <cstring>

#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

constexpr FieldSpec Table[] = {
    {"security", "security level", SecurityOffset, 2, FieldKind::Level, "Area Security..... : ", 12,
     'S', 's', "Security", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "LEVEL",
     "security"},
    {"description", "description", DescriptionOffset, DescriptionCapacity, FieldKind::Text,
     "Area Description.. : ", 11, 'F', 'f', "Description", 3, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Description, &FieldChanges::Description, "TEXT", "description"},
    {"download path", "download path", DownloadPathOffset, PathCapacity, FieldKind::Path,
     "Download Path..... : ", 9, 'D', 'd', "Download path", 4, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Download, &FieldChanges::Download, "PATH", "download"},
    {"upload path", "upload path", UploadPathOffset, PathCapacity, FieldKind::Path,
     "Upload Path....... : ", 10, 'U', 'u', "Upload path", 5, nullptr, nullptr, nullptr, nullptr,
     &FieldRequest::Upload, &FieldChanges::Upload, "PATH", "upload"},
    {"access", "access rule", AccessEqualOffset, 1, FieldKind::Flag, "Area Access....... : ", 13,
     '&', 'e', "Access", 1, "equal", "equal-or-greater", "Equal To User Security",
     "Equal To Or Greater Than User Security", nullptr, nullptr, "yes|no (access equal)", "access"},
    {"preview", "preview", PreviewAreaOffset, 1, FieldKind::Flag, "Preview Area...... : ", 14, 'T',
     'p', "Preview", 2, "yes", "no", "Yes", "No", nullptr, nullptr, "yes|no (preview)", "preview"},
};

std::string Lower(std::string text) {
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::span<const FieldSpec> Fields() {
    return Table;
}

std::vector<const FieldSpec*> ListColumns() {
    std::vector<const FieldSpec*> columns(std::size(Table), nullptr);
    for (const FieldSpec& field : Table)
        columns.at(static_cast<size_t>(field.ColumnPlace)) = &field;
    return columns;
}

std::vector<const FieldSpec*> SwitchOrder() {
    std::vector<const FieldSpec*> order;
    for (FieldKind kind : {FieldKind::Level, FieldKind::Path, FieldKind::Text, FieldKind::Flag}) {
        for (const FieldSpec& field : Table) {
            if (field.Kind == kind)
                order.push_back(&field);
        }
    }
    return order;
}

std::optional<std::string> GivenValue(const FieldRequest& request, const FieldSpec& field) {
    if (field.Kind != FieldKind::Flag)
        return field.Given != nullptr ? request.*field.Given : std::nullopt;
    const auto found = request.Flags.find(field.Switch);
    return found != request.Flags.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void SetGivenValue(FieldRequest& request, const FieldSpec& field, const std::string& value) {
    if (field.Kind == FieldKind::Flag)
        request.Flags[field.Switch] = value;
    else if (field.Given != nullptr)
        request.*field.Given = value;
}

std::optional<uint8_t> FlagChangeOf(const FieldChanges& changes, const FieldSpec& field) {
    const auto found = changes.Flags.find(field.Switch);
    return found != changes.Flags.end() ? std::optional<uint8_t>(found->second) : std::nullopt;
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
    return !request.Flags.empty();
}

bool AnyFlagChange(const FieldChanges& changes) {
    return !changes.Flags.empty();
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
