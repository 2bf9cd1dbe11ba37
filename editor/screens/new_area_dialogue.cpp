#include "editor/screens/new_area_dialogue.h"

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/screens/browse_screen.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/show_area.h"

namespace tarv::editor {

namespace {

using platform::ShortString;

// Asks for a path until one is accepted; an empty answer gives up (false).
bool AskAcceptedPath(const char* prompt, console::Colour fg, console::Colour fieldBg,
                     ShortString& path) {
    for (;;) {
        PathAnswer answer = AskPath(prompt, PromptColours(fg, console::Black, fg, fieldBg), path);
        if (answer != PathAnswer::Refused)
            return answer == PathAnswer::Accepted;
    }
}

}  // namespace

bool NewAreaDialogue(Browse& browse, const AreaRecord& from, int n, int total) {
    AreaRecord& area = browse.Record;
    area = from;
    SetDownloadPath(area, "");
    SetUploadPath(area, "");
    SetDescription(area, "");
    SetSecurity(area, 0);
    SetPreviewArea(area, 1);
    SetAccessEqual(area, 0);
    ShowArea(browse);
    ShowRecordLine(n, total);

    ShortString path;
    if (!AskAcceptedPath("Download Path for New Area? ", console::Magenta, console::Cyan, path))
        return false;
    SetDownloadPath(area, path);
    ShowAreaRow(AreaRow::DownloadPath, area);

    if (!AskAcceptedPath("Upload Path for New Area? ", console::LightCyan, console::Magenta, path))
        return false;
    SetUploadPath(area, path);
    ShowAreaRow(AreaRow::UploadPath, area);

    ShortString description;
    ClearPromptRow();
    console::AskText(
        1, PromptRow, 40, "Description for New Area? ",
        PromptColours(console::LightGreen, console::Black, console::LightGreen, console::Blue),
        description);
    ClearPromptRow();
    if (description.empty())
        return false;
    SetDescription(area, description);
    ShowAreaRow(AreaRow::Description, area);

    int16_t level = AskPromptNumber(
        "Security Level for New Area? ",
        PromptColours(console::LightBlue, console::Black, console::LightBlue, console::Green), 3,
        999);
    if (level == 0)
        return false;
    SetSecurity(area, level);
    ShowAreaRow(AreaRow::Security, area);
    return true;
}

}  // namespace tarv::editor
