// Whole-number requests with their two error messages.
#include "console/number_input.h"

#include "console/key_codes.h"
#include "console/layout_prompt.h"
#include "console/screen.h"
#include "console/show_message.h"
#include "console/window.h"
#include "platform/text.h"

namespace tarv::console {

namespace {

// Far beyond any 16-bit value; longer digit runs stay here.
constexpr int32_t NumberCeiling = 1000000;

// An optional sign, then one or more digits; false for anything else.
bool ParseNumber(const ShortString& text, int32_t& number) {
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    int32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > NumberCeiling)
            magnitude = NumberCeiling;
    }
    number = negative ? -magnitude : magnitude;
    return true;
}

// Beeps, shows the message across the message row and waits for a key;
// Esc there puts the value back into the field.
void Complain(const ShortString& message, const PromptStyle& style, uint8_t messageRow,
              int16_t value, ShortString& text) {
    FieldBeep();
    uint8_t key = 0;
    ShowMessage(1, messageRow, style.MessageFg, style.MessageBg,
                platform::CenterInField(message, GridColumns, ' '), key);
    if (key == KeyEsc)
        text = platform::NumberText(value);
}

}  // namespace

// Repeats the field until a number within the limits, Esc or an empty field.
FieldOutcome AskNumber(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt,
                       const PromptStyle& style, int16_t& value, int16_t min, int16_t max) {
    if (max == 0)
        max = 32767;
    if (min >= max)
        min = -32768;
    if (value < min || value > max)
        value = min;

    ShortString text = value == 0 ? ShortString() : platform::NumberText(value);
    ShortString shown = prompt;
    shown.Cut(GridColumns);
    LayoutPrompt(col, row, style, shown, width);
    const auto messageRow = static_cast<uint8_t>(row < screenRows ? row + 1 : row - 1);

    for (;;) {
        const FieldOutcome edit = EditField(col, row, width, style, FieldKind::Integer, text);
        if (edit.Key == KeyEsc || text.empty())
            return FieldOutcome{edit.Key, false};
        int32_t number = 0;
        if (!ParseNumber(text, number)) {
            Complain("Invalid number - press any key to resume", style, messageRow, value, text);
        } else if (number < min || number > max) {
            Complain("Error value must be in the range " + platform::NumberText(min) + " to " +
                         platform::NumberText(max) + " - press any key to resume",
                     style, messageRow, value, text);
        } else {
            value = static_cast<int16_t>(number);
            return FieldOutcome{edit.Key, true};
        }
    }
}

}  // namespace tarv::console
