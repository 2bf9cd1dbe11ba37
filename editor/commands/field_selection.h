// Areas named by what a field holds: /a:d=C:\OLD\* is every area whose
// download path starts with C:\OLD\.
#pragma once

#include <string>
#include <string_view>

#include "editor/fields/field_table.h"
#include "editor/store/area_record.h"

namespace tarv::editor {

// FIELD=VALUE, FIELD a field's switch letter (s, d, u, f, e, p). A level is
// a number, a flag yes or no; a text or path is compared without regard to
// case, as the list shows it, and a VALUE ending in "*" matches every text
// that starts with the rest.
struct FieldSelection {
    const FieldSpec* Field = nullptr;
    std::string Value;
    bool Prefix = false;
    int32_t Level = 0;
    uint8_t Flag = 0;
};

// True when text has the form FIELD=VALUE (not yet checked).
bool IsFieldSelection(std::string_view text);

// selection := what text names; false with why set when it is malformed.
bool ParseFieldSelection(std::string_view text, FieldSelection& selection, std::string& why);

// True when record holds what selection asks for.
bool FieldMatches(const FieldSelection& selection, const AreaRecord& record);

}  // namespace tarv::editor
