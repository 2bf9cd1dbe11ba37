// The field settings, the last field key and the error beep.
#include "console/console_output.h"
#include "console/field_input.h"
#include "console/screen.h"

namespace tarv::console {

FieldSettingsRecord FieldSettings;
uint8_t LastKey = 0;

// The defaults; only the message colour differs on a monochrome screen.
void ResetFieldSettings() {
    FieldSettings = FieldSettingsRecord{};
    if (Monochrome)
        FieldSettings.MessageFg = White;
}

// A short low tone.
void FieldBeep() {
    PlayTone(500, 50);
}

}  // namespace tarv::console
