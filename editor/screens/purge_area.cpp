#include "editor/screens/purge_area.h"

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/screens/area_number.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/rebuild_refusal.h"
#include "editor/screens/show_area.h"
#include "editor/screens/two_tone_beep.h"
#include "editor/store/area_file.h"
#include "editor/store/rebuild.h"
#include "editor/store/record_read.h"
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

}  // namespace

// A number past the last area names none: the screen then shows that number
// over the area that was there, and a yes rebuilds the file whole. The
// rebuild removes the area confirmed only where the table it holds still
// has it at its place.
void PurgeArea(Browse& browse) {
    AreaTable& table = browse.Table;
    if (RebuildRefusedAtKey(table))
        return;
    int16_t value = AskAreaNumber("Area to Delete? ", PromptColours(console::White, console::Red,
                                                                    console::Red, console::White));
    if (value == 0)
        return;
    browse.Index = static_cast<int16_t>(value - 1);
    bool seen = ReadBrowseArea(browse) == platform::FileOk;
    if (table.Fault)
        return;
    const AreaRecord confirmed = browse.AsRead;
    ShowArea(browse);
    if (!ConfirmDelete())
        return;

    RebuildRequest request;
    request.Command = RebuildCommand::Purge;
    request.Index = browse.Index;
    if (seen)
        request.Expected.push_back({browse.Index, confirmed});
    if (!RebuildOrSayWhy(table, request))
        return;
    browse.Index = 0;
    CountAreas(table, table.ReadMode);
}

}  // namespace tarv::editor
