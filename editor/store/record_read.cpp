#include "editor/store/record_read.h"

#include <cstring>

#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/retry.h"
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

// Reads record index of the table's open, waiting out another program's
// hold on the file or the record.
int ReadFrom(AreaTable& table, int16_t index, AreaRead& read) {
    const int handle = table.Open.Handle;
    int64_t offset = RecordOffset(index);
    if (!NoteResult(table.Fault, platform::SeekFile(handle, offset), ReadAreaPlace))
        return platform::FileNotOpen;
    return RetryWhileHeld(
        table.Retry.TransferWaitMs,
        [&] {
            platform::SeekFile(handle, offset);
            return ReadRecord(handle, offset, read);
        },
        table.Retry.GiveUpSeconds);
}

}  // namespace

// A read of the table goes through the open the action has, when it has
// one. A negative index names no record: nothing is read (a handle the
// count left open is closed, as by any record operation).
AreaRead ReadArea(AreaTable& table, int16_t index) {
    AreaRead read;
    if (index < 0) {
        CloseAreaFile(table);
        read.Result = platform::DiskReadError;
        return read;
    }
    UseAreaFile(table, table.ReadMode);
    if (table.Fault) {
        read.Result = platform::FileNotOpen;
        return read;
    }
    read.Result = ReadFrom(table, index, read);
    CloseAreaFile(table);
    return read;
}

namespace {

// The most records one read brings.
constexpr int64_t BlockRecords = 1024;

// The first record of count from 0 that another program keeps locked
// against reading, for the message of a whole-table read it kept out.
int FirstLockedRecord(int handle, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (platform::LockBytes(handle, i * RecordSize, RecordSize, true) ==
            platform::LockViolation)
            return static_cast<int>(i);
    }
    return 0;
}

}  // namespace

// The shared lock over every record keeps each one whole as it is read, as
// the lock of a single read does; where the file system has no locks the
// read goes ahead without.
int ReadWholeTable(AreaTable& table, ShareMode mode, std::vector<AreaRecord>& records,
                   int64_t& size, int& failedIndex) {
    const RetryPolicy& retry = table.Retry;
    records.clear();
    failedIndex = 0;
    size = 0;
    int handle = UseAreaFile(table, mode);
    if (table.Fault || !NoteResult(table.Fault, platform::SeekFile(handle, 0), ReadAreaPlace))
        return platform::FileNotOpen;
    size = AreaSizeAtOpen(table);
    if (table.Fault)
        return platform::FileNotOpen;
    int64_t count = size / RecordSize;
    if (count > MostRecords)
        count = MostRecords;
    int result = platform::FileOk;
    if (count > 0) {
        result = RetryWhileHeld(
            retry.TransferWaitMs,
            [&] { return platform::LockBytes(handle, 0, count * RecordSize, true); },
            retry.GiveUpSeconds);
    }
    if (result == platform::LockViolation) {
        failedIndex = FirstLockedRecord(handle, count);
        CloseAreaFile(table);
        return result;
    }
    const bool locked = result == platform::FileOk;
    result = platform::FileOk;
    records.resize(static_cast<size_t>(count));
    for (int64_t at = 0; result == platform::FileOk && at < count; at += BlockRecords) {
        const int64_t block = count - at < BlockRecords ? count - at : BlockRecords;
        size_t got = 0;
        platform::SeekFile(handle, at * RecordSize);
        result = platform::ReadBytes(handle, &records[static_cast<size_t>(at)],
                                     static_cast<size_t>(block * RecordSize), got, locked);
        if (result == platform::FileOk && got < static_cast<size_t>(block * RecordSize))
            result = platform::DiskReadError;
        if (result != platform::FileOk) {
            failedIndex = static_cast<int>(at + static_cast<int64_t>(got / RecordSize));
            records.resize(static_cast<size_t>(failedIndex));
        }
    }
    CloseAreaFile(table);
    return result;
}

void TakeReadBytes(AreaRecord& into, const AreaRead& read) {
    std::memcpy(into.Bytes, read.Record.Bytes, read.Got);
}

}  // namespace tarv::editor
