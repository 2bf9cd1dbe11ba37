// Text and yes/no requests.
#include "console/ask_text.h"

#include "console/layout_prompt.h"
#include "console/screen.h"
#include "platform/text.h"

namespace tarv::console {

namespace {

// Lays out the prompt and edits value as the given kind.
FieldOutcome AskKind(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                     const PromptStyle& style, FieldKind kind, ShortString& value) {
    ShortString shown = prompt;
    shown.Cut(GridColumns);
    LayoutPrompt(col, row, style, shown, width);
    return EditField(col, row, width, style, kind, value);
}

}  // namespace

// Free text.
FieldOutcome AskText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                     const PromptStyle& style, ShortString& value) {
    return AskKind(col, row, width, prompt, style, FieldKind::Text, value);
}

// Upper-cases value before the field opens, so even Esc returns it so.
FieldOutcome AskUpperText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                          const PromptStyle& style, ShortString& value) {
    value = platform::ToUpper(value);
    return AskKind(col, row, width, prompt, style, FieldKind::UpperText, value);
}

// An empty field, accepted after Del or Alt+D, answers no.
FieldOutcome AskYesNo(uint8_t col, uint8_t row, const ShortString& prompt, const PromptStyle& style,
                      bool& answer) {
    ShortString text = answer ? "Y" : "N";
    FieldOutcome outcome = AskKind(col, row, 1, prompt, style, FieldKind::YesNo, text);
    answer = text.view() == "Y";
    return outcome;
}

}  // namespace tarv::console
