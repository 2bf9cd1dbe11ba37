// The browse loop: one area at a time, a command key per pass.
#pragma once

namespace tarv::editor {

// Shows the current area and runs command keys until Q or Esc.
void BrowseAreas();

}  // namespace tarv::editor
