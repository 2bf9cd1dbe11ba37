// The area file: sharing modes, opens with retries, closes and the record
// count.
#include "editor/store/area_file.h"

#include <string>

#include "editor/store/io_places.h"
#include "editor/store/rebuild_marker.h"
#include "editor/store/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Sharing is always available here, so each mode takes its sharing column.
constexpr uint8_t OpenModes[] = {0x20, 0x11, 0x02, 0x40, 0x41, 0x12};

using OpenStep = int (*)(const char* path, uint8_t mode, int& handle);

// One open of the table, which another program's rebuild keeps out like a
// held file; a dead rebuild found there is mended with the table closed.
int OpenTableOnce(AreaTable& table, OpenStep open, uint8_t openMode) {
    TableOpen& at = table.Open;
    int result = open(AreaFilePath().c_str(), openMode, at.Handle);
    if (result != platform::FileOk)
        return result;
    int beside = CheckRebuildBeside(table.Marker);
    if (beside == platform::FileOk)
        return result;
    ++at.RebuildsMet;
    platform::CloseFile(at.Handle);
    if (beside == MendNeeded)
        NoteFault(table.Fault, MendBeside(table.Marker));
    return table.Fault ? platform::FileNotOpen : RebuildHeld;
}

// Opens under mode, waiting for up to 10 seconds while another program
// holds the file; an open that gives up leaves it closed. One that gave up
// for another program's rebuild is the fault that ends the program, as is
// a mend on the way that could not copy.
void OpenWithRetries(AreaTable& table, OpenStep open, ShareMode mode) {
    if (table.Open.Handle >= 0)
        platform::CloseFile(table.Open.Handle);
    if (table.Fault)
        return;
    const uint8_t openMode = OpenModeFor(mode);
    int result = RetryWhileHeld(OpenRetryMs, [&] {
        return table.Fault ? platform::FileNotOpen : OpenTableOnce(table, open, openMode);
    });
    if (result == RebuildHeld)
        NoteFault(table.Fault, StoreFault{FaultKind::RebuildBusy, 0, platform::FileNotOpen});
}

// The opens of one action keep the flock probe for as long as the open
// lasts: they never open the table a second time meanwhile.
void OpenHeldAreaFile(AreaTable& table, ShareMode mode) {
    table.Open.Mode = mode;
    OpenWithRetries(table, platform::OpenHeldFile, mode);
}

// Whether an open under mode serves an access that needs want: the same
// mode, a write that denies all (its descriptor reads too), or a read that
// denies writing for one that denies nothing.
bool Serves(ShareMode mode, ShareMode want) {
    return mode == want || mode == WriteDenyAll || (mode == ReadDenyWrite && want == ReadDenyNone);
}

// Whole records in size bytes, as far as a 16-bit record number reaches.
uint16_t RecordsIn(int64_t size) {
    const int64_t records = size / RecordSize;
    return static_cast<uint16_t>(records > MostRecords ? MostRecords : records);
}

}  // namespace

uint8_t OpenModeFor(ShareMode mode) {
    return OpenModes[mode < sizeof OpenModes ? mode : WriteDenyNone];
}

void OpenAreaFile(AreaTable& table, ShareMode mode) {
    table.Open.Mode = mode;
    OpenWithRetries(table, platform::OpenFile, mode);
}

int UseAreaFile(AreaTable& table, ShareMode mode) {
    if (table.Open.Handle < 0 || !Serves(table.Open.Mode, mode))
        OpenHeldAreaFile(table, mode);
    return table.Open.Handle;
}

int64_t AreaSizeAtOpen(AreaTable& table) {
    int64_t size = 0;
    NoteResult(table.Fault, platform::SizeAtOpen(table.Open.Handle, size), CountPlace);
    return size;
}

bool CountAreasKeptOpen(AreaTable& table) {
    const ShareMode mode = table.Open.Mode;
    if (table.Open.Handle < 0 || (mode != WriteDenyAll && mode != ReadDenyWrite))
        return false;
    table.Count = RecordsIn(AreaSizeAtOpen(table));
    return true;
}

// An open for writing that gives up is the write's failure, and says so in
// its place code (what the line after it advises follows from that).
void CountAreasForAction(AreaTable& table, ShareMode mode) {
    OpenHeldAreaFile(table, mode);
    if (table.Fault)
        return;
    const bool writes = (OpenModeFor(mode) & 0x07) != 0;
    int64_t size = 0;
    NoteResult(table.Fault, platform::SizeAtOpen(table.Open.Handle, size),
               writes ? WriteAreaPlace : CountPlace);
    table.Count = RecordsIn(size);
}

void CloseAreaFile(AreaTable& table) {
    platform::CloseFile(table.Open.Handle);
}

// Whole records only; the file stays open. The count stops where a 16-bit
// index could no longer reach a record.
void CountAreas(AreaTable& table, ShareMode mode) {
    OpenAreaFile(table, mode);
    if (table.Fault)
        return;
    int64_t size = 0;
    NoteResult(table.Fault, platform::FileSize(table.Open.Handle, size), CountPlace);
    table.Count = RecordsIn(size);
}

int64_t CountAllAreas(AreaTable& table) {
    OpenAreaFile(table, ReadDenyNone);
    if (table.Fault)
        return 0;
    int64_t size = 0;
    NoteResult(table.Fault, platform::FileSize(table.Open.Handle, size), CountPlace);
    CloseAreaFile(table);
    return size / RecordSize;
}

void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length) {
    if (code != LockRegion && code != UnlockRegion)
        return;
    platform::LockBytes(handle, static_cast<int64_t>(static_cast<uint32_t>(offset)), length,
                        code == LockRegion);
}

}  // namespace tarv::editor
