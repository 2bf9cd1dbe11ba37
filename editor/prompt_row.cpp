#include "editor/prompt_row.h"

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/check_path.h"
#include "editor/tidy_path.h"

namespace tarv::editor {

void ClearPromptRow() {
    console::ClearRow(PromptRow, console::Magenta, console::Black);
}

void SetPromptColours(uint8_t promptFg, uint8_t promptBg, uint8_t fieldFg, uint8_t fieldBg) {
    console::PromptFg = promptFg;
    console::PromptBg = promptBg;
    console::FieldFg = fieldFg;
    console::FieldBg = fieldBg;
}

PathAnswer AskPath(const char* prompt, console::ShortString& path) {
    console::ShortString entry;
    ClearPromptRow();
    console::AskUpperText(1, PromptRow, 50, prompt, 0, entry);
    ClearPromptRow();
    entry = TidyPath(entry);
    if (entry.empty())
        return PathAnswer::Empty;
    if (!CheckPath(entry))
        return PathAnswer::Refused;
    path = entry + "\\";
    return PathAnswer::Accepted;
}

int16_t AskPromptNumber(const char* prompt, uint8_t width, int16_t max) {
    int16_t value = 0;
    ClearPromptRow();
    console::AskNumber(1, PromptRow, width, prompt, 0, value, 0, max);
    ClearPromptRow();
    return value;
}

}  // namespace tarv::editor
