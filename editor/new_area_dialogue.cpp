// The four questions that make a new area.
#include "console/field_input.h"
#include "console/screen.h"
#include "console/text.h"
#include "editor/area_file.h"
#include "editor/new_area.h"
#include "editor/prompt_row.h"
#include "editor/show_area.h"
#include "editor/tidy_path.h"

namespace tarv::editor {

namespace {

using console::ShortString;

// Asks for a path until one is accepted; an empty answer gives up (false).
bool AskAcceptedPath(const char* prompt, uint8_t fg, uint8_t fieldBg, ShortString& path) {
    for (;;) {
        SetPromptColours(fg, 0, fg, fieldBg);
        PathAnswer answer = AskPath(prompt, path);
        if (answer != PathAnswer::Refused)
            return answer == PathAnswer::Accepted;
    }
}

// Repaints one line of the area on the screen.
void ShowLine(uint8_t row, const ShortString& text) {
    console::ClearRow(row, 15, 0);
    console::PutText(1, row, 15, 0, text);
}

}  // namespace

bool NewAreaDialogue(int n, int total) {
    SetDownloadPath(AreaBuffer, "");
    SetUploadPath(AreaBuffer, "");
    SetDescription(AreaBuffer, "");
    SetSecurity(AreaBuffer, 0);
    SetPreviewArea(AreaBuffer, 1);
    SetAccessEqual(AreaBuffer, 0);
    ShowArea();
    console::ClearRow(7, 14, 0);
    console::PutText(1, 7, 10, 0,
                     "Record No. " + console::NumberText(n) + " of " + console::NumberText(total));

    ShortString path;
    if (!AskAcceptedPath("Download Path for New Area? ", 5, 3, path))
        return false;
    SetDownloadPath(AreaBuffer, path);
    ShowLine(9, "Download Path..... : " + TidyPath(DownloadPath(AreaBuffer)));

    if (!AskAcceptedPath("Upload Path for New Area? ", 11, 5, path))
        return false;
    SetUploadPath(AreaBuffer, path);
    ShowLine(10, "Upload Path....... : " + TidyPath(UploadPath(AreaBuffer)));

    ShortString description;
    SetPromptColours(10, 0, 10, 1);
    ClearPromptRow();
    console::AskText(1, PromptRow, 40, "Description for New Area? ", 0, description);
    ClearPromptRow();
    if (description.empty())
        return false;
    SetDescription(AreaBuffer, description);
    ShowLine(11, "Area Description.. : " + Description(AreaBuffer));

    SetPromptColours(9, 0, 9, 2);
    int16_t level = AskPromptNumber("Security Level for New Area? ", 3, 999);
    if (level == 0)
        return false;
    SetSecurity(AreaBuffer, level);
    ShowLine(12, "Area Security..... : " + console::NumberText(Security(AreaBuffer)));
    return true;
}

}  // namespace tarv::editor
