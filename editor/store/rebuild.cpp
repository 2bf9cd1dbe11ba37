#include "editor/store/rebuild.h"

#include <algorithm>
#include <cstring>

#include "editor/store/area_file.h"
#include "editor/store/area_table.h"
#include "editor/store/backup_copy.h"
#include "editor/store/io_places.h"
#include "editor/store/record_write.h"
#include "editor/store/retry.h"
#include "platform/durable_files.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr FatalCode WriteFailed = FatalCode::WriteFailed;
constexpr FatalCode CopyBackFailed = FatalCode::CopyBackFailed;
constexpr FatalCode BackupFailed = FatalCode::BackupFailed;

// What a rebuild holds while it runs is the table's guard: the table's
// handle, the backup it made, and the table as the hold read it (what a
// failed rewrite puts back).
using RebuildHold = RebuildGuard;

// Arms the guard's step, or takes it back (GuardStep::None), and hands the
// guard to the program's end path while a step is armed.
void ArmGuard(AreaTable& table, GuardStep step) {
    table.Guard.Step = step;
    if (table.HandGuard != nullptr)
        table.HandGuard(step == GuardStep::None ? nullptr : &table);
}

// The backup is let go and the marker removed: the table is whole.
void FinishRebuild(AreaTable& table) {
    RebuildHold& hold = table.Guard;
    ReleaseRebuildMarker(table.Marker);
    // The backup was flushed whole before the table was touched: a close
    // that fails now loses nothing of it.
    platform::CloseFile(hold.Copy.Handle);
    hold.Copy = {};
}

// Nothing was changed: the marker goes and the table is let go.
void GiveUp(AreaTable& table) {
    FinishRebuild(table);
    CloseAreaFile(table);
    table.Guard.OldTable.clear();
}

// The whole table through the hold, waiting out a record another program
// keeps locked; one held past the retries is the fault that ends the
// program.
void ReadHeldTable(AreaTable& table, int64_t size) {
    RebuildHold& hold = table.Guard;
    const int handle = hold.Handle;
    std::vector<uint8_t>& oldTable = hold.OldTable;
    oldTable.assign(static_cast<size_t>(size), 0);
    size_t got = 0;
    NoteResult(table.Fault,
               RetryWhileHeld(TransferRetryMs,
                              [&] {
                                  const int seek = platform::SeekFile(handle, 0);
                                  if (seek != platform::FileOk)
                                      return seek;
                                  return platform::ReadBytes(handle, oldTable.data(),
                                                             oldTable.size(), got);
                              }),
               CopyReadPlace);
    oldTable.resize(got);
}

bool StillAsRead(const RebuildHold& hold, const RebuildRequest& request) {
    const std::vector<ExpectedArea>& expected = request.Expected;
    const std::vector<uint8_t>& oldTable = hold.OldTable;
    const size_t records = oldTable.size() / RecordSize;
    if (request.Command == RebuildCommand::Replace && records != expected.size())
        return false;
    for (const ExpectedArea& area : expected) {
        if (area.Index < 0 || static_cast<size_t>(area.Index) >= records ||
            std::memcmp(oldTable.data() + static_cast<size_t>(area.Index) * RecordSize,
                        area.Record.Bytes, RecordSize) != 0)
            return false;
    }
    return true;
}

// Why the table the hold found may not be rebuilt as asked, if it may not.
RebuildRefusal RefusalFor(const RebuildRequest& request, int64_t records) {
    if (request.Command == RebuildCommand::Replace)
        return RebuildFits(records, 0) &&
                       RebuildFits(static_cast<int64_t>(request.Records.size()), 0)
                   ? RebuildRefusal::None
                   : RebuildRefusal::TooManyAreas;
    const bool grows = request.Command == RebuildCommand::Insert && request.HasNewArea;
    if (!RebuildFits(records, grows ? 1 : 0))
        return RebuildRefusal::TooManyAreas;
    if (grows && records >= MaxAreas)
        return RebuildRefusal::AreaLimit;
    return RebuildRefusal::None;
}

