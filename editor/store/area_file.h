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
