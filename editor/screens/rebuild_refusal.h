// The pop-ups of a change the store refused: insert and purge refused at
// their key while an unfinished rebuild's backup does not match it (the
// sysop must look first), the area changed by another program, a table too
// large to renumber, and why a rebuild did nothing.
#pragma once

#include "editor/store/rebuild.h"

namespace tarv::editor {

// What insert and purge check at their key, before any question: a rebuild
// that died and left a backup that does not match its marker, and a table
// too large to renumber. True (the pop-up shown) to go no further, and
// true with table.Fault set when the count met a fault.
bool RebuildRefusedAtKey(AreaTable& table);

// "Area changed by another program - nothing written": the browse loop then
// shows the area as it is now.
void ShowAreaChanged();
// The pop-up of a table too large to rebuild.
void ShowTooManyAreas();
// The pop-up of a rebuild that changed nothing; none for one that did.
void ShowRebuildRefusal(const RebuildOutcome& outcome);

// The rebuild of insert and purge alike: the table rebuilt as request
// says, or the pop-up of why nothing changed. True when it was rebuilt;
// false also for a fault, handed up in table.Fault with nothing shown.
bool RebuildOrSayWhy(AreaTable& table, const RebuildRequest& request);

}  // namespace tarv::editor