// The new table in one write under a lock of the whole of both tables,
// then one flush. The lock is waited for before anything changes, so a
// record another program keeps locked never finds the table emptied. A
// rewrite that fails answers the fault with the guard still armed: the
// program's end puts the old table back.
StoreFault WriteNewTable(AreaTable& table, const std::vector<uint8_t>& bytes) {
    RebuildHold& hold = table.Guard;
    const int handle = hold.Handle;
    const std::vector<uint8_t>& oldTable = hold.OldTable;
    const int64_t span = static_cast<int64_t>(std::max(bytes.size(), oldTable.size()));
    if (RetryWhileHeld(TransferRetryMs, [&] {
            return platform::LockBytes(handle, 0, span, true);
        }) != platform::FileOk) {
        GiveUp(table);
        return FatalFault(WriteFailed);
    }
    // The guard is set only once the file is empty: a refused emptying has
    // left the table as it was, and putting it back would fail the same way.
    if (platform::TruncateFile(handle) != platform::FileOk) {
        GiveUp(table);
        return FatalFault(WriteFailed);
    }
    ArmGuard(table, GuardStep::PutOldTableBack);
    size_t put = 0;
    if (!bytes.empty() &&
        (platform::WriteBytes(handle, bytes.data(), bytes.size(), put, true) != platform::FileOk ||
         put != bytes.size()))
        return FatalFault(WriteFailed);
    if (platform::FlushToDisk(handle) != platform::FileOk)
        return FatalFault(WriteFailed);
    return {};
}

}  // namespace

std::vector<uint8_t> RebuiltBytes(const std::vector<uint8_t>& old, const RebuildRequest& request) {
    const size_t records = old.size() / RecordSize;
    std::vector<uint8_t> bytes;
    if (request.Command == RebuildCommand::Replace) {
        bytes.reserve(request.Records.size() * RecordSize);
        for (const AreaRecord& record : request.Records)
            bytes.insert(bytes.end(), record.Bytes, record.Bytes + RecordSize);
        return bytes;
    }
    bytes.reserve((records + 1) * RecordSize);
    const size_t at = request.Index < 0 ? records : static_cast<size_t>(request.Index);
    const bool purge = request.Command == RebuildCommand::Purge;
    const bool insert = !purge && request.HasNewArea;
    for (size_t i = 0; i <= records; ++i) {
        if (insert && i == std::min(at, records))
            bytes.insert(bytes.end(), request.NewArea.Bytes, request.NewArea.Bytes + RecordSize);
        if (i == records || (purge && i == at))
            continue;
        const uint8_t* record = old.data() + i * RecordSize;
        bytes.insert(bytes.end(), record, record + RecordSize);
    }
    return bytes;
}

namespace {

// A copy broken off by an end of the program leaves neither its part nor
// the marker behind; the previous backup was never touched.
// The program is ending as this runs, so a removal that fails is not said:
// it answers FileNotFound when the copy had not begun.
void DropUnfinishedBackup(AreaTable& table) {
    platform::RemoveFile(FreshBackupPath().c_str());
    ReleaseRebuildMarker(table.Marker);
}

// The old table goes back through the hold, which is still ours. One that
// cannot be put back is the fault the end then says; the marker stays, and
// the next start mends from the backup.
StoreFault PutOldTableBack(AreaTable& table) {
    RebuildHold& hold = table.Guard;
    const int handle = hold.Handle;
    const std::vector<uint8_t>& oldTable = hold.OldTable;
    size_t put = 0;
    bool back = platform::SeekFile(handle, 0) == platform::FileOk &&
                (oldTable.empty() || platform::WriteBytes(handle, oldTable.data(), oldTable.size(),
                                                          put, true) == platform::FileOk) &&
                put == oldTable.size() &&
                platform::TruncateFileTo(handle, static_cast<int64_t>(oldTable.size())) ==
                    platform::FileOk &&
                platform::FlushToDisk(handle) == platform::FileOk;
    if (!back)
        return FatalFault(CopyBackFailed);
    // The old table is on the disk whole again: as if nothing had changed.
    GiveUp(table);
    return {};
}

}  // namespace

