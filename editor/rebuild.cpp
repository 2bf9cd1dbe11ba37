#include "editor/rebuild.h"

#include <vector>

#include "console/exit_guard.h"
#include "editor/area_file.h"
#include "editor/backup_copy.h"
#include "editor/copy_file.h"
#include "editor/fatal_error.h"
#include "editor/notice.h"
#include "editor/record_read.h"
#include "editor/record_write.h"
#include "platform/durable_files.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr FatalCode WriteFailed = FatalCode::WriteFailed;
constexpr FatalCode ReadBackupFailed = FatalCode::ReadBackupFailed;
constexpr FatalCode CopyBackFailed = FatalCode::CopyBackFailed;
constexpr FatalCode BackupFailed = FatalCode::BackupFailed;

Backup backup;
// Records another program added while the table was rebuilt, to go after
// the rebuilt ones.
std::vector<AreaRecord> foreign;
// The records of the rebuilt table written so far.
int16_t rebuilt = 0;

// The backup is let go and the marker removed: the table is whole.
void FinishRebuild() {
    ReleaseRebuildMarker();
    platform::CloseFile(backup.Handle);
    backup = {};
    foreign.clear();
}

// The area file, held open in compatibility mode, gets the backup's bytes
// through the descriptor made with it, whatever has the name now. A copy
// that fails takes the guard away first, so that the end it causes does not
// copy a second time; the marker stays, and the next start tries again.
void CopyBackFromBackup() {
    CloseAreaFile();
    OpenAreaFile(ReadWriteCompat);
    if (CopyHandleOver(backup.Handle, AreaFilePath()) != CopyDone) {
        console::SetExitGuard(nullptr);
        FatalFileError(CopyBackFailed);
    }
    CloseAreaFile();
    FinishRebuild();
}

// A failed step of the rebuild: the guard copies the table back as the
// program ends.
void RebuildStepFailed(FatalCode error) {
    FatalFileError(error);
}

// A copy broken off by an end of the program leaves neither its part nor
// the marker behind; the previous backup was never touched.
void DropUnfinishedBackup() {
    platform::RemoveFile(FreshBackupPath().c_str());
    ReleaseRebuildMarker();
}

}  // namespace

// The marker is taken before the copy, so no two rebuilds ever copy at once
// and no other program reads the table while it is short.
int64_t BeginRebuild(RebuildCommand command) {
    MendOutcome found;
    if (!TakeRebuildMarker(found)) {
        ShowNotice(found.First, found.Second);
        return -1;
    }
    console::SetExitGuard(DropUnfinishedBackup);
    bool made = MakeFreshBackup(backup);
    console::SetExitGuard(nullptr);
    if (!made) {
        ReleaseRebuildMarker();
        FatalFileError(BackupFailed);
    }
    SetRebuildBackup(backup.Identity);
    if (!WriteRebuildNote({command, backup.Size, backup.Checksum})) {
        FinishRebuild();
        FatalFileError(BackupFailed);
    }
    return backup.Size / RecordSize;
}

bool RebuildFits(int64_t records, int extra) {
    return records + extra <= MostRecords;
}

void ShowTooManyAreas() {
    ShowNotice("More than 32767 areas: insert and purge cannot renumber them!");
}

void AbandonRebuild() {
    FinishRebuild();
}

// The guard is set only once the file is empty: a refused emptying has
// left the table as it was, and putting it back would fail the same way.
void EmptyAreaFile() {
    if (platform::TruncateFile(AreaFileHandle()) != platform::FileOk) {
        FinishRebuild();
        FatalFileError(WriteFailed);
    }
    rebuilt = 0;
    console::SetExitGuard(CopyBackFromBackup);
}

// A failed scratch read would otherwise write the record before it twice,
// and a dropped write would lose an area.
void CopyScratchRecord(int16_t from, int16_t to, AreaRecord& work) {
    AreaRead read = ReadScratchArea(from);
    TakeReadBytes(work, read);
    if (read.Result != platform::FileOk)
        RebuildStepFailed(ReadBackupFailed);
    WriteRebuiltRecord(to, work);
}

void WriteRebuiltRecord(int16_t to, const AreaRecord& record) {
    if (WriteRebuiltArea(to, record, foreign) != platform::FileOk)
        RebuildStepFailed(WriteFailed);
    rebuilt = static_cast<int16_t>(to + 1);
}

// The records others added go back after the rebuilt ones, in their order;
// each write may find more. Then the table is flushed before the marker
// goes, so a power loss later finds the new table or the marker.
void EndRebuild(int16_t out, AreaRecord& work) {
    for (size_t i = 0; i < foreign.size() && out < MostRecords; ++i) {
        work = foreign[i];
        WriteRebuiltRecord(out++, work);
    }
    OpenAreaFile(ReadDenyNone);
    if (platform::FlushToDisk(AreaFileHandle()) != platform::FileOk)
        RebuildStepFailed(WriteFailed);
    CloseAreaFile();
    // The marker goes before the guard: an end held until the guard is
    // taken away then finds the new table whole and no rebuild to undo.
    FinishRebuild();
    console::SetExitGuard(nullptr);
}

// Kept under the guard while it copies, so that a signal meanwhile still
// finds the table put back. Areas another program appended meanwhile follow
// the table put back, as they would have followed the rebuilt one.
void RestoreFromScratch(AreaTable& table, AreaRecord& work) {
    console::SetExitGuard(CopyBackFromBackup);
    std::vector<AreaRecord> appended = foreign;
    if (TakeAreasFrom(rebuilt, appended) != platform::FileOk)
        RebuildStepFailed(WriteFailed);
    CopyBackFromBackup();
    console::SetExitGuard(nullptr);
    for (const AreaRecord& record : appended) {
        work = record;
        int16_t at = 0;
        AppendArea(work, at);
    }
    CountAreas(table, ReadDenyWrite);
}

}  // namespace tarv::editor
