// A and I: a new area at the end, or before a chosen one.
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/area_file.h"
#include "editor/new_area.h"
#include "editor/prompt_row.h"
#include "editor/rebuild.h"
#include "editor/record_write.h"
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
// the screen, whose unused bytes the new one takes. The new area goes after
// whatever the file holds at the moment of the write, so an area another
// program appended meanwhile is kept.
void AddArea() {
    if (AreaCount >= MaxAreas) {
        ShowAreaLimit();
        return;
    }
    CountAreas(ReadDenyNone);
    CurrentArea = static_cast<int16_t>(AreaCount);
    ReadArea(CurrentArea);
    if (!NewAreaDialogue(AreaCount + 1, AreaCount + 1))
        return;
    int16_t written = CurrentArea;
    AppendArea(written);
    CountAreas(ReadDenyNone);
    CurrentArea = written;
    ReadArea(CurrentArea);
    ShowArea();
}

// The rebuild copies every whole record of the backup it has just made. The
// new area takes the unused bytes of the area before it, as the copy just
// read it (of the area on the screen when it goes first).
void InsertArea() {
    if (CountAllAreas() > MostRecords) {
        ShowTooManyAreas();
        return;
    }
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

    int64_t records = BeginRebuild(RebuildCommand::Insert);
    if (records < 0)
        return;
    if (!RebuildFits(records, 1)) {
        AbandonRebuild();
        ShowTooManyAreas();
        return;
    }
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
        if (!NewAreaDialogue(value, static_cast<int>(records) + 1)) {
            RestoreFromScratch();
            return;
        }
        WriteRebuiltRecord(out++);
        CopyScratchRecord(i, out++);
    }
    EndRebuild(out);
    CloseScratchFile();
    CloseAreaFile();
    CountAreas(ReadDenyNone);
    CurrentArea = at;
    ReadArea(CurrentArea);
    ShowArea();
}

}  // namespace tarv::editor
