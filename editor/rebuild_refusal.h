// Insert and purge refused at their key while an unfinished rebuild's
// backup does not match it: the sysop must look first.
#pragma once

namespace tarv::editor {

// True (the message shown) when a rebuild that died left a backup that does
// not match its marker; nothing is asked then.
bool RefuseForUnmatchedRebuild();

}  // namespace tarv::editor
