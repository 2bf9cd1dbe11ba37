// Row 16 of the browse screen, where every command asks its questions, and
// the questions more than one command asks.
#pragma once

#include <cstdint>

#include "console/colour.h"
#include "console/prompt_style.h"
#include "editor/fields/field_table.h"
#include "platform/short_string.h"

namespace tarv::editor {

inline constexpr uint8_t PromptRow = 16;

// Blanks the prompt row, so that it is blank whenever the next question or
// command key is read.
void ClearPromptRow();

// The request defaults with a question's own prompt and field colours.
console::PromptStyle PromptColours(console::Colour promptFg, console::Colour promptBg,
                                   console::Colour fieldFg, console::Colour fieldBg);

// The request defaults with a field's question colours from the field table.
console::PromptStyle FieldPromptStyle(const FieldSpec& field);

// The digits of a level's answer field: up to 999.
inline constexpr uint8_t LevelDigits = 3;

enum class PathAnswer : uint8_t { Empty, Refused, Accepted };

// CheckPath for a path given at the prompt row; a refused one is reported
// with the pop-up "Invalid Path Specified!" over the row, which a key ends
// early (the key is used up).
bool CheckEnteredPath(const platform::ShortString& path);

// Asks for a path at column 1 (50 characters, upper case), the row blanked
// before and after. Empty: nothing but blanks and backslashes was given.
// Refused: the path check said no (its pop-up has been shown). Accepted:
// path is the tidied entry with one backslash at its end.
PathAnswer AskPath(const char* prompt, const console::PromptStyle& style,
                   platform::ShortString& path);

// Asks for a whole number of at most width digits from 0 to max at column
// 1, the row blanked before and after; 0 when none is given.
int16_t AskPromptNumber(const char* prompt, const console::PromptStyle& style, uint8_t width,
                        int16_t max);

}  // namespace tarv::editor
