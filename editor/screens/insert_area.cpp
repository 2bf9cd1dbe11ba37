#include "editor/screens/insert_area.h"

#include "editor/screens/area_limit.h"
#include "editor/screens/new_area_dialogue.h"
#include "editor/screens/notice.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/rebuild_refusal.h"
#include "editor/screens/show_area.h"
#include "editor/store/area_file.h"
#include "editor/store/rebuild.h"
#include "editor/store/record_read.h"
#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

// The area the new one is made from, read as the questions begin: the one
// before the insertion point, or the one on the screen when it goes first.
// The areas read are kept for the rebuild to find again at their places.
AreaRecord ReadTemplate(Browse& browse, int16_t at, RebuildRequest& request) {
    AreaTable& table = browse.Table;
    AreaRecord from = browse.Record;
    for (int16_t index : {static_cast<int16_t>(at - 1), at}) {
        if (index < 0 || index >= table.Count)
            continue;
        AreaRead read = ReadArea(table, index);
        if (table.Fault)
            return from;
        if (index < at)
            TakeReadBytes(from, read);
        if (read.Result == platform::FileOk)
            request.Expected.push_back({index, read.Record});
    }
    CloseAreaFile(table);
    return from;
}

}  // namespace

// Every question is asked before anything is copied or changed, with the
// table closed: while the sysop answers, the others see the whole table and
// change it as they like. The rebuild then finds the areas read at their
// places or does nothing.
void InsertArea(Browse& browse) {
    AreaTable& table = browse.Table;
    if (RebuildRefusedAtKey(table))
        return;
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

    // A rebuild left unfinished that cannot be mended refuses the insert
    // before its questions, not after them.
    MendOutcome found;
    if (ExamineRebuildMarker(&found) == MarkerState::DeadNotMatching) {
        ShowNotice(found.First, found.Second);
        return;
    }
    const int16_t at = static_cast<int16_t>(value - 1);
    RebuildRequest request;
    request.Command = RebuildCommand::Insert;
    request.Index = at;
    CountAreas(table, table.ReadMode);
    if (table.Fault)
        return;
    const AreaRecord from = ReadTemplate(browse, at, request);
    if (table.Fault)
        return;
    browse.Index = 0;
    // An empty table asks nothing and is rebuilt as it is.
    request.HasNewArea = at < table.Count;
    if (request.HasNewArea) {
        if (!NewAreaDialogue(browse, from, value, table.Count + 1)) {
            CountAreas(table, table.ReadMode);
            if (!table.Fault)
                CloseAreaFile(table);
            return;
        }
        request.NewArea = browse.Record;
    }
    if (!RebuildOrSayWhy(table, request)) {
        if (table.Fault)
            return;
        CountAreas(table, table.ReadMode);
        if (!table.Fault)
            CloseAreaFile(table);
        return;
    }
    CountAreas(table, table.ReadMode);
    if (table.Fault)
        return;
    browse.Index = at;
    ReadBrowseArea(browse);
    if (table.Fault)
        return;
    ShowArea(browse);
}

}  // namespace tarv::editor
