// Reading single records, each access opening and closing the file itself.
#include <cstddef>
#include <cstdint>

#include "editor/area_file.h"
#include "editor/io_check.h"
#include "editor/io_places.h"
#include "editor/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

bool bufferFilled = false;

// Record index's byte offset; only indexes from 0 up reach here.
int64_t RecordOffset(int16_t index) {
    return static_cast<int64_t>(index) * RecordSize;
}

// One attempt at a whole record under a shared lock on its bytes, so that a
// record another program is writing under its lock is never read half
// written. Fewer bytes count as a failed read, though those that came stay
// at the front of AreaBuffer. Where the file system has no locks the read
// goes ahead without one. The lock goes with the close that follows.
int ReadRecord(int handle, int64_t offset) {
    int lock = platform::LockBytes(handle, offset, RecordSize, true);
    if (lock == platform::LockViolation)
        return lock;
    size_t got = 0;
    int result =
        platform::ReadBytes(handle, AreaBuffer.Bytes, RecordSize, got, lock == platform::FileOk);
    return result == 0 && got < RecordSize ? platform::DiskReadError : result;
}

// Reads record index of the file open, waiting out another program's hold
// on the file or the record.
int ReadFrom(int handle, int16_t index, uint16_t place) {
    int64_t offset = RecordOffset(index);
    IoCheck(platform::SeekFile(handle, offset), place);
    return RetryWhileHeld(TransferRetryMs, [&] {
        platform::SeekFile(handle, offset);
        return ReadRecord(handle, offset);
    });
}

// The operations of one of the two record files.
struct RecordFile {
    void (*Open)(ShareMode);
    void (*Close)();
    int (*Handle)();
    uint16_t Place;
};

constexpr RecordFile Area{OpenAreaFile, CloseAreaFile, AreaFileHandle, ReadAreaPlace};
constexpr RecordFile Scratch{OpenScratchFile, CloseScratchFile, ScratchFileHandle,
                             ReadScratchPlace};

// A negative index names no record: nothing is read (a handle the count
// left open is closed, as by any record operation).
int ReadRecordOf(const RecordFile& file, int16_t index) {
    bufferFilled = false;
    if (index < 0) {
        file.Close();
        return platform::DiskReadError;
    }
    file.Open(ReadDenyNone);
    // A scratch copy that is not the one made is a failed read, not a halt.
    if (file.Handle() < 0 && file.Place == ReadScratchPlace && ScratchRefused())
        return platform::FileNotOpen;
    int result = ReadFrom(file.Handle(), index, file.Place);
    file.Close();
    bufferFilled = result == platform::FileOk;
    return result;
}

}  // namespace

bool AreaBufferFilled() {
    return bufferFilled;
}

// The copy as read goes beside the buffer, for the write that compares.
int ReadArea(int16_t index) {
    int result = ReadRecordOf(Area, index);
    if (result == platform::FileOk)
        AreaAsRead = AreaBuffer;
    return result;
}

int ReadScratchArea(int16_t index) {
    return ReadRecordOf(Scratch, index);
}

void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length) {
    if (code != LockRegion && code != UnlockRegion)
        return;
    platform::LockBytes(handle, static_cast<int64_t>(static_cast<uint32_t>(offset)), length,
                        code == LockRegion);
}

}  // namespace tarv::editor
