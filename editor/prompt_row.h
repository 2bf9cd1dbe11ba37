// Row 16 of the browse screen, where every command asks its questions, and
// the questions more than one command asks.
#pragma once

#include <cstdint>

#include "console/short_string.h"

namespace tarv::editor {

inline constexpr uint8_t PromptRow = 16;

// Blanks the prompt row, so that it is blank whenever the next question or
// command key is read.
void ClearPromptRow();

// The colours of the next question: prompt and field.
void SetPromptColours(uint8_t promptFg, uint8_t promptBg, uint8_t fieldFg, uint8_t fieldBg);

enum class PathAnswer : uint8_t { Empty, Refused, Accepted };

// Asks for a path at column 1 (50 characters, upper case), the row blanked
// before and after. Empty: nothing but blanks and backslashes was given.
// Refused: the path check said no (its pop-up has been shown). Accepted:
// path is the tidied entry with one backslash at its end.
PathAnswer AskPath(const char* prompt, console::ShortString& path);

// Asks for a whole number of at most width digits from 0 to max at column
// 1, the row blanked before and after; 0 when none is given.
int16_t AskPromptNumber(const char* prompt, uint8_t width, int16_t max);

}  // namespace tarv::editor
