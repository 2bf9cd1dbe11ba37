/*
 * Asks the questions of the prompt row and blanks the row around them. A path runs through
 * reading, tidying and checking in that order, and reaches the caller only when the check accepts
 * it. The styles begin as the request defaults and have four colours replaced.
 */
#include "editor/screens/prompt_row.h"

#include "console/field_input.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/fields/check_path.h"
#include "editor/fields/field_table.h"
#include "editor/fields/tidy_path.h"
#include "editor/screens/two_tone_beep.h"

namespace tarv::editor {

namespace {

// The pop-up over the prompt row; a key ends it early and is used up.
void ShowInvalidPath() {
    using namespace console;
    // The row is blanked before the window opens over rows 15 to 17, with the message on the
    // prompt row in the middle.
    ClearPromptRow();
    TwoToneBeep();
    OpenWindow(25, 15, 55, 17, LightGreen, LightRed, 2);
    PutCenteredBetween(25, 55, PromptRow, LightMagenta, Red, "Invalid Path Specified!");
    WaitKeyOrTime(3000);
    CloseWindow();
}

}  // namespace

void ClearPromptRow() {
    console::ClearRow(PromptRow, console::Magenta, console::Black);
}

console::PromptStyle PromptColours(console::Colour promptFg, console::Colour promptBg,
                                   console::Colour fieldFg, console::Colour fieldBg) {
    // Starting from the defaults gives the members not set here a value too; a caller may then
    // change others, as the purge confirmation does with its box.
    console::PromptStyle style = console::DefaultPromptStyle();
    style.PromptFg = promptFg;
    style.PromptBg = promptBg;
    style.FieldFg = fieldFg;
    style.FieldBg = fieldBg;
    return style;
}

console::PromptStyle FieldPromptStyle(const FieldSpec& field) {
    // One colour serves both the prompt and the typed text; only the field's background differs.
    const auto colour = static_cast<console::Colour>(field.Prompts.Colour);
    return PromptColours(colour, console::Black, colour,
                         static_cast<console::Colour>(field.Prompts.Background));
}

bool CheckEnteredPath(const platform::ShortString& path) {
    bool accepted = CheckPath(path);
    if (!accepted)
        ShowInvalidPath();
    return accepted;
}

PathAnswer AskPath(const char* prompt, const console::PromptStyle& style,
                   platform::ShortString& path) {
    platform::ShortString entry;
    ClearPromptRow();
    console::AskUpperText(1, PromptRow, 50, prompt, style, entry);
    ClearPromptRow();
    entry = PathForm(entry);
    // Tested after tidying, so that an entry of blanks and backslashes counts as Empty and brings
    // no pop-up.
    if (entry.empty())
        return PathAnswer::Empty;
    if (!CheckEnteredPath(entry))
        return PathAnswer::Refused;
    path = entry + "\\";
    return PathAnswer::Accepted;
}

int16_t AskPromptNumber(const char* prompt, const console::PromptStyle& style, uint8_t width,
                        int16_t max) {
    // Starts at 0, the value callers take as no answer; a typed 0 cannot be told from it.
    int16_t value = 0;
    ClearPromptRow();
    console::AskNumber(1, PromptRow, width, prompt, style, value, 0, max);
    ClearPromptRow();
    return value;
}

}  // namespace tarv::editor
