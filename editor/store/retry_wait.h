// The wait between two tries of a retry loop: blocked on what kept the try
// out, so that the holder's release starts the next try at once, in slices
// that keep the screen's clock and the keyboard going.
#pragma once

#include <cstdint>

namespace tarv::editor {

struct HolderWait {
    int64_t Start = 0;  // RetryClockMs at the first try
    int16_t Seconds = 10;
    // The longest pause where there is nothing to block on.
    int MostPauseMs = 750;
    // Time spent in the slices, should the clock not move.
    int64_t WaitedMs = 0;
    // Pauses in a row, which grow from a millisecond or two.
    int Pauses = 0;
};

// Waits until the holder lets go or the time is up: true to try again,
// false once the seconds have passed.
bool WaitForHolder(HolderWait& wait);

// After the loop: what was kept for the wait is let go.
void EndHolderWait();

}  // namespace tarv::editor
