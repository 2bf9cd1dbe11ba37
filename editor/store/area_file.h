// TARVREA.DAT: the only operations through which the editor opens, counts
// and closes it. The open is the table's own (table.Open); a fault an open
// or count has no answer for is left in table.Fault, and the operation
// then does nothing more.
#pragma once

#include <cstdint>
#include <string>

#include "editor/store/area_names.h"
#include "editor/store/area_record.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// Byte-range lock sub-codes.
inline constexpr uint8_t LockRegion = 0;
inline constexpr uint8_t UnlockRegion = 1;

// The open mode each sharing mode opens with.
uint8_t OpenModeFor(ShareMode mode);

// Opens the table under mode, waiting out another program's hold; one that
// gives up leaves it closed (for another program's rebuild, with the fault
// that says so).
void OpenAreaFile(AreaTable& table, ShareMode mode);
void CloseAreaFile(AreaTable& table);
// table.Count := whole records of the area file, at most MostRecords;
// leaves the file open.
void CountAreas(AreaTable& table, ShareMode mode);

// The opens of one action (a list, a check, an update, a browse screen's
// read or write): the count at start opens the table under the mode the
// action needs and leaves it open; each record operation then uses that
// open when its mode serves (UseAreaFile), else opens anew, and closes it
// when done (CloseAreaFile); a run of many records (ChangeAreas) keeps one
// open across them. These opens keep their flock probe until they close.
void CountAreasForAction(AreaTable& table, ShareMode mode);
int UseAreaFile(AreaTable& table, ShareMode mode);

// Where the table is open under a mode that keeps writers out, the count
// that open found still holds: table.Count is set from it and true comes
// back; otherwise nothing is done.
bool CountAreasKeptOpen(AreaTable& table);

// The size of the open area file as its open found it (no call of its own).
int64_t AreaSizeAtOpen(AreaTable& table);

// Whole records of the area file, however many (opened and closed again).
int64_t CountAllAreas(AreaTable& table);

// Locks (LockRegion) or unlocks (UnlockRegion) length bytes from offset of
// an open file; a failure is not reported.
void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length);

// Whether the area file is open now.
inline bool AreaFileOpen(const AreaTable& table) {
    return table.Open.Handle >= 0;
}

}  // namespace tarv::editor
