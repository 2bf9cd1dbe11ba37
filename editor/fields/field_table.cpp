/*
 * Keeps one constant table with a row per record field and answers lookups by scanning it by
 * switch letter, browse row, name, kind or column place. A row tells the value helpers where the
 * field's bytes lie in an AreaRecord and, for texts and paths, which optional of a FieldRequest or
 * FieldChanges belongs to it, so callers can treat the fields alike. Flags have no such member:
 * their values travel in the Flags maps under the switch letter. The pointers and references
 * handed out lead into the table, which lasts as long as the program and does not change.
 */
#include "editor/fields/field_table.h"

#include <cstring>

#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

// The PC's colour numbers of the questions.
constexpr uint8_t Blue = 1, Green = 2, Cyan = 3, Magenta = 5, LightBlue = 9, LightGreen = 10,
                  LightCyan = 11;

// The ColumnPlace numbers must be 0 to 5, each once: ListColumns sizes its result by the row
// count, so a repeat would drop a field and leave a null entry. The level row leaves Given and
// TextChange null, since a request holds its value in HasSecurity, SecurityReadable and Security.
constexpr FieldSpec Table[] = {
    {.Name = "security",
     .CheckName = "security level",
     .Offset = SecurityOffset,
     .Width = 2,
     .Kind = FieldKind::Level,
     .Label = "Area Security..... : ",
     .Row = 12,
     .Key = 'S',
     .Switch = 's',
     .Column = "Security",
     .ColumnPlace = 0,
     .UsageValue = "LEVEL",
     .JsonName = "security",
     .Prompts = {"New Security Level for Area? ", "Security Level for New Area? ", LightBlue,
                 Green}},
    {.Name = "description",
     .CheckName = "description",
     .Offset = DescriptionOffset,
     .Width = DescriptionCapacity,
     .Kind = FieldKind::Text,
     .Label = "Area Description.. : ",
     .Row = 11,
     .Key = 'F',
     .Switch = 'f',
     .Column = "Description",
     .ColumnPlace = 3,
     .Given = &FieldRequest::Description,
     .TextChange = &FieldChanges::Description,
     .UsageValue = "TEXT",
     .JsonName = "description",
     .Prompts = {"New Area Description? ", "Description for New Area? ", LightGreen, Blue}},
    {.Name = "download path",
     .CheckName = "download path",
     .Offset = DownloadPathOffset,
     .Width = PathCapacity,
     .Kind = FieldKind::Path,
     .Label = "Download Path..... : ",
     .Row = 9,
     .Key = 'D',
     .Switch = 'd',
     .Column = "Download path",
     .ColumnPlace = 4,
     .Given = &FieldRequest::Download,
     .TextChange = &FieldChanges::Download,
     .UsageValue = "PATH",
     .JsonName = "download",
     .Prompts = {"New Download Path? ", "Download Path for New Area? ", Magenta, Cyan}},
    {.Name = "upload path",
     .CheckName = "upload path",
     .Offset = UploadPathOffset,
     .Width = PathCapacity,
     .Kind = FieldKind::Path,
     .Label = "Upload Path....... : ",
     .Row = 10,
     .Key = 'U',
     .Switch = 'u',
     .Column = "Upload path",
     .ColumnPlace = 5,
     .Given = &FieldRequest::Upload,
     .TextChange = &FieldChanges::Upload,
     .UsageValue = "PATH",
     .JsonName = "upload",
     .Prompts = {"New Upload Path? ", "Upload Path for New Area? ", LightCyan, Magenta}},
    {.Name = "access",
     .CheckName = "access rule",
     .Offset = AccessEqualOffset,
     .Width = 1,
     .Kind = FieldKind::Flag,
     .Label = "Area Access....... : ",
     .Row = 13,
     .Key = '&',
     .Switch = 'e',
     .Column = "Access",
     .ColumnPlace = 1,
     .SetWord = "equal",
     .ClearWord = "equal-or-greater",
     .SetLabel = "Equal To User Security",
     .ClearLabel = "Equal To Or Greater Than User Security",
     .UsageValue = "yes|no (access equal)",
     .JsonName = "access"},
    {.Name = "preview",
     .CheckName = "preview",
     .Offset = PreviewAreaOffset,
     .Width = 1,
     .Kind = FieldKind::Flag,
     .Label = "Preview Area...... : ",
     .Row = 14,
     .Key = 'T',
     .Switch = 'p',
     .Column = "Preview",
     .ColumnPlace = 2,
     .SetWord = "yes",
     .ClearWord = "no",
     .SetLabel = "Yes",
     .ClearLabel = "No",
     .UsageValue = "yes|no (preview)",
     .JsonName = "preview"},
};

