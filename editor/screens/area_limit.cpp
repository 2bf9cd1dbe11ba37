#include "editor/screens/area_limit.h"

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/screens/two_tone_beep.h"

namespace tarv::editor {

void ShowAreaLimit() {
    TwoToneBeep();
    console::OpenWindow(10, 15, 70, 17, console::White, console::Red, 2);
    console::PutCenteredBetween(10, 70, 16, console::White, console::Red,
                                "You Can Not Add More File Areas!");
    console::WaitKeyOrTime(3000);
    console::CloseWindow();
}

}  // namespace tarv::editor
