// Reading and writing single records, each access opening and closing the
// file itself.
#include <cstddef>
#include <cstdint>

#include "editor/area_file.h"
#include "editor/io_check.h"
#include "editor/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr uint16_t ReadAreaPlace = 0x0101;
constexpr uint16_t ReadScratchPlace = 0x0102;
constexpr uint16_t WriteAreaPlace = 0x0103;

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

// One attempt at writing the record under an exclusive lock on its bytes;
// a record another program keeps locked is not written now.
int WriteRecord(int handle, int64_t offset) {
    int lock = platform::LockBytes(handle, offset, RecordSize, true);
    if (lock == platform::LockViolation)
        return lock;
    size_t put = 0;
    int result =
        platform::WriteBytes(handle, AreaBuffer.Bytes, RecordSize, put, lock == platform::FileOk);
    return result == 0 && put < RecordSize ? platform::DiskWriteError : result;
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
    int result = ReadFrom(file.Handle(), index, file.Place);
    file.Close();
    bufferFilled = result == platform::FileOk;
    return result;
}

}  // namespace

bool AreaBufferFilled() {
    return bufferFilled;
}

int ReadArea(int16_t index) {
    return ReadRecordOf(Area, index);
}

int ReadScratchArea(int16_t index) {
    return ReadRecordOf(Scratch, index);
}

// Only a record the file holds now, or the one just past its last whole
// record, is written: anything else would write before the file or leave a
// gap of undefined records. The file itself is asked, not AreaCount, so a
// rebuild may append past the count and a record another program appended
// meanwhile is not mistaken for the end.
int WriteArea(int16_t index) {
    if (index < 0)
        return platform::FileNotOpen;
    OpenAreaFile(WriteDenyAll);
    int handle = AreaFileHandle();
    int64_t offset = RecordOffset(index);
    IoCheck(platform::SeekFile(handle, offset), WriteAreaPlace);
    int64_t size = 0;
    if (platform::SizeAtOpen(handle, size) != platform::FileOk ||
        offset > size / RecordSize * RecordSize) {
        CloseAreaFile();
        return platform::DiskWriteError;
    }
    int result = RetryWhileHeld(TransferRetryMs, [&] {
        platform::SeekFile(handle, offset);
        return WriteRecord(handle, offset);
    });
    // The close drops the record lock with the claims.
    CloseAreaFile();
    return result;
}

void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length) {
    if (code != LockRegion && code != UnlockRegion)
        return;
    platform::LockBytes(handle, static_cast<int64_t>(static_cast<uint32_t>(offset)), length,
                        code == LockRegion);
}

}  // namespace tarv::editor
