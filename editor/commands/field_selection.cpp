/*
 * Parses a FIELD=VALUE text once into a selection and then tests records against it. The field's
 * kind decides which member of the selection is filled, and FieldMatches reads that same member,
 * so the two switches have to stay in step. Texts are put into upper case on both sides before
 * they are compared.
 */
#include "editor/commands/field_selection.h"

#include "editor/commands/command_line.h"

namespace tarv::editor {

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    }
    return upper;
}

// Takes the switch letter in either case: 'D' also finds a field whose switch is 'd'. The pointer
// is kept in the selection, so the table behind Fields() has to outlive it.
const FieldSpec* FieldBySwitch(char letter) {
    for (const FieldSpec& field : Fields()) {
        if (field.Switch == letter || field.Switch == letter - 'A' + 'a')
            return &field;
    }
    return nullptr;
}

}  // namespace

bool IsFieldSelection(std::string_view text) {
    return text.size() >= 2 && text[1] == '=' && FieldBySwitch(text[0]) != nullptr;
}

bool ParseFieldSelection(std::string_view text, FieldSelection& selection, std::string& why) {
    selection = FieldSelection();
    if (!IsFieldSelection(text)) {
        why = "\"" + std::string(text) + "\" names no field: FIELD=VALUE, such as d=C:\\OLD\\*";
        return false;
    }
    selection.Field = FieldBySwitch(text[0]);
    std::string_view value = text.substr(2);
    switch (selection.Field->Kind) {
        case FieldKind::Level:
            // The length is tested first, so a value beyond the capacity is refused before a
            // ShortString is made of it.
            if (value.size() > static_cast<size_t>(ShortString::Capacity) ||
                !ReadNumber(ShortString(value), selection.Level)) {
                why = "\"" + std::string(value) + "\" is no level";
                return false;
            }
            return true;
        case FieldKind::Flag:
            if (!ReadFlagWord(*selection.Field, std::string(value), selection.Flag)) {
                why = "yes or no, not \"" + std::string(value) + "\"";
                return false;
            }
            return true;
        case FieldKind::Text:
        case FieldKind::Path:
            break;
    }
    // Only a last "*" is special. "*" alone leaves an empty prefix, which matches every text,
    // while an empty value matches only an empty text.
    selection.Prefix = !value.empty() && value.back() == '*';
    if (selection.Prefix)
        value.remove_suffix(1);
    selection.Value = Upper(value);
    return true;
}

// Needs a selection that ParseFieldSelection accepted, since Field is followed without a null
// test.
bool FieldMatches(const FieldSelection& selection, const AreaRecord& record) {
    const FieldSpec& field = *selection.Field;
    switch (field.Kind) {
        case FieldKind::Level:
            return LevelOf(field, record) == selection.Level;
        case FieldKind::Flag:
            // Only a flag of 1 counts as yes; 0 and other bytes all match a selection for no.
            return (FlagOf(field, record) == 1) == (selection.Flag == 1);
        case FieldKind::Text:
        case FieldKind::Path:
            break;
    }
    const std::string shown = Upper(FieldText(field, record));
    if (selection.Prefix)
        return shown.compare(0, selection.Value.size(), selection.Value) == 0;
    return shown == selection.Value;
}

}  // namespace tarv::editor
