// The commands that change one field of the area on the screen and write
// the whole record back at once.
#pragma once

#include "editor/screens/browse_state.h"

namespace tarv::editor {

// Each acts on the area as the browse loop read it; after a read that did
// not fill the record each does nothing at all.
void EditDownloadPath(Browse& browse);
void EditUploadPath(Browse& browse);
void EditDescription(Browse& browse);
void EditSecurity(Browse& browse);
void ToggleAccessEqual(Browse& browse);
void TogglePreviewArea(Browse& browse);

}  // namespace tarv::editor
