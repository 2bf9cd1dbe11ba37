// TARVREA.DAT and its scratch copy: the only operations through which the
// editor opens, counts and closes them.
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

// The open mode of every open outside the record operations: read and write
// in compatibility mode.
inline uint8_t CompatOpenMode() {
    return OpenModeFor(ReadWriteCompat);
}

void OpenAreaFile(ShareMode mode);
void OpenScratchFile(ShareMode mode);
void CloseAreaFile();
void CloseScratchFile();
// table.Count := whole records of the area file, at most MostRecords;
// leaves the file open.
void CountAreas(AreaTable& table, ShareMode mode);

// The opens of one action (a list, a check, an update, a browse screen's
// read or write): the count at start opens the table under the mode the
// action needs and leaves it open; each record operation then uses that
// open when its mode serves (UseAreaFile), else opens anew, and closes
// again after (DoneWithAreaFile) unless the action holds the table open
// across many of them (HoldAreaFile .. ReleaseAreaFile). These opens keep
// their flock probe until they close.
void CountAreasForAction(AreaTable& table, ShareMode mode);
int UseAreaFile(ShareMode mode);
void DoneWithAreaFile();
int HoldAreaFile(ShareMode mode);
void ReleaseAreaFile();

// Where the table is open under a mode that keeps writers out, the count
// that open found still holds: table.Count is set from it and true comes
// back; otherwise nothing is done.
bool CountAreasKeptOpen(AreaTable& table);

// The size of the open area file as its open found it (no call of its own).
int64_t AreaSizeAtOpen();

// The area file's size in bytes (opened and closed again).
int64_t AreaFileSize();

// Whole records of the area file, however many (opened and closed again).
int64_t CountAllAreas();

// Locks (LockRegion) or unlocks (UnlockRegion) length bytes from offset of
// an open file; a failure is not reported.
void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length);

// Whether the latest open of the scratch file found a file there that is
// not the backup the rebuild under way made (and left it closed).
bool ScratchRefused();

// How many times an open of the area file met another program's rebuild
// (or a dead one, mended) so far.
uint32_t RebuildsMet();

// Whether the area file, or the scratch file, is open now.
bool AreaFileOpen();
bool ScratchFileOpen();
// The descriptor of the open area or scratch file (-1 when closed), for the
// whole-file operations of insert and purge.
int AreaFileHandle();
int ScratchFileHandle();

}  // namespace tarv::editor
