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

// 1 becomes 0, anything else 1.
uint8_t Toggled(uint8_t flag) {
    return flag == 1 ? 0 : 1;
}

}  // namespace

// A record the browse loop could not read whole is stale or partial on the
// screen, so no command asks anything about it or writes it back. A path
// that passes the check is stored; an empty answer or a refused path keeps
// the old. An empty description keeps it, one of blanks only is a
// description too; a level of 0 (an empty field, Esc or a typed 0) keeps the
// level.
void EditField(Browse& browse, const FieldSpec& field) {
    if (!browse.Filled)
        return;
    const console::PromptStyle style = FieldPromptStyle(field);
    const char* prompt = field.Prompts.Edit;
    ShortString text;
    if (field.Kind == FieldKind::Path) {
        if (AskPath(prompt, style, text) != PathAnswer::Accepted)
            return;
        SetTextAt(browse.Record, field.Offset, field.Width, text);
        WriteTheChange(browse);
        return;
    }
    ClearPromptRow();
    if (field.Kind == FieldKind::Text) {
        console::AskText(1, PromptRow, static_cast<uint8_t>(field.Width), prompt, style, text);
        if (!text.empty()) {
            SetTextAt(browse.Record, field.Offset, field.Width, text);
            if (!WriteTheChange(browse))
                return;
        }
    } else if (field.Kind == FieldKind::Level) {
        int16_t value = 0;
        console::AskNumber(1, PromptRow, LevelDigits, prompt, style, value, 0,
                           static_cast<int16_t>(ChangedAreaLevels.Highest));
        if (value != 0) {
            SetSecurity(browse.Record, value);
            if (!WriteTheChange(browse))
                return;
        }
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