StoreFault RunRebuildGuard(AreaTable& table) {
    const GuardStep step = table.Guard.Step;
    table.Guard.Step = GuardStep::None;
    if (step == GuardStep::DropUnfinishedBackup)
        DropUnfinishedBackup(table);
    if (step == GuardStep::PutOldTableBack)
        return PutOldTableBack(table);
    return {};
}

// The marker is taken before the hold, so that a rebuild left unfinished is
// mended first and no two rebuilds ever run at once; from the hold on, the
// other programs' opens meet a sharing conflict and wait, as for any write.
RebuildOutcome RebuildTable(AreaTable& table, const RebuildRequest& request) {
    RebuildOutcome outcome;
    if (!TakeRebuildMarker(table.Marker, outcome.Found)) {
        outcome.Fault = outcome.Found.Fault;
        outcome.Refusal = RebuildRefusal::MarkerHeld;
        return outcome;
    }
    OpenAreaFile(table, ReadWriteDenyAll);
    if (!AreaFileOpen(table)) {
        ReleaseRebuildMarker(table.Marker);
        outcome.Fault = table.Fault ? table.Fault : FatalFault(BackupFailed);
        return outcome;
    }
    RebuildHold& hold = table.Guard;
    hold = RebuildHold{};
    hold.Handle = table.Open.Handle;
    int64_t size = 0;
    ArmGuard(table, GuardStep::DropUnfinishedBackup);
    NoteResult(table.Fault, platform::FileSize(hold.Handle, size), CountPlace);
    if (table.Fault) {
        outcome.Fault = table.Fault;
        return outcome;
    }
    ArmGuard(table, GuardStep::None);
    outcome.Refusal = RefusalFor(request, size / RecordSize);
    if (outcome.Refusal != RebuildRefusal::None) {
        GiveUp(table);
        return outcome;
    }
    ArmGuard(table, GuardStep::DropUnfinishedBackup);
    ReadHeldTable(table, size);
    if (table.Fault) {
        outcome.Fault = table.Fault;
        return outcome;
    }
    ArmGuard(table, GuardStep::None);
    if (!StillAsRead(hold, request)) {
        GiveUp(table);
        outcome.Refusal = RebuildRefusal::AreaChanged;
        return outcome;
    }

    ArmGuard(table, GuardStep::DropUnfinishedBackup);
    bool made = MakeFreshBackup(hold.Handle, hold.OldTable, hold.Copy);
    ArmGuard(table, GuardStep::None);
    if (!made) {
        GiveUp(table);
        outcome.Fault = FatalFault(BackupFailed);
        return outcome;
    }
    if (!WriteRebuildNote(table.Marker, {request.Command, hold.Copy.Size, hold.Copy.Checksum})) {
        GiveUp(table);
        outcome.Fault = FatalFault(BackupFailed);
        return outcome;
    }

    const std::vector<uint8_t> bytes = RebuiltBytes(hold.OldTable, request);
    outcome.Fault = WriteNewTable(table, bytes);
    if (outcome.Fault)
        return outcome;
    // The marker goes before the guard: an end held until the guard is
    // taken away then finds the new table whole and no rebuild to undo.
    FinishRebuild(table);
    ArmGuard(table, GuardStep::None);
    CloseAreaFile(table);
    hold.OldTable.clear();
    outcome.Records = static_cast<int64_t>(bytes.size() / RecordSize);
    return outcome;
}

bool RebuildFits(int64_t records, int extra) {
    return records + extra <= MostRecords;
}

}  // namespace tarv::editor
