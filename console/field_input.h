// Prompted field input: text, upper-case text, whole numbers within limits
// and yes/no answers, each edited in a one-line field.
#pragma once

#include <cstdint>

#include "console/short_string.h"

namespace tarv::console {

// The settings every request reads afresh; callers assign them just before
// a request and nothing puts them back.
struct FieldSettingsRecord {
    uint8_t PadChar = 250;
    uint8_t FieldFg = 0;
    uint8_t FieldBg = 7;
    uint8_t PromptFg = 15;
    uint8_t PromptBg = 0;
    uint8_t BoxFg = 15;
    uint8_t BoxBg = 0;
    uint8_t MessageFg = 12;
    uint8_t MessageBg = 0;
};

extern FieldSettingsRecord FieldSettings;

// Each setting by its own name.
inline uint8_t& PadChar = FieldSettings.PadChar;
inline uint8_t& FieldFg = FieldSettings.FieldFg;
inline uint8_t& FieldBg = FieldSettings.FieldBg;
inline uint8_t& PromptFg = FieldSettings.PromptFg;
inline uint8_t& PromptBg = FieldSettings.PromptBg;
inline uint8_t& BoxFg = FieldSettings.BoxFg;
inline uint8_t& BoxBg = FieldSettings.BoxBg;
inline uint8_t& MessageFg = FieldSettings.MessageFg;
inline uint8_t& MessageBg = FieldSettings.MessageBg;

// The key that ended the latest field edit.
extern uint8_t LastKey;

// What a field accepts.
enum class FieldKind : uint8_t { Text, UpperText, YesNo, Integer };

// Gives every setting its default; the message colours follow Monochrome.
void ResetFieldSettings();

// Edits value in a field width characters wide; Esc leaves it unchanged.
void AskText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
             ShortString& value);

// As AskText, with value and every typed a-z upper-cased.
void AskUpperText(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
                  ShortString& value);

// Edits a whole number in min..max (max 0: 32767; min not below max:
// -32768). value is brought into range before the field opens.
void AskNumber(uint8_t col, uint8_t row, uint8_t width, const ShortString& prompt, uint8_t box,
               int16_t& value, int16_t min, int16_t max);

// A one-character Y/N field; answer is true exactly when it ends holding Y.
void AskYesNo(uint8_t col, uint8_t row, const ShortString& prompt, uint8_t box, bool& answer);

// Draws frame and prompt; leaves col and row at the field's first cell.
void LayoutPrompt(uint8_t& col, uint8_t& row, uint8_t box, const ShortString& prompt,
                  uint8_t width);

// The field editor: one run over text until Enter, Esc or a yes/no answer.
void EditField(uint8_t col, uint8_t row, uint8_t width, uint8_t fg, uint8_t bg, FieldKind kind,
               ShortString& text);

// The error beep: 500 Hz for 50 ms.
void FieldBeep();

}  // namespace tarv::console
