/*
 * Paints the last screen in a fixed order: the whole screen is cleared, the frame on rows 1 to 10
 * is drawn, then its text goes inside.
 */
#include "editor/screens/exit_screen.h"

#include "console/box.h"
#include "console/cursor.h"
#include "console/screen.h"
#include "console/screen_device.h"

namespace tarv::editor {

// The shell prompt comes back below the frame, from row 13.
void ShowExitScreen() {
    using namespace console;
    ClearArea(1, 1, 80, 25, White, Black);
    ClearScreenStartColours();
    DrawBox(1, 1, 80, 10, LightGreen, Blue, 176);
    PutCentered(3, Yellow, Blue, "Thank you for using TARV.EXE to manage your Korvante File Area!");
    PutCentered(5, LightRed, Blue, "tarv is free software under the MIT licence");
    PutCentered(6, LightCyan, Blue, "Documentation: man tarv");
    PutCentered(7, LightCyan, Blue, "Keys, settings and exit codes are listed there");
    PutCentered(8, LightCyan, Blue, "Report problems through the project's issue tracker");
    ClearArea(1, 11, 80, 25, White, Black);
    // The cursor is placed after all the painting, so that no output above decides where the shell
    // prompt appears.
    PlaceCursor(1, 13);
    RestoreCursor();
}

}  // namespace tarv::editor
