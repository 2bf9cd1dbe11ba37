#include "editor/rebuild.h"

#include <algorithm>
#include <cstring>

#include "console/exit_guard.h"
#include "editor/area_file.h"
#include "editor/area_limit.h"
#include "editor/area_table.h"
#include "editor/backup_copy.h"
#include "editor/fatal_error.h"
#include "editor/io_check.h"
#include "editor/io_places.h"
#include "editor/notice.h"
#include "editor/record_write.h"
#include "editor/retry.h"
#include "platform/durable_files.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr FatalCode WriteFailed = FatalCode::WriteFailed;
constexpr FatalCode CopyBackFailed = FatalCode::CopyBackFailed;
constexpr FatalCode BackupFailed = FatalCode::BackupFailed;

Backup backup;
// The table as the hold read it: what a failed rewrite puts back.
std::vector<uint8_t> oldTable;

// The backup is let go and the marker removed: the table is whole.
void FinishRebuild() {
    ReleaseRebuildMarker();
    platform::CloseFile(backup.Handle);
    backup = {};
}

// Nothing was changed: the marker goes and the table is let go.
void GiveUp() {
    FinishRebuild();
    CloseAreaFile();
    oldTable.clear();
}

// A copy broken off by an end of the program leaves neither its part nor
// the marker behind; the previous backup was never touched.
void DropUnfinishedBackup() {
    platform::RemoveFile(FreshBackupPath().c_str());
    ReleaseRebuildMarker();
}

// The old table goes back through the hold, which is still ours. One that
// cannot be put back takes the guard away first, so that the end it causes
// does not try again; the marker stays, and the next start mends from the
// backup.
void PutOldTableBack() {
    const int handle = AreaFileHandle();
    size_t put = 0;
    bool back = platform::SeekFile(handle, 0) == platform::FileOk &&
                (oldTable.empty() || platform::WriteBytes(handle, oldTable.data(), oldTable.size(),
                                                          put, true) == platform::FileOk) &&
                put == oldTable.size() &&
                platform::TruncateFileTo(handle, static_cast<int64_t>(oldTable.size())) ==
                    platform::FileOk &&
                platform::FlushToDisk(handle) == platform::FileOk;
    if (!back) {
        console::SetExitGuard(nullptr);
        FatalFileError(CopyBackFailed);
    }
    GiveUp();
}

// The whole table through the hold, waiting out a record another program
// keeps locked; one held past the retries ends the program.
void ReadHeldTable(int handle, int64_t size) {
    oldTable.assign(static_cast<size_t>(size), 0);
    size_t got = 0;
    IoCheck(RetryWhileHeld(TransferRetryMs,
                           [&] {
                               platform::SeekFile(handle, 0);
                               return platform::ReadBytes(handle, oldTable.data(), oldTable.size(),
                                                          got);
                           }),
            CopyReadPlace);
    oldTable.resize(got);
}

bool StillAsRead(const std::vector<ExpectedArea>& expected) {
    const size_t records = oldTable.size() / RecordSize;
    for (const ExpectedArea& area : expected) {
        if (area.Index < 0 || static_cast<size_t>(area.Index) >= records ||
            std::memcmp(oldTable.data() + static_cast<size_t>(area.Index) * RecordSize,
                        area.Record.Bytes, RecordSize) != 0)
            return false;
    }
    return true;
}

// Whether the table the hold found may be rebuilt as asked; a pop-up says
// why not.
bool MayRebuild(const RebuildRequest& request, int64_t records) {
    const bool grows = request.Command == RebuildCommand::Insert && request.HasNewArea;
    if (!RebuildFits(records, grows ? 1 : 0)) {
        GiveUp();
        ShowTooManyAreas();
        return false;
    }
    if (grows && records >= MaxAreas) {
        GiveUp();
        ShowAreaLimit();
        return false;
    }
    return true;
}

// The new table in one write under a lock of the whole of both tables,
// then one flush. The lock is waited for before anything changes, so a
// record another program keeps locked never finds the table emptied.
void WriteNewTable(int handle, const std::vector<uint8_t>& bytes) {
    const int64_t span = static_cast<int64_t>(std::max(bytes.size(), oldTable.size()));
    if (RetryWhileHeld(TransferRetryMs, [&] {
            return platform::LockBytes(handle, 0, span, true);
        }) != platform::FileOk) {
        GiveUp();
        FatalFileError(WriteFailed);
    }
    // The guard is set only once the file is empty: a refused emptying has
    // left the table as it was, and putting it back would fail the same way.
    if (platform::TruncateFile(handle) != platform::FileOk) {
        GiveUp();
        FatalFileError(WriteFailed);
    }
    console::SetExitGuard(PutOldTableBack);
    size_t put = 0;
    if (!bytes.empty() &&
        (platform::WriteBytes(handle, bytes.data(), bytes.size(), put, true) != platform::FileOk ||
         put != bytes.size()))
        FatalFileError(WriteFailed);
    if (platform::FlushToDisk(handle) != platform::FileOk)
        FatalFileError(WriteFailed);
}

}  // namespace

std::vector<uint8_t> RebuiltBytes(const std::vector<uint8_t>& old, const RebuildRequest& request) {
    const size_t records = old.size() / RecordSize;
    std::vector<uint8_t> bytes;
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

// The marker is taken before the hold, so that a rebuild left unfinished is
// mended first and no two rebuilds ever run at once; from the hold on, the
// other programs' opens meet a sharing conflict and wait, as for any write.
int64_t RebuildTable(const RebuildRequest& request) {
    MendOutcome found;
    if (!TakeRebuildMarker(found)) {
        ShowNotice(found.First, found.Second);
        return -1;
    }
    OpenAreaFile(ReadWriteDenyAll);
    if (!AreaFileOpen()) {
        ReleaseRebuildMarker();
        FatalFileError(BackupFailed);
    }
    const int handle = AreaFileHandle();
    int64_t size = 0;
    console::SetExitGuard(DropUnfinishedBackup);
    IoCheck(platform::FileSize(handle, size), CountPlace);
    console::SetExitGuard(nullptr);
    if (!MayRebuild(request, size / RecordSize))
        return -1;
    console::SetExitGuard(DropUnfinishedBackup);
    ReadHeldTable(handle, size);
    console::SetExitGuard(nullptr);
    if (!StillAsRead(request.Expected)) {
        GiveUp();
        ShowAreaChanged();
        return -1;
    }

    console::SetExitGuard(DropUnfinishedBackup);
    bool made = MakeFreshBackup(handle, oldTable, backup);
    console::SetExitGuard(nullptr);
    if (!made) {
        GiveUp();
        FatalFileError(BackupFailed);
    }
    SetRebuildBackup(backup.Identity);
    if (!WriteRebuildNote({request.Command, backup.Size, backup.Checksum})) {
        GiveUp();
        FatalFileError(BackupFailed);
    }

    const std::vector<uint8_t> bytes = RebuiltBytes(oldTable, request);
    WriteNewTable(handle, bytes);
    // The marker goes before the guard: an end held until the guard is
    // taken away then finds the new table whole and no rebuild to undo.
    FinishRebuild();
    console::SetExitGuard(nullptr);
    CloseAreaFile();
    oldTable.clear();
    return static_cast<int64_t>(bytes.size() / RecordSize);
}

bool RebuildFits(int64_t records, int extra) {
    return records + extra <= MostRecords;
}

void ShowTooManyAreas() {
    ShowNotice("More than 32767 areas: insert and purge cannot renumber them!");
}

}  // namespace tarv::editor
