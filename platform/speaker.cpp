// The speaker: a terminal bell for each tone, then the tone's duration.
#include "platform/speaker.h"

#include "platform/clock.h"
#include "platform/terminal.h"

namespace tarv::platform {

// One bell, then the tone's length waited out.
void Tone(int /*hertz*/, int ms) {
    Bell();
    SleepMs(ms);
}

}  // namespace tarv::platform
