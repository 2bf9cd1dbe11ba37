// Writing single records of the area file. Every write of a change holds
// the record as it was read beside the changed one and lands only where the
// record on the disk is still that copy, so that no write lands on a record
// it did not see. A fault met on the way is left in table.Fault (the write
// then answers FileNotOpen and writes nothing).
#pragma once

#include <cstdint>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"
#include "editor/store/record_read.h"

namespace tarv::editor {

// The answer of a write that found the record on the disk no longer as it
// was read (changed, moved by a purge or an insert, or gone): nothing was
// written.
inline constexpr int AreaChanged = 9;

// Writes changed as record index, provided the record there is still
// asRead byte for byte, all under the exclusive open and the record's lock.
// 0 when written, AreaChanged, or the failing result code. reread, when
// given, gets the record as the disk holds it afterwards (the written one,
// or the one found changed), read through the same open and lock: the
// reread of the screen that follows. Its Got is 0 when nothing was reread.
int WriteArea(AreaTable& table, int16_t index, const AreaRecord& asRead, const AreaRecord& changed,
              AreaRead* reread = nullptr);

// record as a new record after the last whole one the file holds at the
// moment of the write (a partial record there is written over); index says
// which record it became. The size is read under the exclusive claim, so
// appends side by side each land once, at their own number.
int AppendArea(AreaTable& table, const AreaRecord& record, int16_t& index);

// record as record index without comparing: a record the file holds now, or
// the one just past its last whole record (anything else would write before
// the file or leave a gap of undefined records); else DiskWriteError.
int WriteAreaUnchecked(AreaTable& table, int16_t index, const AreaRecord& record);

// What the pop-up of a write that found the area changed says.
inline constexpr const char* AreaChangedText = "Area changed by another program - nothing written";

}  // namespace tarv::editor
