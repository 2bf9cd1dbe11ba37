#include "editor/purge_area.h"

#include <cstring>

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/area_file.h"
#include "editor/area_number.h"
#include "editor/prompt_row.h"
#include "editor/rebuild.h"
#include "editor/rebuild_refusal.h"
#include "editor/record_read.h"
#include "editor/record_write.h"
#include "editor/show_area.h"
#include "editor/two_tone_beep.h"
#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

// The frame of the confirmation: the double-line cross.
constexpr uint8_t ConfirmBox = 206;

// The confirmation's look: its frame in light cyan on light red.
console::PromptStyle ConfirmStyle() {
    console::PromptStyle style =
        PromptColours(console::Yellow, console::Red, console::Yellow, console::LightRed);
    style.BoxFg = console::LightCyan;
    style.BoxBg = console::LightRed;
    style.Box = ConfirmBox;
    return style;
}

// The question under its frame, which is blanked again afterwards.
bool ConfirmDelete() {
    bool answer = false;
    ClearPromptRow();
    TwoToneBeep();
    TwoToneBeep();
    console::AskYesNo(30, PromptRow, "DELETE THIS AREA? ", ConfirmStyle(), answer);
    console::ClearArea(1, 15, 80, 17, console::White, console::Black);
    return answer;
}

// Whether record index of the backup is still the area confirmed; work
// takes the bytes read.
bool StillInBackup(int16_t index, int64_t records, const AreaRecord& confirmed, AreaRecord& work) {
    if (index >= records)
        return false;
    AreaRead read = ReadScratchArea(index);
    TakeReadBytes(work, read);
    return read.Result == platform::FileOk &&
           std::memcmp(work.Bytes, confirmed.Bytes, RecordSize) == 0;
}

}  // namespace

// A number past the last area names none: the screen then shows that number
// over the area that was there, and a yes rebuilds the file whole. The
// rebuild copies every whole record of the backup it has just made, once
// the backup shows the area confirmed still at its place.
void PurgeArea(Browse& browse) {
    AreaTable& table = browse.Table;
    if (RefuseForUnmatchedRebuild())
        return;
    if (CountAllAreas() > MostRecords) {
        ShowTooManyAreas();
        return;
    }
    int16_t value = AskAreaNumber("Area to Delete? ", PromptColours(console::White, console::Red,
                                                                    console::Red, console::White));
    if (value == 0)
        return;
    browse.Index = static_cast<int16_t>(value - 1);
    bool seen = ReadBrowseArea(browse) == platform::FileOk;
    const AreaRecord confirmed = browse.AsRead;
    ShowArea(browse);
    if (!ConfirmDelete())
        return;

    int64_t records = BeginRebuild(RebuildCommand::Purge);
    if (records < 0)
        return;
    if (!RebuildFits(records, 0)) {
        AbandonRebuild();
        ShowTooManyAreas();
        return;
    }
    const int16_t removed = static_cast<int16_t>(value - 1);
    AreaRecord& work = browse.Record;
    if (seen && !StillInBackup(removed, records, confirmed, work)) {
        AbandonRebuild();
        ShowAreaChanged();
        return;
    }
    OpenScratchFile(ReadDenyWrite);
    OpenAreaFile(ReadWriteCompat);
    EmptyAreaFile();
    OpenAreaFile(WriteDenyAll);
    browse.Index = 0;
    int16_t out = 0;
    for (int16_t i = 0; i < records; ++i) {
        if (i != removed)
            CopyScratchRecord(i, out++, work);
    }
    EndRebuild(out, work);
    CloseScratchFile();
    CloseAreaFile();
    CountAreas(table, table.ReadMode);
}

}  // namespace tarv::editor
