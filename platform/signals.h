// Flags set by the signal handlers, taken by the main path, and how
// SIGTERM, SIGHUP and a lost terminal are held while the program must not
// end at once.
#pragma once

#include <cstdint>

#include "platform/end_cause.h"

namespace tarv::platform {

// True once after SIGINT arrived (treated as Ctrl-Break).
bool TakeBreakSignal();

// True once after the terminal changed size (SIGWINCH) or the program came
// back from a stop: the next frame repaints every cell.
bool TakeRepaintSignal();

// How SIGTERM, SIGHUP and a terminal that goes away are met.
enum class EndHold : uint8_t {
    Off,    // they end the program at once, the terminal left first
    Wake,   // they are noted, and every wait returns early so the caller can act
    Quiet,  // they are noted; waits run their course (the exit guard is running)
};

void HoldEnds(EndHold hold);

// The first cause noted while ends were held; None when nothing came. It
// stays noted when the hold is lifted.
EndCause HeldEnd();

// The signal behind a held Signalled end; 0 when none.
int HeldEndSignal();

}  // namespace tarv::platform
