// TARVREA.DAT and its scratch copy: shared state and the only operations
// through which the editor opens, reads, writes, counts and closes them.
#pragma once

#include <cstdint>
#include <string>

#include "editor/area_names.h"
#include "editor/area_record.h"

namespace tarv::editor {

// Sharing modes of an open.
enum ShareMode : uint8_t {
    ReadDenyWrite = 0,
    WriteDenyAll = 1,
    ReadWriteCompat = 2,
    ReadDenyNone = 3,
    WriteDenyNone = 4,
};

inline constexpr int MaxAreas = 1000;

// Byte-range lock sub-codes.
inline constexpr uint8_t LockRegion = 0;
inline constexpr uint8_t UnlockRegion = 1;

extern AreaRecord AreaBuffer;
// AreaBuffer as the latest ReadArea found it on the disk, for the write of a
// change to compare against.
extern AreaRecord AreaAsRead;
extern uint16_t AreaCount;
extern int16_t CurrentArea;
extern uint8_t OpenMode;

void SetShareMode(uint8_t mode);
void OpenAreaFile(ShareMode mode);
void OpenScratchFile(ShareMode mode);
void CloseAreaFile();
void CloseScratchFile();
// Record transfers. Each answers 0 when the whole record moved, else the
// failing result code. WriteArea is the plain write beneath the editor's
// own (record_write.h), which compare before they write: AreaBuffer as
// record index, which the file holds or is the one just past its end.
int ReadArea(int16_t index);
int ReadScratchArea(int16_t index);
int WriteArea(int16_t index);

// True when the latest ReadArea or ReadScratchArea filled AreaBuffer whole;
// a change is never written back from a buffer its read did not fill.
bool AreaBufferFilled();

// AreaCount := whole records of the area file, at most MostRecords; leaves
// the file open.
void CountAreas(ShareMode mode);

// Whole records of the area file, however many (opened and closed again).
int64_t CountAllAreas();

// The most records a 16-bit signed record number reaches.
inline constexpr int64_t MostRecords = 32767;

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
