// The closing screen, left standing after the program ends.
#pragma once

namespace tarv::editor {

// Paints the thank-you frame and puts the normal cursor at column 1, row 13.
void ShowExitScreen();

}  // namespace tarv::editor
