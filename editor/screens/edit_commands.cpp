#include "editor/screens/edit_commands.h"

#include <cstdint>

#include "console/field_input.h"
#include "console/screen.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/rebuild_refusal.h"
#include "editor/store/area_record.h"
#include "editor/store/record_write.h"
#include "platform/short_string.h"

namespace tarv::editor {

namespace {

using platform::ShortString;

// The change goes to the disk only onto the record as it was read. False
// when the write met a fault: the command then does nothing more.
bool WriteTheChange(Browse& browse) {
    if (WriteCurrentArea(browse) == AreaChanged)
        ShowAreaChanged();
    return !browse.Table.Fault;
}

// Asks for a path; one that passes the check is stored and written.
void EditPath(Browse& browse, const char* prompt, const console::PromptStyle& style,
              void (*store)(AreaRecord&, const ShortString&)) {
    ShortString path;
    if (AskPath(prompt, style, path) != PathAnswer::Accepted)
        return;
    store(browse.Record, path);
    WriteTheChange(browse);
}

// 1 becomes 0, anything else 1.
uint8_t Toggled(uint8_t flag) {
    return flag == 1 ? 0 : 1;
}

}  // namespace

// A record the browse loop could not read whole is stale or partial on the
// screen, so no command asks anything about it or writes it back.
void EditDownloadPath(Browse& browse) {
    if (!browse.Filled)
        return;
    EditPath(browse, "New Download Path? ",
             PromptColours(console::Magenta, console::Black, console::Magenta, console::Cyan),
             SetDownloadPath);
}

void EditUploadPath(Browse& browse) {
    if (!browse.Filled)
        return;
    EditPath(
        browse, "New Upload Path? ",
        PromptColours(console::LightCyan, console::Black, console::LightCyan, console::Magenta),
        SetUploadPath);
}

// A text of blanks only is a description too.
void EditDescription(Browse& browse) {
    if (!browse.Filled)
        return;
    const console::PromptStyle style =
        PromptColours(console::LightGreen, console::Black, console::LightGreen, console::Blue);
    ShortString entry;
    ClearPromptRow();
    console::AskText(1, PromptRow, 40, "New Area Description? ", style, entry);
    if (!entry.empty()) {
        SetDescription(browse.Record, entry);
        if (!WriteTheChange(browse))
            return;
    }
    ClearPromptRow();
}

// 0 (an empty field, Esc or a typed 0) keeps the level.
void EditSecurity(Browse& browse) {
    if (!browse.Filled)
        return;
    const console::PromptStyle style =
        PromptColours(console::LightBlue, console::Black, console::LightBlue, console::Green);
    int16_t value = 0;
    ClearPromptRow();
    console::AskNumber(1, PromptRow, 3, "New Security Level for Area? ", style, value, 0, 999);
    if (value != 0) {
        SetSecurity(browse.Record, value);
        if (!WriteTheChange(browse))
            return;
    }
    ClearPromptRow();
}

void ToggleFlag(Browse& browse, const FieldSpec& flag) {
    if (!browse.Filled)
        return;
    browse.Record.Bytes[flag.Offset] = Toggled(FlagOf(flag, browse.Record));
    WriteTheChange(browse);
}

}  // namespace tarv::editor
