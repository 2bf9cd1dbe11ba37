/*
 * Builds the new area in place in browse.Record: a copy of the given area is stripped of its own
 * fields, then each answer is stored and its row repainted before the next question. Nothing here
 * goes to the disk. Giving up returns false with the half-built record still in browse.Record, so
 * the caller must use that record only after true.
 */
#include "editor/screens/new_area_dialogue.h"

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/screens/browse_screen.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/show_area.h"

namespace tarv::editor {

namespace {

using platform::ShortString;

// Asks for the path of field until one is accepted; an empty answer gives
// up (false).
bool AskAcceptedPath(const FieldSpec& field, ShortString& path) {
    // Only a refused path asks again, and path is set only by an accepted one.
    for (;;) {
        PathAnswer answer = AskPath(field.Prompts.NewArea, FieldPromptStyle(field), path);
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
    // Neither this flag nor the access flag below is asked about, so a new area begins with 1 and
    // 0.
    SetPreviewArea(area, 1);
    SetAccessEqual(area, 0);
    ShowArea(browse);
    // Comes after ShowArea so that the new number stands: an insert before area 3 of 5 shows
    // "Record No. 3 of 6".
    ShowRecordLine(n, total);

    ShortString path;
    if (!AskAcceptedPath(*FieldOfSwitch('d'), path))
        return false;
    SetDownloadPath(area, path);
    ShowAreaRow(AreaRow::DownloadPath, area);

    if (!AskAcceptedPath(*FieldOfSwitch('u'), path))
        return false;
    SetUploadPath(area, path);
    ShowAreaRow(AreaRow::UploadPath, area);

    ShortString description;
    ClearPromptRow();
    const FieldSpec& text = *FieldOfSwitch('f');
    console::AskText(1, PromptRow, static_cast<uint8_t>(text.Width), text.Prompts.NewArea,
                     FieldPromptStyle(text), description);
    ClearPromptRow();
    if (description.empty())
        return false;
    SetDescription(area, description);
    ShowAreaRow(AreaRow::Description, area);

    const FieldSpec& security = *FieldOfSwitch('s');
    int16_t level = AskPromptNumber(security.Prompts.NewArea, FieldPromptStyle(security),
                                    LevelDigits, static_cast<int16_t>(NewAreaLevels.Highest));
    // A typed 0 and no answer look the same here, so both give up.
    if (level == 0)
        return false;
    SetSecurity(area, level);
    ShowAreaRow(AreaRow::Security, area);
    return true;
}

}  // namespace tarv::editor
