// The area file and its scratch copy: names, sharing modes, opens with
// retries, closes and the record count.
#include "editor/store/area_file.h"

#include <string>

#include "editor/store/io_places.h"
#include "editor/store/rebuild_marker.h"
#include "editor/store/retry.h"
#include "editor/store/store_host.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

int areaHandle = -1;
// The mode the area file is open under, and whether an action holds it
// open across its record operations.
ShareMode areaMode = ReadWriteCompat;
bool areaHeld = false;
int scratchHandle = -1;
uint32_t rebuildsMet = 0;
bool scratchRefused = false;

// Sharing is always available here, so each mode takes its sharing column.
constexpr uint8_t OpenModes[] = {0x20, 0x11, 0x02, 0x40, 0x41, 0x12};

// One open of the table, which another program's rebuild keeps out like a
// held file; a dead rebuild found there is mended with the table closed.
int AdmitTable(int result, int& handle);

int OpenTableOnce(int& handle, uint8_t openMode) {
    return AdmitTable(platform::OpenFile(AreaFilePath().c_str(), openMode, handle), handle);
}

// The same keeping the flock probe for as long as the open lasts: the
// opens of one action, which never open the table a second time meanwhile.
int OpenHeldTableOnce(int& handle, uint8_t openMode) {
    return AdmitTable(platform::OpenHeldFile(AreaFilePath().c_str(), openMode, handle), handle);
}

int AdmitTable(int result, int& handle) {
    if (result != platform::FileOk)
        return result;
    int beside = CheckRebuildBeside();
    if (beside == platform::FileOk)
        return result;
    ++rebuildsMet;
    platform::CloseFile(handle);
    if (beside == MendNeeded)
        MendBeside();
    return RebuildHeld;
}

// While a rebuild lasts, a scratch file that is not the backup it made is
// not opened.
int OpenScratchOnce(int& handle, uint8_t openMode) {
    int result = platform::OpenOwnFile(ScratchFilePath().c_str(), openMode, handle);
    scratchRefused = result == platform::FileOk && !IsRebuildBackup(handle);
    if (scratchRefused) {
        platform::CloseFile(handle);
        return platform::FileNotFound;
    }
    return result;
}

// Opens into handle under mode, waiting for up to 10 seconds while another
// program holds the file; an open that gives up leaves it closed.
// One that gave up for another program's rebuild ends the program: nothing
// is ever read from or written into a table being rebuilt.
void OpenWithRetries(int (*once)(int&, uint8_t), int& handle, ShareMode mode) {
    if (handle >= 0)
        platform::CloseFile(handle);
    const uint8_t openMode = OpenModeFor(mode);
    int result = RetryWhileHeld(OpenRetryMs, [&] { return once(handle, openMode); });
    if (result == RebuildHeld)
        HostEndWithLine(RebuildBusyLine, platform::FileNotOpen);
}

}  // namespace

uint8_t OpenModeFor(ShareMode mode) {
    return OpenModes[mode < sizeof OpenModes ? mode : WriteDenyNone];
}

void OpenAreaFile(ShareMode mode) {
    areaHeld = false;
    areaMode = mode;
    OpenWithRetries(OpenTableOnce, areaHandle, mode);
}

namespace {

// Whether an open under mode serves an access that needs want: the same
// mode, a write that denies all (its descriptor reads too), or a read that
// denies writing for one that denies nothing.
bool Serves(ShareMode mode, ShareMode want) {
    return mode == want || mode == WriteDenyAll || (mode == ReadDenyWrite && want == ReadDenyNone);
}

void OpenHeldAreaFile(ShareMode mode) {
    areaMode = mode;
    OpenWithRetries(OpenHeldTableOnce, areaHandle, mode);
}

}  // namespace

int UseAreaFile(ShareMode mode) {
    if (areaHandle < 0 || !Serves(areaMode, mode)) {
        areaHeld = false;
        OpenHeldAreaFile(mode);
    }
    return areaHandle;
}

void DoneWithAreaFile() {
    if (!areaHeld)
        CloseAreaFile();
}

int HoldAreaFile(ShareMode mode) {
    UseAreaFile(mode);
    areaHeld = areaHandle >= 0;
    return areaHandle;
}

void ReleaseAreaFile() {
    areaHeld = false;
    CloseAreaFile();
}

int64_t AreaSizeAtOpen() {
    int64_t size = 0;
    HostCheck(platform::SizeAtOpen(areaHandle, size), CountPlace);
    return size;
}

bool CountAreasKeptOpen(AreaTable& table) {
    if (areaHandle < 0 || (areaMode != WriteDenyAll && areaMode != ReadDenyWrite))
        return false;
    const int64_t records = AreaSizeAtOpen() / RecordSize;
    table.Count = static_cast<uint16_t>(records > MostRecords ? MostRecords : records);
    return true;
}

// An open for writing that gives up is the write's failure, and says so in
// its place code (what the line after it advises follows from that).
void CountAreasForAction(AreaTable& table, ShareMode mode) {
    areaHeld = false;
    OpenHeldAreaFile(mode);
    const bool writes = (OpenModeFor(mode) & 0x07) != 0;
    int64_t size = 0;
    HostCheck(platform::SizeAtOpen(areaHandle, size), writes ? WriteAreaPlace : CountPlace);
    const int64_t records = size / RecordSize;
    table.Count = static_cast<uint16_t>(records > MostRecords ? MostRecords : records);
}

void OpenScratchFile(ShareMode mode) {
    OpenWithRetries(OpenScratchOnce, scratchHandle, mode);
}

void CloseAreaFile() {
    areaHeld = false;
    platform::CloseFile(areaHandle);
}

void CloseScratchFile() {
    platform::CloseFile(scratchHandle);
}

// Whole records only; the file stays open. The count stops where a 16-bit
// index could no longer reach a record.
void CountAreas(AreaTable& table, ShareMode mode) {
    OpenAreaFile(mode);
    int64_t size = 0;
    HostCheck(platform::FileSize(areaHandle, size), CountPlace);
    int64_t records = size / RecordSize;
    table.Count = static_cast<uint16_t>(records > MostRecords ? MostRecords : records);
}

int64_t AreaFileSize() {
    OpenAreaFile(ReadDenyNone);
    int64_t size = 0;
    HostCheck(platform::FileSize(areaHandle, size), CountPlace);
    CloseAreaFile();
    return size;
}

int64_t CountAllAreas() {
    return AreaFileSize() / RecordSize;
}

void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length) {
    if (code != LockRegion && code != UnlockRegion)
        return;
    platform::LockBytes(handle, static_cast<int64_t>(static_cast<uint32_t>(offset)), length,
                        code == LockRegion);
}

bool ScratchRefused() {
    return scratchRefused;
}

uint32_t RebuildsMet() {
    return rebuildsMet;
}

bool AreaFileOpen() {
    return areaHandle >= 0;
}

bool ScratchFileOpen() {
    return scratchHandle >= 0;
}

int AreaFileHandle() {
    return areaHandle;
}

int ScratchFileHandle() {
    return scratchHandle;
}

}  // namespace tarv::editor
