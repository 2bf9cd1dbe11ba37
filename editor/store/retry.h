// The one retry loop of every open, record transfer and whole-file step:
// another program holding the file or the record is waited out for up to 10
// seconds; anything else is answered at once.
#pragma once

#include <cstdint>

#include "editor/store/area_table.h"
#include "editor/store/retry_clock.h"
#include "editor/store/store_host.h"
#include "platform/files.h"

namespace tarv::editor {

inline constexpr int16_t RetrySeconds = RetryPolicy{}.GiveUpSeconds;
inline constexpr int OpenRetryMs = RetryPolicy{}.OpenWaitMs;
inline constexpr int TransferRetryMs = RetryPolicy{}.TransferWaitMs;

// The answer of an open that met another program's rebuild of the table.
inline constexpr int RebuildHeld = 1103;

// True for the codes that mean "held by another program for now": a sharing
// conflict, another program's record lock, or its rebuild of the table.
inline bool HeldByOthers(int result) {
    return result == platform::AccessDenied || result == platform::LockViolation ||
           result == RebuildHeld;
}

// Repeats attempt every waitMs while another program holds what it needs,
// until at least 10 seconds have passed since the first try (tested after
// each wait, so a hold that never ends is given up after about 10.5 s).
// Answers the last attempt's result.
template <typename Attempt>
int RetryWhileHeld(int waitMs, Attempt attempt, int16_t seconds = RetrySeconds) {
    const int64_t start = RetryClockMs();
    int result;
    while (HeldByOthers(result = attempt())) {
        HostPause(waitMs);
        if (TimeElapsed(start, seconds))
            break;
    }
    return result;
}

}  // namespace tarv::editor
