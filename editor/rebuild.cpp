#include "editor/rebuild.h"

#include "console/exit_guard.h"
#include "editor/area_file.h"
#include "editor/copy_file.h"
#include "editor/fatal_error.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// The error numbers of FatalFileError.
constexpr uint8_t WriteFailed = 3;
constexpr uint8_t CopyBackFailed = 5;
constexpr uint8_t BackupFailed = 6;

// The area file, held open in compatibility mode, gets the scratch file's
// bytes. A copy that fails takes the guard away first, so that the end it
// causes does not copy a second time.
void CopyBackFromScratch() {
    CloseAreaFile();
    OpenAreaFile(ReadWriteCompat);
    if (CopyFile(ScratchFilePath(), AreaFilePath()) != CopyDone) {
        console::SetExitGuard(nullptr);
        FatalFileError(CopyBackFailed);
    }
}

// The guard: the copy back, then the end that was under way goes on.
void CopyBackBeforeTheEnd() {
    CopyBackFromScratch();
    CloseAreaFile();
}

// A failed step of the rebuild: the guard copies the table back as the
// program ends.
void RebuildStepFailed() {
    FatalFileError(WriteFailed);
}

}  // namespace

int64_t MakeScratchCopy() {
    BindScratchFile();
    OpenScratchFile(ReadWriteCompat);
    if (CopyFile(AreaFilePath(), ScratchFilePath()) != CopyDone)
        FatalFileError(BackupFailed);
    return CountScratchAreas();
}

bool RebuildFits(int64_t records, int extra) {
    return records + extra <= MostRecords;
}

// The guard is set only once the file is empty: a refused emptying has
// left the table as it was, and putting it back would fail the same way.
void EmptyAreaFile() {
    if (platform::TruncateFile(AreaFileHandle()) != platform::FileOk)
        FatalFileError(WriteFailed);
    console::SetExitGuard(CopyBackBeforeTheEnd);
}

// A failed scratch read would otherwise write the record before it twice,
// and a dropped write would lose an area.
void CopyScratchRecord(int16_t from, int16_t to) {
    if (ReadScratchArea(from) != platform::FileOk)
        RebuildStepFailed();
    WriteRebuiltRecord(to);
}

void WriteRebuiltRecord(int16_t to) {
    if (WriteArea(to) != platform::FileOk)
        RebuildStepFailed();
}

void EndRebuild() {
    console::SetExitGuard(nullptr);
}

// Kept under the guard while it copies, so that a signal meanwhile still
// finds the table put back.
void RestoreFromScratch() {
    console::SetExitGuard(CopyBackBeforeTheEnd);
    CopyBackFromScratch();
    console::SetExitGuard(nullptr);
    CountAreas(ReadDenyWrite);
}

}  // namespace tarv::editor
