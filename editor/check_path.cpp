#include "editor/check_path.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/window.h"
#include "editor/prompt_row.h"
#include "editor/two_tone_beep.h"
#include "platform/drives.h"

namespace tarv::editor {

namespace {

// The pop-up over the prompt row; a key ends it early and is used up.
void ShowInvalidPath() {
    using namespace console;
    ClearPromptRow();
    TwoToneBeep();
    OpenWindow(25, 15, 55, 17, LightGreen, LightRed, 2);
    PutCenteredBetween(25, 55, PromptRow, LightMagenta, Red, "Invalid Path Specified!");
    WaitKeyOrTime(3000);
    CloseWindow();
}

// Making the directory, else making it current; the directory that was
// current comes back before anything else happens, so the next access of
// the area file finds it. Without a way back nothing is made current.
bool ProbePath(const console::ShortString& path) {
    platform::SavedDirectory saved;
    bool canReturn = platform::SaveCurrentDirectory(saved);
    bool accepted = platform::MakeDirectory(path.view()) == 0 ||
                    (canReturn && platform::ChangeDirectory(path.view()) == 0);
    if (canReturn)
        platform::RestoreCurrentDirectory(saved);
    return accepted;
}

}  // namespace

bool CheckPath(const console::ShortString& path) {
    bool accepted = console::LastCharPos(':', path) == 2 && ProbePath(path);
    if (!accepted)
        ShowInvalidPath();
    return accepted;
}

}  // namespace tarv::editor
