// The question for an area number that P and R both ask.
#pragma once

#include <cstdint>

#include "console/prompt_style.h"

namespace tarv::editor {

// An area number of at most two digits, 0 when none is given.
int16_t AskAreaNumber(const char* prompt, const console::PromptStyle& style);

}  // namespace tarv::editor
