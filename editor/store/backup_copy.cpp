#include "editor/store/backup_copy.h"

#include <string>

#include "editor/store/area_names.h"
#include "editor/store/checksum.h"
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

bool CopyInto(int table, const std::vector<uint8_t>& bytes, Backup& made) {
    int out = -1;
    if (CreateFresh(table, out) != platform::FileOk)
        return false;
    size_t put = 0;
    bool whole = (bytes.empty() || platform::WriteBytes(out, bytes.data(), bytes.size(), put,
                                                        true) == platform::FileOk) &&
                 put == bytes.size() && platform::FlushToDisk(out) == platform::FileOk &&
                 platform::RenameFile(FreshBackupPath().c_str(), ScratchFilePath().c_str()) ==
                     platform::FileOk;
    if (!whole)
        platform::RemoveFile(FreshBackupPath().c_str());
    // The name counts only once the folder that holds it is on the disk.
    if (!whole || platform::FlushDirectoryOf(ScratchFilePath().c_str()) != platform::FileOk) {
        platform::CloseFile(out);
        return false;
    }
    const int64_t size = static_cast<int64_t>(bytes.size());
    made = {out, platform::IdentityOf(out), size, Crc32(0, bytes.data(), bytes.size())};
    return true;
}

}  // namespace

// The copy is made from the bytes the hold read, so it is the table as the
// rebuild found it, whatever has the scratch name meanwhile.
bool MakeFreshBackup(int table, const std::vector<uint8_t>& bytes, Backup& made) {
    BindScratchFile();
    return !ScratchIsTheTable(table) && CopyInto(table, bytes, made);
}

}  // namespace tarv::editor
