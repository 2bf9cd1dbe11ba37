#include "editor/store/record_read.h"

#include <cstring>

#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/retry.h"
#include "editor/store/store_host.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// Record index's byte offset; only indexes from 0 up reach here.
int64_t RecordOffset(int16_t index) {
    return static_cast<int64_t>(index) * RecordSize;
}

// One attempt at a whole record under a shared lock on its bytes, so that a
// record another program is writing under its lock is never read half
// written. Fewer bytes count as a failed read, though those that came stay
// at the front of read.Record. Where the file system has no locks the read
// goes ahead without one. The lock goes with the close that follows.
int ReadRecord(int handle, int64_t offset, AreaRead& read) {
    int lock = platform::LockBytes(handle, offset, RecordSize, true);
    if (lock == platform::LockViolation)
        return lock;
    size_t got = 0;
    int result =
        platform::ReadBytes(handle, read.Record.Bytes, RecordSize, got, lock == platform::FileOk);
    if (got > read.Got)
        read.Got = got;
    return result == 0 && got < RecordSize ? platform::DiskReadError : result;
}

// Reads record index of the file open, waiting out another program's hold
// on the file or the record.
int ReadFrom(int handle, int16_t index, uint16_t place, const RetryPolicy& retry, AreaRead& read) {
    int64_t offset = RecordOffset(index);
    HostCheck(platform::SeekFile(handle, offset), place);
    return RetryWhileHeld(
        retry.TransferWaitMs,
        [&] {
            platform::SeekFile(handle, offset);
            return ReadRecord(handle, offset, read);
        },
        retry.GiveUpSeconds);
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
AreaRead ReadRecordOf(const RecordFile& file, int16_t index, ShareMode mode,
                      const RetryPolicy& retry) {
    AreaRead read;
    if (index < 0) {
        file.Close();
        read.Result = platform::DiskReadError;
        return read;
    }
    file.Open(mode);
    // A scratch copy that is not the one made is a failed read, not a halt.
    if (file.Handle() < 0 && file.Place == ReadScratchPlace && ScratchRefused()) {
        read.Result = platform::FileNotOpen;
        return read;
    }
    read.Result = ReadFrom(file.Handle(), index, file.Place, retry, read);
    file.Close();
    return read;
}

}  // namespace

AreaRead ReadArea(const AreaTable& table, int16_t index) {
    return ReadRecordOf(Area, index, table.ReadMode, table.Retry);
}

AreaRead ReadScratchArea(int16_t index) {
    return ReadRecordOf(Scratch, index, ReadDenyNone, RetryPolicy{});
}

void TakeReadBytes(AreaRecord& into, const AreaRead& read) {
    std::memcpy(into.Bytes, read.Record.Bytes, read.Got);
}

}  // namespace tarv::editor
