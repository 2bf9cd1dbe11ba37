// The request defaults.
#include "console/prompt_style.h"

#include "console/screen.h"

namespace tarv::console {

PromptStyle DefaultPromptStyle() {
    PromptStyle style;
    if (monochrome)
        style.MessageFg = White;
    return style;
}

}  // namespace tarv::console
