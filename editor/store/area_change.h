// A change made on one record as it is on the disk, for the callers without
// a screen: a record another program changed between the read and the write
// is read again and the change made on what is there now.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Exit code of an update whose area kept changing under another program for
// the whole retry time: nothing was written.
inline constexpr int AreaKeptChanging = 9;

// How a change ended. Result is 0, AreaKeptChanging (the record changed
// under every try for the table's retry time; nothing written) or the
// failing result code, of the read when Reading.
struct AreaChangeOutcome {
    int Result = 0;
    bool Reading = false;
    bool Written = false;
};

// change takes the record as read and gives what to write, or nothing when
// there is nothing to write; each write is one compare-before-write.
AreaChangeOutcome ChangeArea(
    const AreaTable& table, int16_t index,
    const std::function<std::optional<AreaRecord>(const AreaRecord&)>& change);

}  // namespace tarv::editor
