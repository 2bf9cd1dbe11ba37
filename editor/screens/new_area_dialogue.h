// The four questions that make a new area.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Builds a new area in browse.Record from four answers on top of template,
// painting each on the browse screen as it is given; n is the new area's
// number and total the number of areas the table will hold with it. False
// when an answer is left empty (nothing has been written then). Every byte
// the answers do not set is the template's.
bool NewAreaDialogue(Browse& browse, const AreaRecord& from, int n, int total);

}  // namespace tarv::editor
