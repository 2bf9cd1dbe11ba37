// The one retry loop of every open, record transfer and whole-file step:
// another program holding the file or the record is waited out for up to 10
// seconds; anything else is answered at once.
#pragma once

#include <cstdint>

#include "editor/store/retry_clock.h"
#include "editor/store/retry_policy.h"
#include "editor/store/retry_wait.h"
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

// Repeats attempt while another program holds what it needs, each time as
// soon as the holder lets go (WaitForHolder), until 10 seconds have passed
// since the first try. Answers the last attempt's result. waitMs is the
// longest any one pause between tries may last where there is nothing to
// block on.
template <typename Attempt>
int RetryWhileHeld(int waitMs, Attempt attempt, int16_t seconds = RetrySeconds) {
    HolderWait wait{RetryClockMs(), seconds, waitMs};
    int result;
    while (HeldByOthers(result = attempt())) {
        if (!WaitForHolder(wait))
            break;
    }
    EndHolderWait();
    return result;
}

}  // namespace tarv::editor
