/*
 * Plays the editor's alarm as a higher tone, then a lower.
 */
#include "editor/screens/two_tone_beep.h"

#include "console/console_output.h"

namespace tarv::editor {

void TwoToneBeep() {
    console::PlayTone(800, 150);
    console::PlayTone(600, 100);
}

}  // namespace tarv::editor
