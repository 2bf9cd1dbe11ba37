#include "editor/store/retry_wait.h"

#include <unistd.h>

#include <cstdint>

#include "editor/store/retry_clock.h"
#include "editor/store/store_host.h"
#include "platform/release_wait.h"
#include "platform/result_codes.h"

namespace tarv::editor {

namespace {

// The longest one blocked slice lasts: the clock on the screen and the
// keys typed meanwhile are seen to between slices.
constexpr int SliceMs = 100;

// Where nothing can be blocked on, pauses start at a millisecond or two and
// double up to this, each drawn at random from its upper half, so that
// waiters who met the same holder do not come back in step.
constexpr int LongestPauseMs = 64;

uint32_t NextRandom() {
    static uint32_t state = static_cast<uint32_t>(::getpid()) * 2654435761u + 1;
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

int PauseMs(HolderWait& wait) {
    int cap = 2 << (wait.Pauses < 6 ? wait.Pauses : 6);
    if (cap > LongestPauseMs)
        cap = LongestPauseMs;
    if (cap > wait.MostPauseMs)
        cap = wait.MostPauseMs > 0 ? wait.MostPauseMs : 1;
    ++wait.Pauses;
    const int half = cap / 2;
    return half + static_cast<int>(NextRandom() % static_cast<uint32_t>(cap - half + 1));
}

int64_t LeftMs(const HolderWait& wait) {
    const int64_t limit = static_cast<int64_t>(wait.Seconds) * 1000;
    const int64_t byClock = limit - (RetryClockMs() - wait.Start);
    const int64_t bySlices = limit - wait.WaitedMs;
    return byClock < bySlices ? byClock : bySlices;
}

}  // namespace

bool WaitForHolder(HolderWait& wait) {
    for (;;) {
        const int64_t left = LeftMs(wait);
        if (left <= 0)
            return false;
        const int slice = static_cast<int>(left < SliceMs ? left : SliceMs);
        const int result = platform::WaitForRelease(slice);
        if (result == platform::FileOk) {
            wait.Pauses = 0;
            return true;
        }
        if (result == platform::FileNotFound) {
            const int pause = PauseMs(wait);
            HostPause(pause < left ? pause : static_cast<int>(left));
            wait.WaitedMs += pause;
            HostKeepAlive();
            return LeftMs(wait) > 0;
        }
        wait.WaitedMs += slice;
        HostKeepAlive();
    }
}

void EndHolderWait() {
    platform::ForgetRefusal();
    platform::GiveUpTurn();
}

}  // namespace tarv::editor
