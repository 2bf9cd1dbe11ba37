// The commands that change one field of the area on the screen and write
// the whole record back at once.
#pragma once

namespace tarv::editor {

// Each acts on CurrentArea and AreaBuffer as the browse loop read them;
// after a read that did not fill AreaBuffer each does nothing at all.
void EditDownloadPath();
void EditUploadPath();
void EditDescription();
void EditSecurity();
void ToggleAccessEqual();
void TogglePreviewArea();

}  // namespace tarv::editor
