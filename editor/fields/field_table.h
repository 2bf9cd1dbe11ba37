// The fields of the area record, each described once: where it lies, what
// kind it is, how the browse screen, the switches, /list, /import, /check
// and the dry runs name and show it, and the rule a value given for it by a
// person or a file must pass. A new field is one row here; the record's
// bytes (editor/store/area_record.h) stay the store's.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/store/area_record.h"

namespace tarv::editor {

// The values as the command line gave them; absent switches are empty.
struct FieldRequest {
    bool HasSecurity = false;
    bool SecurityReadable = false;  // /s held a number by ParamNumber's grammar
    int32_t Security = 0;
    std::optional<std::string> Download, Upload, Description;
    // Each flag's word, by the flag's switch letter.
    std::map<char, std::string> Flags;
};

// The checked changes, as the record stores them.
struct FieldChanges {
    std::optional<int16_t> Security;
    std::optional<ShortString> Download, Upload, Description;
    // Each flag's value, by the flag's switch letter.
    std::map<char, uint8_t> Flags;
};

enum class FieldKind : uint8_t { Level, Text, Path, Flag };

// The range a level is taken in, and whose level it is in a refusal.
struct LevelRange {
    int Lowest;
    int Highest;
    const char* Whose;
};

// A changed area's level: the screen's 0 to 999 (where 0 typed keeps the
// level), the bulk /s and what /check expects. The single-area /a:N /s:L of
// the command line alone stores any 16-bit value, as it always has.
inline constexpr LevelRange ChangedAreaLevels{0, 999, "an area"};
// A new area's: the screen never gives one 0 (0 there gives up).
inline constexpr LevelRange NewAreaLevels{1, 999, "a new area"};

// The browse screen's question for a new value, the new-area dialogue's,
// and their colours (PC colour numbers: the question's, and the answer
// field's background); none for a flag, which is toggled.
struct FieldPrompts {
    const char* Edit = nullptr;
    const char* NewArea = nullptr;
    uint8_t Colour = 0;
    uint8_t Background = 0;
};

struct FieldSpec {
    // In the dry-run lines and the refusals: "area 3: security 10 -> 20".
    const char* Name = nullptr;
    // In the lines of /check, where it differs from Name.
    const char* CheckName = nullptr;
    int Offset = 0;
    // Characters of a text, 2 bytes of a level, 1 of a flag.
    int Width = 0;
    FieldKind Kind = FieldKind::Text;
    // The browse screen's label and row.
    const char* Label = nullptr;
    uint8_t Row = 0;
    // The browse key that changes it, and the script switch (/s:...).
    char Key = 0;
    char Switch = 0;
    // Its column in /list and /import, and the column's place after "Area".
    const char* Column = nullptr;
    int ColumnPlace = 0;
    // A flag's words for 1 and 0 in /list, /import and the dry runs, and on
    // the screen.
    const char* SetWord = nullptr;
    const char* ClearWord = nullptr;
    const char* SetLabel = nullptr;
    const char* ClearLabel = nullptr;
    // A text's or path's value as a switch gave it, and as it is to be
    // stored (a flag's are kept by its switch letter).
    std::optional<std::string> FieldRequest::*Given = nullptr;
    std::optional<ShortString> FieldChanges::*TextChange = nullptr;
    // Its value in the usage: "/s:LEVEL", "/e:yes|no (access equal)".
    const char* UsageValue = nullptr;
    // Its key in the JSON of /list:json, /import and the dry run's /n:json.
    const char* JsonName = nullptr;
    // The questions for a new value of a text, path or level.
    FieldPrompts Prompts = {};
};

// The fields in the order of the dry-run lines.
std::span<const FieldSpec> Fields();
// The same fields in the order of /list's columns.
std::vector<const FieldSpec*> ListColumns();
// The same in the order the switches are checked and the usage lists them:
// levels, paths, texts, flags, each kind in the table's order.
std::vector<const FieldSpec*> SwitchOrder();
// The field of a switch letter, a browse row or a name; nullptr for none.
const FieldSpec* FieldOfSwitch(char letter);
const FieldSpec* FieldOnRow(uint8_t row);
const FieldSpec& FieldNamed(const char* name);

// A level, a flag (1 for set) or a text as the record holds it.
int16_t LevelOf(const FieldSpec& field, const AreaRecord& record);
uint8_t FlagOf(const FieldSpec& field, const AreaRecord& record);
ShortString TextOf(const FieldSpec& field, const AreaRecord& record);

// The value as /list and the dry runs write it: the number, the flag's
// word (only a byte of 1 is set, as the screen reads it; the dry runs show
// any other byte as its number), the text in UTF-8.
std::string FieldText(const FieldSpec& field, const AreaRecord& record);

// The value a switch gave a text, path or flag field, if it gave one, and
// the same set.
std::optional<std::string> GivenValue(const FieldRequest& request, const FieldSpec& field);
void SetGivenValue(FieldRequest& request, const FieldSpec& field, const std::string& value);
// A flag's value as changes store it, if they change it.
std::optional<uint8_t> FlagChangeOf(const FieldChanges& changes, const FieldSpec& field);

// Whether a switch gave any flag, and whether changes set any.
bool AnyFlagGiven(const FieldRequest& request);
bool AnyFlagChange(const FieldChanges& changes);

// The rules.
bool LevelInRange(int value, LevelRange range);
// "0 to 999".
std::string RangeText(LevelRange range);
// A flag's value from a person or a file: yes or no, or the flag's own two
// words, in any case. False for anything else.
bool ReadFlagWord(const FieldSpec& field, const std::string& text, uint8_t& flag);
// A path as it is taken in: "/" separates levels as "\" does, upper case,
// no blanks, no backslash at the end. The screen's prompt, the switches,
// /import and /check all take it so.
ShortString PathForm(const ShortString& path);

}  // namespace tarv::editor
