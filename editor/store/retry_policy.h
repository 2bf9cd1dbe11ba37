// How long another program's hold is waited out, as a table gives it to
// every retry loop.
#pragma once

#include <cstdint>

namespace tarv::editor {

// Another program's hold is waited for, for GiveUpSeconds; where there is
// nothing to block on, no pause between two tries lasts longer than
// OpenWaitMs (opens) or TransferWaitMs (record reads and writes).
struct RetryPolicy {
    int OpenWaitMs = 750;
    int TransferWaitMs = 625;
    int16_t GiveUpSeconds = 10;
};

}  // namespace tarv::editor
