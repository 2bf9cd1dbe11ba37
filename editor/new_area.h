// Adding and inserting areas: the new-area dialogue and the two commands.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Builds a new area in AreaBuffer from four answers, painting each on the
// browse screen as it is given; n is the new area's number. False when an
// answer is left empty (nothing has been written then). Every byte the
// answers do not set keeps what AreaBuffer held. total is the number of
// areas the table will hold with the new one.
bool NewAreaDialogue(int n, int total);

// "You Can Not Add More File Areas!" in a pop-up, with the two-tone beep.
void ShowAreaLimit();

// A: a new area after the last one.
void AddArea();

// I: a new area before a chosen one, rebuilding the file through its
// scratch copy.
void InsertArea();

}  // namespace tarv::editor
