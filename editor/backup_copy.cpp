#include "editor/backup_copy.h"

#include <string>

#include "editor/area_file.h"
#include "editor/area_names.h"
#include "editor/copy_file.h"
#include "editor/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

// A leftover of a copy that never got its name (a kill during the copy) is
// removed once and the creation tried again.
int CreateFresh(int table, int& out) {
    int result = platform::CreateFreshLike(FreshBackupPath().c_str(), table, out);
    if (result == platform::FileExists &&
        platform::RemoveFile(FreshBackupPath().c_str()) == platform::FileOk)
        result = platform::CreateFreshLike(FreshBackupPath().c_str(), table, out);
    return result;
}

// The scratch name leads to the table (a link either way): writing the copy
// there would empty both.
bool ScratchIsTheTable(int table) {
    platform::FileIdentity scratch = platform::IdentityOfName(ScratchFilePath().c_str());
    return scratch.Known && scratch == platform::IdentityOf(table);
}

bool CopyInto(int table, Backup& made) {
    int out = -1;
    if (CreateFresh(table, out) != platform::FileOk)
        return false;
    uint32_t crc = 0;
    int64_t size = 0;
    bool whole = CopyBetween(table, out, &crc) &&
                 platform::FileSize(out, size) == platform::FileOk &&
                 platform::RenameFile(FreshBackupPath().c_str(), ScratchFilePath().c_str()) ==
                     platform::FileOk;
    if (!whole)
        platform::RemoveFile(FreshBackupPath().c_str());
    // The name counts only once the folder that holds it is on the disk.
    if (!whole || platform::FlushDirectoryOf(ScratchFilePath().c_str()) != platform::FileOk) {
        platform::CloseFile(out);
        return false;
    }
    made = {out, platform::IdentityOf(out), size, crc};
    return true;
}

}  // namespace

bool MakeFreshBackup(Backup& made) {
    BindScratchFile();
    int table = -1;
    RetryWhileHeld(OpenRetryMs, [&] {
        return platform::OpenFile(AreaFilePath().c_str(), CompatOpenMode(), table);
    });
    if (table < 0)
        return false;
    bool done = !ScratchIsTheTable(table) && CopyInto(table, made);
    platform::CloseFile(table);
    return done;
}

}  // namespace tarv::editor
