// Reading single records of the area file and its scratch copy, each read
// opening and closing the file itself.
#pragma once

#include <cstddef>
#include <cstdint>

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
AreaRead ReadArea(const AreaTable& table, int16_t index);
AreaRead ReadScratchArea(int16_t index);

// The bytes the read brought put over the front of into, as a read into a
// buffer leaves it; the rest of into is kept.
void TakeReadBytes(AreaRecord& into, const AreaRead& read);

}  // namespace tarv::editor
