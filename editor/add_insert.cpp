// A and I: a new area at the end, or before a chosen one.
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/area_file.h"
#include "editor/new_area.h"
#include "editor/prompt_row.h"
#include "editor/rebuild.h"
#include "editor/show_area.h"
#include "editor/two_tone_beep.h"

namespace tarv::editor {

void ShowAreaLimit() {
    TwoToneBeep();
    console::OpenWindow(10, 15, 70, 17, console::White, console::Red, 2);
    console::PutCenteredBetween(10, 70, 16, console::White, console::Red,
                                "You Can Not Add More File Areas!");
    console::WaitKeyOrTime(3000);
    console::CloseWindow();
}

// The reading past the last record leaves AreaBuffer holding the area on
// the screen, whose unused bytes the new one takes. The file is counted
// again just before the append, so an area another program appended
// meanwhile is not written over.
void AddArea() {
    if (AreaCount >= MaxAreas) {
        ShowAreaLimit();
        return;
    }
    CurrentArea = static_cast<int16_t>(AreaCount);
    ReadArea(CurrentArea);
    if (!NewAreaDialogue(AreaCount + 1))
        return;
    CountAreas(ReadDenyNone);
    CurrentArea = static_cast<int16_t>(AreaCount);
    WriteArea(CurrentArea);
    CountAreas(ReadDenyNone);
    ReadArea(CurrentArea);
    ShowArea();
}

// The rebuild copies every whole record of the scratch copy it has just
// made. The new area takes the unused bytes of the area before it, as the
// copy just read it (of the area on the screen when it goes first).
void InsertArea() {
    if (AreaCount >= MaxAreas) {
        ShowAreaLimit();
        return;
    }
    int16_t value = AskPromptNumber(
        "Insert Before Which Area? ",
        PromptColours(console::LightMagenta, console::Black, console::LightRed, console::Green), 2,
        static_cast<int16_t>(AreaCount));
    if (value == 0)
        return;

    int64_t records = MakeScratchCopy();
    if (!RebuildFits(records, 1))
        return;
    OpenAreaFile(WriteDenyAll);
    EmptyAreaFile();
    CurrentArea = 0;
    const int16_t at = static_cast<int16_t>(value - 1);
    int16_t out = 0;
    for (int16_t i = 0; i < records; ++i) {
        if (i != at) {
            CopyScratchRecord(i, out++);
            continue;
        }
        if (!NewAreaDialogue(value)) {
            RestoreFromScratch();
            return;
        }
        WriteRebuiltRecord(out++);
        CopyScratchRecord(i, out++);
    }
    EndRebuild();
    CloseScratchFile();
    CloseAreaFile();
    CountAreas(ReadDenyNone);
    CurrentArea = at;
    ReadArea(CurrentArea);
    ShowArea();
}

}  // namespace tarv::editor
