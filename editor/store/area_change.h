// A change made on records as they are on the disk, for the callers without
// a screen: each record is read, changed and written under one open of the
// table and the record's exclusive lock, so that nobody changes it between
// the read and the write.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Exit code of an update whose area kept changing under another program for
// the whole retry time: nothing was written.
inline constexpr int AreaKeptChanging = 9;

// How a change ended. Result is 0, AreaKeptChanging (the record changed
// under every try for the table's retry time; nothing written) or the
// failing result code, of the read when Reading. A fault met on the way is
// left in table.Fault.
struct AreaChangeOutcome {
    int Result = 0;
    bool Reading = false;
    bool Written = false;
};

// change takes the record as read and gives what to write, or nothing when
// there is nothing to write.
using AreaChangeFunction = std::function<std::optional<AreaRecord>(const AreaRecord&)>;

AreaChangeOutcome ChangeArea(AreaTable& table, int16_t index, const AreaChangeFunction& change);

// The same change on each of indexes, through the one open the action has:
// the records of each run of neighbouring indexes locked, read and written
// back in one call each. One outcome per index, in the order given.
std::vector<AreaChangeOutcome> ChangeAreas(AreaTable& table, const std::vector<int16_t>& indexes,
                                           const AreaChangeFunction& change);

}  // namespace tarv::editor
