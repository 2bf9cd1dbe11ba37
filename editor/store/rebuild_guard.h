// The rebuild's exit guard as a value: what a rebuild holds while it runs
// (the table's handle, the backup it made, the table as its hold read it)
// and the step the program's end path is to take with it, should the
// program end while the step is armed.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/store/backup_copy.h"

namespace tarv::editor {

enum class GuardStep : uint8_t {
    None,
    // A backup under way: its part and the marker go.
    DropUnfinishedBackup,
    // The table is being rewritten: the old one goes back through the hold.
    PutOldTableBack,
};

struct RebuildGuard {
    GuardStep Step = GuardStep::None;
    int Handle = -1;
    Backup Copy;
    std::vector<uint8_t> OldTable;
};

struct AreaTable;

// Where the program keeps its end path: handed the table whose guard has a
// step armed, nullptr when it is taken back. None in a run of the store
// alone.
using GuardHandOver = void (*)(AreaTable* table);

}  // namespace tarv::editor
