// The record writes: each opens the file exclusively, locks the record's
// bytes, writes and closes again.
#include "editor/store/record_write.h"

#include <cstddef>
#include <cstring>

#include "editor/store/area_file.h"
#include "editor/store/io_places.h"
#include "editor/store/retry.h"
#include "platform/durable_files.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

int64_t RecordOffset(int16_t index) {
    return static_cast<int64_t>(index) * RecordSize;
}

// The record at offset into record, under the caller's lock (locked: one is
// held). Fewer bytes than a record is DiskReadError.
int ReadAt(int handle, int64_t offset, AreaRecord& record, bool locked) {
    size_t got = 0;
    platform::SeekFile(handle, offset);
    int result = platform::ReadBytes(handle, record.Bytes, RecordSize, got, locked);
    return result == platform::FileOk && got < RecordSize ? platform::DiskReadError : result;
}

int WriteAt(int handle, int64_t offset, const AreaRecord& record, bool locked) {
    size_t put = 0;
    platform::SeekFile(handle, offset);
    int result = platform::WriteBytes(handle, record.Bytes, RecordSize, put, locked);
    return result == platform::FileOk && put < RecordSize ? platform::DiskWriteError : result;
}

// One attempt under the record's exclusive lock: asRead null writes
// without comparing. A record another program keeps locked is not written
// now. The lock stays until the close, which drops it with the claims.
// reread, when given, gets the record as the disk holds it after the write
// (or as found, when it had changed), read under the same lock.
int LockedWrite(int handle, int64_t offset, const AreaRecord* asRead, const AreaRecord& record,
                AreaRead* reread = nullptr) {
    int lock = platform::LockBytes(handle, offset, RecordSize, true);
    if (lock == platform::LockViolation)
        return lock;
    const bool locked = lock == platform::FileOk;
    int result = platform::FileOk;
    if (asRead != nullptr) {
        AreaRecord now{};
        result = ReadAt(handle, offset, now, locked);
        const bool whole = result == platform::FileOk;
        if (result == platform::DiskReadError ||
            (whole && std::memcmp(now.Bytes, asRead->Bytes, RecordSize) != 0))
            result = AreaChanged;
        if (reread != nullptr && whole && result == AreaChanged)
            *reread = AreaRead{platform::FileOk, now, RecordSize};
    }
    if (result == platform::FileOk)
        result = WriteAt(handle, offset, record, locked);
    if (reread != nullptr && result == platform::FileOk) {
        reread->Result = ReadAt(handle, offset, reread->Record, locked);
        reread->Got = reread->Result == platform::FileOk ? RecordSize : 0;
    }
    return result;
}

// The whole records of the file as its open found it (the open's own fstat,
// no call of its own); -1 when its size cannot be had.
int64_t WholeRecords(int handle) {
    int64_t size = 0;
    if (platform::SizeAtOpen(handle, size) != platform::FileOk)
        return -1;
    return size / RecordSize;
}

// Opens the file exclusively for a write at offset: an open that gave up
// (a file that grants no write, or one held past the retries) is the
// fault of the write; -1 then.
int OpenForWrite(AreaTable& table, int64_t offset, ShareMode mode = WriteDenyAll) {
    OpenAreaFile(table, mode);
    int handle = table.Open.Handle;
    if (table.Fault || !NoteResult(table.Fault, platform::SeekFile(handle, offset), WriteAreaPlace))
        return -1;
    return handle;
}

}  // namespace

// A record past the end of the file was read as nothing, so it cannot still
// be as read.
int WriteArea(AreaTable& table, int16_t index, const AreaRecord& asRead, const AreaRecord& changed,
              AreaRead* reread) {
    if (index < 0)
        return platform::FileNotOpen;
    int64_t offset = RecordOffset(index);
    int handle = UseAreaFile(table, table.WriteMode);
    if (table.Fault || !NoteResult(table.Fault, platform::SeekFile(handle, offset), WriteAreaPlace))
        return platform::FileNotOpen;
    int result = RetryWhileHeld(
        table.Retry.TransferWaitMs,
        [&] { return LockedWrite(handle, offset, &asRead, changed, reread); },
        table.Retry.GiveUpSeconds);
    CloseAreaFile(table);
    return result;
}

// The size the open's own check saw came before its claim, when another
// append could still land; the one asked under the claim cannot move.
int AppendArea(AreaTable& table, const AreaRecord& record, int16_t& index) {
    int handle = OpenForWrite(table, 0);
    if (handle < 0)
        return platform::FileNotOpen;
    int64_t size = -1;
    int64_t records = platform::FileSize(handle, size) == platform::FileOk ? size / RecordSize : -1;
    if (records < 0 || records >= MostRecords) {
        CloseAreaFile(table);
        return platform::DiskWriteError;
    }
    index = static_cast<int16_t>(records);
    int64_t offset = RecordOffset(index);
    int result = RetryWhileHeld(TransferRetryMs,
                                [&] { return LockedWrite(handle, offset, nullptr, record); });
    CloseAreaFile(table);
    return result;
}

// The file itself is asked, not the table's count.
int WriteAreaUnchecked(AreaTable& table, int16_t index, const AreaRecord& record) {
    if (index < 0)
        return platform::FileNotOpen;
    int64_t offset = RecordOffset(index);
    int handle = OpenForWrite(table, offset);
    if (handle < 0)
        return platform::FileNotOpen;
    int64_t records = WholeRecords(handle);
    if (records < 0 || index > records) {
        CloseAreaFile(table);
        return platform::DiskWriteError;
    }
    int result = RetryWhileHeld(TransferRetryMs,
                                [&] { return LockedWrite(handle, offset, nullptr, record); });
    CloseAreaFile(table);
    return result;
}

}  // namespace tarv::editor
