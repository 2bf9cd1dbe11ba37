// The browse screen: the current area on rows 7 to 14, the menu on 18 to 25.
#pragma once

namespace tarv::editor {

// Paints AreaBuffer, CurrentArea and AreaCount; hides the cursor. Rows 1 to
// 6 and 15 to 17 are left alone.
void ShowArea();

}  // namespace tarv::editor
