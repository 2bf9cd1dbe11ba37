/*
 * Paints an area's rows from the field table, which gives each field its row, label and kind.
 * ShowAreaRows walks the table and hands each row to ShowAreaRow, which finds the field again by
 * its row number, so one row can also be repainted alone. Nothing is remembered between calls:
 * whoever changes a record must repaint it.
 */
#include "editor/screens/browse_screen.h"

#include "console/screen.h"
#include "editor/fields/field_table.h"
#include "editor/fields/tidy_path.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

using platform::ShortString;

// A row's label and the field's value as the screen shows it: a path
// without its closing backslash, a flag in words (only 1 is set).
ShortString RowText(const FieldSpec& field, const AreaRecord& area) {
    const ShortString label = field.Label;
    switch (field.Kind) {
        case FieldKind::Level:
            return label + platform::NumberText(LevelOf(field, area));
        case FieldKind::Flag:
            return label + (FlagOf(field, area) == 1 ? field.SetLabel : field.ClearLabel);
        case FieldKind::Path:
            return label + TidyPath(TextOf(field, area));
        // Text leaves the switch for the plain return below it.
        case FieldKind::Text:
            break;
    }
    return label + TextOf(field, area);
}

}  // namespace

void ShowRecordLine(int number, int total) {
    using namespace console;
    ShortString line =
        "Record No. " + platform::NumberText(number) + " of " + platform::NumberText(total);
    // Blanked first, or a shorter line would keep the tail of a longer one, as "9 of 12" over "10
    // of 12" would.
    ClearRow(7, Yellow, Black);
    PutText(1, 7, LightGreen, Black, line);
}

void ShowAreaRow(AreaRow row, const AreaRecord& record) {
    // The enum's value is the screen row itself.
    const uint8_t at = static_cast<uint8_t>(row);
    console::ClearRow(at, console::White, console::Black);
    if (const FieldSpec* field = FieldOnRow(at))
        console::PutText(1, at, console::White, console::Black, RowText(*field, record));
}

void ShowAreaRows(const AreaRecord& record) {
    console::ClearRow(8, console::White, console::Black);
    for (const FieldSpec& field : Fields())
        ShowAreaRow(static_cast<AreaRow>(field.Row), record);
}

}  // namespace tarv::editor
