// P and R: removing an area after confirmation, and showing one by number.
#pragma once

namespace tarv::editor {

// P: asks which area, shows it, asks for confirmation after two two-tone
// beeps, and rebuilds the file through its scratch copy without it.
void PurgeArea();

// R: makes the area of the typed number the current one.
void JumpToArea();

}  // namespace tarv::editor
