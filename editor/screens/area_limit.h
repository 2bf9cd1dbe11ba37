// The pop-up of a table that takes no more areas.
#pragma once

namespace tarv::editor {

// "You Can Not Add More File Areas!" in a pop-up, with the two-tone beep.
void ShowAreaLimit();

}  // namespace tarv::editor
