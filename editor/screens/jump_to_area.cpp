#include "editor/screens/jump_to_area.h"

#include "editor/screens/area_number.h"
#include "editor/screens/prompt_row.h"

namespace tarv::editor {

// A number past the last area reads nothing, and the browse loop then shows
// area 1.
void JumpToArea(Browse& browse) {
    int16_t value =
        AskAreaNumber("Find Area Number? ",
                      PromptColours(console::Blue, console::Black, console::Blue, console::Yellow));
    if (value == 0)
        return;
    browse.Index = static_cast<int16_t>(value - 1);
    ReadBrowseArea(browse);
}

}  // namespace tarv::editor
