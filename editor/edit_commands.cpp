#include "editor/edit_commands.h"

#include <cstdint>

#include "console/field_input.h"
#include "console/screen.h"
#include "console/short_string.h"
#include "editor/area_file.h"
#include "editor/area_record.h"
#include "editor/check_path.h"
#include "editor/tidy_path.h"

namespace tarv::editor {

namespace {

using console::ShortString;

constexpr uint8_t PromptRow = 16;

// The prompt row is blank whenever the next command key is read.
void ClearPromptRow() {
    console::ClearRow(PromptRow, console::Magenta, console::Black);
}

void SetFieldColours(uint8_t promptFg, uint8_t promptBg, uint8_t fieldFg, uint8_t fieldBg) {
    console::PromptFg = promptFg;
    console::PromptBg = promptBg;
    console::FieldFg = fieldFg;
    console::FieldBg = fieldBg;
}

// Asks for a path; a tidied path that passes the check is stored with one
// backslash at its end.
void EditPath(const char* prompt, void (*store)(AreaRecord&, const ShortString&)) {
    ShortString entry;
    ClearPromptRow();
    console::AskUpperText(1, PromptRow, 50, prompt, 0, entry);
    ClearPromptRow();
    entry = TidyPath(entry);
    if (entry.empty() || !CheckPath(entry))
        return;
    store(AreaBuffer, entry + "\\");
    WriteArea(CurrentArea);
}

// 1 becomes 0, anything else 1.
uint8_t Toggled(uint8_t flag) {
    return flag == 1 ? 0 : 1;
}

}  // namespace

// A record the browse loop could not read whole is stale or partial on the
// screen, so no command asks anything about it or writes it back.
void EditDownloadPath() {
    if (!AreaBufferFilled())
        return;
    SetFieldColours(console::Magenta, console::Black, console::Magenta, console::Cyan);
    EditPath("New Download Path? ", SetDownloadPath);
}

void EditUploadPath() {
    if (!AreaBufferFilled())
        return;
    SetFieldColours(console::LightCyan, console::Black, console::LightCyan, console::Magenta);
    EditPath("New Upload Path? ", SetUploadPath);
}

// A text of blanks only is a description too.
void EditDescription() {
    if (!AreaBufferFilled())
        return;
    SetFieldColours(console::LightGreen, console::Black, console::LightGreen, console::Blue);
    ShortString entry;
    ClearPromptRow();
    console::AskText(1, PromptRow, 40, "New Area Description? ", 0, entry);
    if (!entry.empty()) {
        SetDescription(AreaBuffer, entry);
        WriteArea(CurrentArea);
    }
    ClearPromptRow();
}

// 0 (an empty field, Esc or a typed 0) keeps the level.
void EditSecurity() {
    if (!AreaBufferFilled())
        return;
    SetFieldColours(console::LightBlue, console::Black, console::LightBlue, console::Green);
    int16_t value = 0;
    ClearPromptRow();
    console::AskNumber(1, PromptRow, 3, "New Security Level for Area? ", 0, value, 0, 999);
    if (value != 0) {
        SetSecurity(AreaBuffer, value);
        WriteArea(CurrentArea);
    }
    ClearPromptRow();
}

void ToggleAccessEqual() {
    if (!AreaBufferFilled())
        return;
    SetAccessEqual(AreaBuffer, Toggled(AccessEqual(AreaBuffer)));
    WriteArea(CurrentArea);
}

void TogglePreviewArea() {
    if (!AreaBufferFilled())
        return;
    SetPreviewArea(AreaBuffer, Toggled(PreviewArea(AreaBuffer)));
    WriteArea(CurrentArea);
}

}  // namespace tarv::editor
