#include "editor/screens/area_number.h"

#include "editor/screens/prompt_row.h"

namespace tarv::editor {

int16_t AskAreaNumber(const char* prompt, const console::PromptStyle& style) {
    return AskPromptNumber(prompt, style, 2, 999);
}

}  // namespace tarv::editor
