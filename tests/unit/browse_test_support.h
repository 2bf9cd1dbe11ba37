// One area table and one browse state for a test file, reached through the
// names of the single-record operations its tests are written in.
#pragma once

#include <cstdint>

#include "editor/screens/browse_state.h"
#include "editor/store/area_file.h"

namespace browsetest {

using tarv::editor::AreaTable;
using tarv::editor::Browse;

inline AreaTable table;
inline Browse browse{table};
inline uint16_t& AreaCount = table.Count;
inline int16_t& CurrentArea = browse.Index;
inline tarv::editor::AreaRecord& AreaBuffer = browse.Record;

inline void CountAreas(tarv::editor::ShareMode mode) {
    tarv::editor::CountAreas(table, mode);
}

// Record index into the browse state, as the browse loop reads it.
inline int ReadArea(int16_t index) {
    browse.Index = index;
    return tarv::editor::ReadBrowseArea(browse);
}

}  // namespace browsetest
