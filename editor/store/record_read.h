// Reading records of the area file, through the action's open or one of
// the read's own. A fault met on the way is left in table.Fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// What a read found: Result 0 when the whole record came, else the failing
// result code; Got the bytes that came at the front of Record (all of them
// when Result is 0; the rest of Record is zero).
struct AreaRead {
    int Result = 0;
    AreaRecord Record{};
    size_t Got = 0;
};

// Record index of the table, waiting out another program's hold on the file
// or the record. A negative index names no record: nothing is read.
AreaRead ReadArea(AreaTable& table, int16_t index);

// The whole table as one read sees it: through the action's open under
// mode, its records under one shared lock, in large blocks, waiting out
// holds as table.Retry says. size is the file's size as that open found it;
// records gets the whole records up to the most a record number reaches. 0,
// or the failing result code with the index of the record it failed on.
int ReadWholeTable(AreaTable& table, ShareMode mode, std::vector<AreaRecord>& records,
                   int64_t& size, int& failedIndex);

// The bytes the read brought put over the front of into, as a read into a
// buffer leaves it; the rest of into is kept.
void TakeReadBytes(AreaRecord& into, const AreaRead& read);

}  // namespace tarv::editor
