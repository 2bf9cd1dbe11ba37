// The area table as every record operation receives it: its name, how many
// areas it holds, the sharing modes its reads and writes open with, and how
// long another program's hold is waited out.
#pragma once

#include <cstdint>

#include "editor/store/area_names.h"

namespace tarv::editor {

// Sharing modes of an open.
enum ShareMode : uint8_t {
    ReadDenyWrite = 0,
    WriteDenyAll = 1,
    ReadWriteCompat = 2,
    ReadDenyNone = 3,
    WriteDenyNone = 4,
    // The rebuild's hold: nobody else opens the table while it lasts.
    ReadWriteDenyAll = 5,
};

inline constexpr int MaxAreas = 1000;

// The most records a 16-bit signed record number reaches.
inline constexpr int64_t MostRecords = 32767;

// Another program's hold is waited for, for GiveUpSeconds; where there is
// nothing to block on, no pause between two tries lasts longer than
// OpenWaitMs (opens) or TransferWaitMs (record reads and writes).
struct RetryPolicy {
    int OpenWaitMs = 750;
    int TransferWaitMs = 625;
    int16_t GiveUpSeconds = 10;
};

struct AreaTable {
    const char* Name = AreaFileName;
    // Whole records at the latest count, at most MostRecords.
    uint16_t Count = 0;
    ShareMode ReadMode = ReadDenyNone;
    ShareMode WriteMode = WriteDenyAll;
    // A read of the whole table (the list, the check) opens as a record read
    // does; one shared lock over every record keeps the writers out while it
    // reads, so that it reads one table.
    ShareMode WholeReadMode = ReadDenyNone;
    RetryPolicy Retry = {};
};

}  // namespace tarv::editor
