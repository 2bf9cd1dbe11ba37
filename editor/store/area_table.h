// The area table as every record operation receives it: its name, how many
// areas it holds, the sharing modes its reads and writes open with, how
// long another program's hold is waited out, its one open, what is known of
// the rebuild marker beside it, the first fault met, and the rebuild's
// guard. The caller holds it; the store keeps no state of its own.
#pragma once

#include <cstdint>

#include "editor/store/area_names.h"
#include "editor/store/rebuild_guard.h"
#include "editor/store/rebuild_marker.h"
#include "editor/store/retry_policy.h"
#include "editor/store/store_fault.h"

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

// The one open of the table an action has: its descriptor (-1 when
// closed), the mode it is open under, and how many times an open met another
// program's rebuild (or a dead one, mended) so far.
struct TableOpen {
    int Handle = -1;
    ShareMode Mode = ReadWriteCompat;
    uint32_t RebuildsMet = 0;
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
    TableOpen Open;
    MarkerWatch Marker;
    // The first fault an operation met: the caller ends the program on it
    // before it does anything else.
    StoreFault Fault;
    RebuildGuard Guard;
    GuardHandOver HandGuard = nullptr;
};

}  // namespace tarv::editor
