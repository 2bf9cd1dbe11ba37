// What the browse loop and its commands share: the table, the area on the
// screen, that area as it was read and the copy being changed.
#pragma once

#include <cstdint>

#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

struct Browse {
    AreaTable& Table;
    int16_t Index = 0;
    // The record as the latest read of Index found it on the disk, for the
    // write of a change to compare against; Filled when that read was whole.
    AreaRecord AsRead{};
    bool Filled = false;
    // The record on the screen, which a command changes.
    AreaRecord Record{};
    // A write just read the record back through its own open: the loop's
    // reread before the next screen is done already.
    bool Fresh = false;
};

// Reads record Index into the browse state. A read that fails leaves Record
// as it was but for the bytes that came, and AsRead as it was.
int ReadBrowseArea(Browse& browse);

// Writes Record as record Index where the disk still holds AsRead, and
// reads it back through the same open: AsRead and Record are then the
// record as the disk holds it, and Fresh is set.
int WriteCurrentArea(Browse& browse);

// The loop's reread before a screen, unless a write has just made it.
int RereadBrowseArea(Browse& browse);

}  // namespace tarv::editor