// Changes only A to Z, whatever the locale; other bytes stay as they are.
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
    // One pass over the table per kind gives security, download path, upload path, description,
    // access, preview. A new kind must be added to this list, or its fields are left out of the
    // order.
    for (FieldKind kind : {FieldKind::Level, FieldKind::Path, FieldKind::Text, FieldKind::Flag}) {
        for (const FieldSpec& field : Table) {
            if (field.Kind == kind)
                order.push_back(&field);
        }
    }
    return order;
}

std::optional<std::string> GivenValue(const FieldRequest& request, const FieldSpec& field) {
    // A level yields nullopt here, as its Given is null. An optional that holds an empty string
    // still counts as given.
    if (field.Kind != FieldKind::Flag)
        return field.Given != nullptr ? request.*field.Given : std::nullopt;
    const auto found = request.Flags.find(field.Switch);
    return found != request.Flags.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

void SetGivenValue(FieldRequest& request, const FieldSpec& field, const std::string& value) {
    // A level is passed over without effect, so callers must set it in the request themselves. A
    // second value for the same flag replaces the first.
    if (field.Kind == FieldKind::Flag)
        request.Flags[field.Switch] = value;
    else if (field.Given != nullptr)
        request.*field.Given = value;
}

std::optional<uint8_t> FlagChangeOf(const FieldChanges& changes, const FieldSpec& field) {
    const auto found = changes.Flags.find(field.Switch);
    // No entry means the flag is left alone, which differs from an entry of 0, which clears it.
    return found != changes.Flags.end() ? std::optional<uint8_t>(found->second) : std::nullopt;
}

const FieldSpec* FieldOfSwitch(char letter) {
    for (const FieldSpec& field : Table) {
        // The match is exact, so 's' finds the security field and 'S', its browse key, finds
        // nothing.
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
    // The result is a reference and cannot be null, so an unknown name yields the security row.
    // Names must be spelled as in the table, "download path" with its blank.
    return Table[0];
}

int16_t LevelOf(const FieldSpec& field, const AreaRecord& record) {
    // The low byte comes first: 0x2C then 0x01 gives 44 + 256 = 300. A high byte with its top bit
    // set gives a negative level.
    return static_cast<int16_t>(record.Bytes[field.Offset] | (record.Bytes[field.Offset + 1] << 8));
}

uint8_t FlagOf(const FieldSpec& field, const AreaRecord& record) {
    return record.Bytes[field.Offset];
}

ShortString TextOf(const FieldSpec& field, const AreaRecord& record) {
    return TextAt(record, field.Offset, field.Width);
}

std::string FieldText(const FieldSpec& field, const AreaRecord& record) {
    // Texts and paths leave the switch for the shared return below. A flag byte of 2 reads as the
    // clear word, because only 1 is compared for.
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
    // Both ends belong to the range: for NewAreaLevels 1 and 999 pass, 0 and 1000 do not.
    return value >= range.Lowest && value <= range.Highest;
}

std::string RangeText(LevelRange range) {
    return std::to_string(range.Lowest) + " to " + std::to_string(range.Highest);
}

bool ReadFlagWord(const FieldSpec& field, const std::string& text, uint8_t& flag) {
    // The field must be a flag, since other rows have null words that a std::string must not be
    // compared with. Lowering the input alone is enough because the table's words are lower case:
    // "Equal" sets the access flag. On false, flag keeps its old value.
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
    // TidyPath comes last so that it meets only one kind of separator: "c:/files" reaches it as
    // "C:\FILES".
    ShortString form = platform::ToUpper(path);
    for (int i = 0; i < form.size(); ++i) {
        if (form[i] == '/')
            form[i] = '\\';
    }
    return TidyPath(form);
}

}  // namespace tarv::editor
