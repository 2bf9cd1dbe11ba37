/*
 * Turns the field values of a script into a checked set of changes, applies that set to a copy of
 * a record and words the difference. CheckFieldRequest comes first: it keeps the accepted values
 * in FieldChanges and gathers a line for each refused one. WithChanges then takes that set, and
 * DescribeChanges compares the records before and after. Whether a path would do is left to the
 * probe the caller passes in, and nothing here writes the area file.
 */
#include "editor/fields/field_switches.h"

#include "editor/fields/field_table.h"
#include "editor/fields/glyph_text.h"
#include "editor/fields/path_would_pass.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

// Compares the texts as shown, not the record bytes, so a difference that does not show adds no
// line.
void Compare(std::string& out, int area, const char* field, const std::string& before,
             const std::string& after) {
    if (before != after)
        out += "area " + std::to_string(area) + ": " + field + " " + before + " -> " + after + "\n";
}

}  // namespace

// A text or path in quotes, so that a blank at its end shows; a quote in it
// is marked, and a byte the glyphs left below the blank is given in hex.
std::string QuotedText(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : text) {
        // Plain char may be signed: without the cast a byte such as 0x82 would be negative, count
        // as below the blank and index Hex out of range.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"') {
            out += "\\\"";
        } else if (byte < ' ' || byte == 0x7F) {
            out += "\\x";
            // High half first: byte 0x1F splits into 1 and 15 and comes out as \x1F.
            out += Hex[byte >> 4];
            out += Hex[byte & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

namespace {

// A field's value as the dry run and /v show it.
// A flag byte other than 0 and 1 goes as its number, as /list gives it: a
// change from it to either word is a change.
std::string Shown(const FieldSpec& field, const AreaRecord& record) {
    if (field.Kind == FieldKind::Flag && FlagOf(field, record) > 1)
        return std::to_string(FlagOf(field, record));
    const std::string text = FieldText(field, record);
    return field.Kind == FieldKind::Text || field.Kind == FieldKind::Path ? QuotedText(text) : text;
}

}  // namespace

// stored is written only on success, why only on refusal. The limit counts the characters as
// typed, before tidying, so 51 are refused even if tidying would have shortened them.
bool CheckScriptPath(const std::string& typed, PathProbe probe, ShortString& stored,
                     std::string& why, const std::optional<ShortString>& madeFirst) {
    if (typed.size() > static_cast<size_t>(TypedPathLimit)) {
        why = "the path is longer than " + std::to_string(TypedPathLimit) + " characters";
        return false;
    }
    ShortString tidy = PathForm(ShortString(typed));
    if (tidy.empty()) {
        why = "the path is empty";
        return false;
    }
    bool underMadeFirst = madeFirst && ParentPath(tidy) == TidyPath(*madeFirst);
    if (!underMadeFirst && !probe(tidy)) {
        why = "Invalid Path Specified! (" + tidy.str() +
              "\\ needs a drive letter and a colon first, a mapped drive, and every level but "
              "the last existing)";
        return false;
    }
    stored = tidy + "\\";
    return true;
}

bool PathWithoutBlank(const std::string& typed, std::string& why) {
    if (typed.find(' ') == std::string::npos)
        return true;
    why = "a path holds no blank: \"" + typed + "\"";
    return false;
}

bool CheckScriptDescription(const std::string& text, ShortString& stored, std::string& why) {
    std::string bytes;
    if (!BytesFromGlyphText(text, false, bytes, why))
        return false;
    if (bytes.empty()) {
        why = "the description is empty";
        return false;
    }
    // Counted after the conversion, in code page bytes: a letter that takes two bytes in UTF-8
    // counts once here.
    if (bytes.size() > static_cast<size_t>(DescriptionCapacity)) {
        why =
            "the description is longer than " + std::to_string(DescriptionCapacity) + " characters";
        return false;
    }
    stored = ShortString(bytes);
    return true;
}

// refusals is added to, not emptied, and the result is whether it is empty at the end, so a line
// the caller left in it gives false even when every value here passes. changes keeps the accepted
// values when others are refused; use it only after true.
bool CheckFieldRequest(const FieldRequest& request, PathProbe probe, FieldChanges& changes,
                       std::vector<std::string>& refusals, LevelRange levels) {
    changes = FieldChanges();
    std::string why;
    // The range is tested before the narrowing to int16_t, so a number outside levels is refused
    // rather than wrapped into another level.
    if (request.HasSecurity) {
        if (!request.SecurityReadable)
            refusals.push_back("/s: no number");
        else if (!LevelInRange(request.Security, levels))
            refusals.push_back(std::string("/s: the level of ") + levels.Whose + " is " +
                               RangeText(levels));
        else
            changes.Security = static_cast<int16_t>(request.Security);
    }
    // A path may lie under the download path this request makes first.
    for (const FieldSpec* field : SwitchOrder()) {
        // The upload path can lean on changes.Download only if SwitchOrder gives the download path
        // before it.
        const std::optional<std::string> value = GivenValue(request, *field);
        if (field->Kind == FieldKind::Level || !value)
            continue;
        const std::string& given = *value;
        const std::string name = std::string("/") + field->Switch;
        ShortString stored;
        uint8_t flag = 0;
        switch (field->Kind) {
            case FieldKind::Path:
                // The blank test must come first: tidying drops blanks, so C:\MY DIR would be
                // judged and stored as C:\MYDIR.
                if (PathWithoutBlank(given, why) &&
                    CheckScriptPath(given, probe, stored, why, changes.Download))
                    changes.*field->TextChange = stored;
                else
                    refusals.push_back(name + ": " + why);
                break;
            case FieldKind::Text:
                if (CheckScriptDescription(given, stored, why))
                    changes.*field->TextChange = stored;
                else
                    refusals.push_back(name + ": " + why);
                break;
            case FieldKind::Flag:
                if (ReadFlagWord(*field, given, flag))
                    changes.Flags[field->Switch] = flag;
                else
                    refusals.push_back(name + ": yes or no, not \"" + given + "\"");
                break;
            case FieldKind::Level:
                break;
        }
    }
    return refusals.empty();
}

// Asks whether a value is present, not what it is: a level of 0 counts as a change.
bool AnyChange(const FieldChanges& changes) {
    return changes.Security || changes.Download || changes.Upload || changes.Description ||
           AnyFlagChange(changes);
}

// Works on a copy, so the caller still has record to pass as the before of DescribeChanges.
AreaRecord WithChanges(const AreaRecord& record, const FieldChanges& changes) {
    AreaRecord out = record;
    if (changes.Security)
        SetSecurity(out, *changes.Security);
    for (const FieldSpec& field : Fields()) {
        if (const std::optional<uint8_t> flag = FlagChangeOf(changes, field))
            out.Bytes[field.Offset] = *flag;
        // TextChange is a member pointer that may be null, so it is tested before it is applied to
        // changes.
        if (field.TextChange != nullptr && changes.*field.TextChange)
            SetTextAt(out, field.Offset, field.Width, *(changes.*field.TextChange));
    }
    return out;
}

// Flags read as the browse screen reads them (only 1 is set), so a byte
// of 2 made 1 shows as a change and one made 0 does not.
std::string DescribeChanges(int area, const AreaRecord& before, const AreaRecord& after) {
    std::string out;
    for (const FieldSpec& field : Fields())
        Compare(out, area, field.Name, Shown(field, before), Shown(field, after));
    return out;
}

// The fields in the order of /list's columns.
std::string DescribeNewArea(int area, const AreaRecord& record) {
    std::string out = "new area " + std::to_string(area) + ":";
    // One blank follows the colon before the first field; a comma and a blank go before each later
    // one.
    const char* between = " ";
    for (const FieldSpec* field : ListColumns()) {
        out += between + std::string(field->Name) + " " + Shown(*field, record);
        between = ", ";
    }
    return out + "\n";
}

}  // namespace tarv::editor
