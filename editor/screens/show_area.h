// The browse screen: the current area on rows 7 to 14, the menu on 18 to 25.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Paints the browse state's record, its number and the table's count; hides
// the cursor. Rows 1 to
// 6 and 15 to 17 are left alone.
void ShowArea(const Browse& browse);

}  // namespace tarv::editor
