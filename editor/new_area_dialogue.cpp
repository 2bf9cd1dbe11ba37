// The four questions that make a new area.
#include "console/field_input.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/area_file.h"
#include "editor/check_path.h"
#include "editor/new_area.h"
#include "editor/show_area.h"
#include "editor/tidy_path.h"
#include "editor/two_tone_beep.h"

namespace tarv::editor {

namespace {

using console::ShortString;

// The prompt row is blank whenever the next question is read.
constexpr uint8_t PromptRow = 16;

void SetColours(uint8_t promptFg, uint8_t promptBg, uint8_t fieldFg, uint8_t fieldBg) {
    console::PromptFg = promptFg;
    console::PromptBg = promptBg;
    console::FieldFg = fieldFg;
    console::FieldBg = fieldBg;
}

// Asks for a path until one is accepted; an empty answer gives up (false).
// The accepted path is stored with one trailing backslash.
bool AskPath(const char* prompt, uint8_t fg, uint8_t fieldBg, ShortString& path) {
    for (;;) {
        ShortString entry;
        SetColours(fg, 0, fg, fieldBg);
        console::ClearRow(PromptRow, 5, 0);
        console::AskUpperText(1, PromptRow, 50, prompt, 0, entry);
        console::ClearRow(PromptRow, 5, 0);
        entry = TidyPath(entry);
        if (entry.empty())
            return false;
        if (CheckPath(entry)) {
            path = entry + "\\";
            return true;
        }
    }
}

// Repaints one line of the area on the screen.
void ShowLine(uint8_t row, const ShortString& text) {
    console::ClearRow(row, 15, 0);
    console::PutText(1, row, 15, 0, text);
}

}  // namespace

bool NewAreaDialogue(int n) {
    SetDownloadPath(AreaBuffer, "");
    SetUploadPath(AreaBuffer, "");
    SetDescription(AreaBuffer, "");
    SetSecurity(AreaBuffer, 0);
    SetPreviewArea(AreaBuffer, 1);
    SetAccessEqual(AreaBuffer, 0);
    ShowArea();
    console::ClearRow(7, 14, 0);
    console::PutText(
        1, 7, 10, 0,
        "Record No. " + console::NumberText(n) + " of " + console::NumberText(AreaCount + 1));

    ShortString path;
    if (!AskPath("Download Path for New Area? ", 5, 3, path))
        return false;
    SetDownloadPath(AreaBuffer, path);
    ShowLine(9, "Download Path..... : " + TidyPath(DownloadPath(AreaBuffer)));

    if (!AskPath("Upload Path for New Area? ", 11, 5, path))
        return false;
    SetUploadPath(AreaBuffer, path);
    ShowLine(10, "Upload Path....... : " + TidyPath(UploadPath(AreaBuffer)));

    ShortString description;
    SetColours(10, 0, 10, 1);
    console::ClearRow(PromptRow, 5, 0);
    console::AskText(1, PromptRow, 40, "Description for New Area? ", 0, description);
    console::ClearRow(PromptRow, 5, 0);
    if (description.empty())
        return false;
    SetDescription(AreaBuffer, description);
    ShowLine(11, "Area Description.. : " + Description(AreaBuffer));

    int16_t level = 0;
    SetColours(9, 0, 9, 2);
    console::ClearRow(PromptRow, 5, 0);
    console::AskNumber(1, PromptRow, 3, "Security Level for New Area? ", 0, level, 0, 999);
    console::ClearRow(PromptRow, 5, 0);
    if (level == 0)
        return false;
    SetSecurity(AreaBuffer, level);
    ShowLine(12, "Area Security..... : " + console::NumberText(Security(AreaBuffer)));
    return true;
}

}  // namespace tarv::editor
