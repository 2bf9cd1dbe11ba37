// Text and yes/no requests.
#include "console/field_input.h"
#include "console/screen.h"
#include "console/text.h"

namespace tarv::console {

namespace {

// Lays out the prompt and edits value as the given kind.
void AskKind(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
             FieldKind kind, ShortString& value) {
    ShortString shown = prompt;
    shown.Cut(GridColumns);
    LayoutPrompt(col, row, box, shown, width);
    EditField(col, row, width, FieldFg, FieldBg, kind, value);
}

}  // namespace

// Free text.
void AskText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
             ShortString& value) {
    AskKind(col, row, width, prompt, box, FieldKind::Text, value);
}

// Upper-cases value before the field opens, so even Esc returns it so.
void AskUpperText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
                  ShortString& value) {
    value = ToUpper(value);
    AskKind(col, row, width, prompt, box, FieldKind::UpperText, value);
}

// An empty field, accepted after Del or Alt+D, answers no.
void AskYesNo(uint8_t col, uint8_t row, const ShortString& prompt, uint8_t box, bool& answer) {
    ShortString text = answer ? "Y" : "N";
    AskKind(col, row, 1, prompt, box, FieldKind::YesNo, text);
    answer = text.view() == "Y";
}

}  // namespace tarv::console
