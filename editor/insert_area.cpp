#include "editor/insert_area.h"

#include "editor/area_file.h"
#include "editor/area_limit.h"
#include "editor/new_area_dialogue.h"
#include "editor/prompt_row.h"
#include "editor/rebuild.h"
#include "editor/rebuild_refusal.h"
#include "editor/record_read.h"
#include "editor/show_area.h"

namespace tarv::editor {

// The rebuild copies every whole record of the backup it has just made. The
// new area takes the unused bytes of the area before it, as the copy just
// read it (of the area on the screen when it goes first).
void InsertArea(Browse& browse) {
    AreaTable& table = browse.Table;
    if (RefuseForUnmatchedRebuild())
        return;
    if (CountAllAreas() > MostRecords) {
        ShowTooManyAreas();
        return;
    }
    if (table.Count >= MaxAreas) {
        ShowAreaLimit();
        return;
    }
    int16_t value = AskPromptNumber(
        "Insert Before Which Area? ",
        PromptColours(console::LightMagenta, console::Black, console::LightRed, console::Green), 2,
        static_cast<int16_t>(table.Count));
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
    browse.Index = 0;
    const int16_t at = static_cast<int16_t>(value - 1);
    AreaRecord& work = browse.Record;
    int16_t out = 0;
    for (int16_t i = 0; i < records; ++i) {
        if (i != at) {
            CopyScratchRecord(i, out++, work);
            continue;
        }
        const AreaRecord from = work;
        if (!NewAreaDialogue(browse, from, value, static_cast<int>(records) + 1)) {
            RestoreFromScratch(table, work);
            return;
        }
        WriteRebuiltRecord(out++, work);
        CopyScratchRecord(i, out++, work);
    }
    EndRebuild(out, work);
    CloseScratchFile();
    CloseAreaFile();
    CountAreas(table, table.ReadMode);
    browse.Index = at;
    ReadBrowseArea(browse);
    ShowArea(browse);
}

}  // namespace tarv::editor
