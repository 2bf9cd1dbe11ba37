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
bool AskAcceptedPath(const char* prompt, console::Colour fg, console::Colour fieldBg,
                     ShortString& path) {
    // Refused asks again with the same path variable; any other answer ends the loop, and only
    // Accepted gives true.
    for (;;) {
        PathAnswer answer = AskPath(prompt, PromptColours(fg, console::Black, fg, fieldBg), path);
        if (answer != PathAnswer::Refused)
            return answer == PathAnswer::Accepted;
    }
}

// Repaints one line of the area on the screen.
void ShowLine(uint8_t row, const ShortString& text) {
    // Clearing first removes the rest of a longer old line.
    console::ClearRow(row, console::White, console::Black);
    console::PutText(1, row, console::White, console::Black, text);
}

}  // namespace

// Each answer goes into AreaBuffer before its line is painted, and the line is read back from
// there, so the screen shows what the record holds. Giving up midway leaves AreaBuffer with the
// cleared fields and the answers stored so far.
bool NewAreaDialogue(int n, int total) {
    SetDownloadPath(AreaBuffer, "");
    SetUploadPath(AreaBuffer, "");
    SetDescription(AreaBuffer, "");
    SetSecurity(AreaBuffer, 0);
    SetPreviewArea(AreaBuffer, 1);
    SetAccessEqual(AreaBuffer, 0);
    ShowArea();
    // Follows ShowArea so that the new area's number is what stays on row 7.
    console::ClearRow(7, console::Yellow, console::Black);
    console::PutText(1, 7, console::LightGreen, console::Black,
                     "Record No. " + console::NumberText(n) + " of " + console::NumberText(total));

    // One variable serves both path questions, so the upload question starts with the accepted
    // download path in it.
    ShortString path;
    if (!AskAcceptedPath("Download Path for New Area? ", console::Magenta, console::Cyan, path))
        return false;
    SetDownloadPath(AreaBuffer, path);
    // TidyPath shapes only the shown line; the stored path is not changed by it.
    ShowLine(9, "Download Path..... : " + TidyPath(DownloadPath(AreaBuffer)));

    if (!AskAcceptedPath("Upload Path for New Area? ", console::LightCyan, console::Magenta, path))
        return false;
    SetUploadPath(AreaBuffer, path);
    ShowLine(10, "Upload Path....... : " + TidyPath(UploadPath(AreaBuffer)));

    ShortString description;
    ClearPromptRow();
    console::AskText(
        1, PromptRow, 40, "Description for New Area? ",
        PromptColours(console::LightGreen, console::Black, console::LightGreen, console::Blue),
        description);
    // Cleared before the empty test, so the question leaves the row on both outcomes.
    ClearPromptRow();
    if (description.empty())
        return false;
    SetDescription(AreaBuffer, description);
    ShowLine(11, "Area Description.. : " + Description(AreaBuffer));

    int16_t level = AskPromptNumber(
        "Security Level for New Area? ",
        PromptColours(console::LightBlue, console::Black, console::LightBlue, console::Green), 3,
        999);
    // 0 gives up, so this dialogue cannot make an area with security level 0.
    if (level == 0)
        return false;
    SetSecurity(AreaBuffer, level);
    ShowLine(12, "Area Security..... : " + console::NumberText(Security(AreaBuffer)));
    return true;
}

}  // namespace tarv::editor
