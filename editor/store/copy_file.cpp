#include "editor/store/copy_file.h"

#include <cstddef>
#include <string>

#include "editor/store/area_names.h"
#include "editor/store/checksum.h"
#include "editor/store/io_places.h"
#include "editor/store/retry.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr uint8_t CopyOpenMode = platform::AccessReadWrite | platform::ShareCompat;

}  // namespace

namespace {

constexpr size_t BlockSize = 2048;

uint8_t block[BlockSize];

// The sysop's table may be a link to the board's real one, and is written
// through it; every other target (the scratch copy) never is.
bool WrittenThroughLink(const std::string& target) {
    return target == AreaFilePath();
}

}  // namespace

// Reads and writes wait out another program's hold like every access; a
// full disk shows as a short count, not as a failure.
bool CopyBetween(int in, int out, uint32_t* crc, StoreFault& fault) {
    size_t got = 0;
    size_t put = 0;
    int64_t at = 0;
    do {
        if (!NoteResult(fault,
                        RetryWhileHeld(TransferRetryMs,
                                       [&] {
                                           platform::SeekFile(in, at);
                                           return platform::ReadBytes(in, block, BlockSize, got);
                                       }),
                        CopyReadPlace))
            return false;
        put = 0;
        if (got > 0) {
            int result = RetryWhileHeld(TransferRetryMs, [&] {
                platform::SeekFile(out, at);
                return platform::WriteBytes(out, block, got, put);
            });
            if (result == platform::DiskWriteError)
                result = platform::FileOk;
            if (!NoteResult(fault, result, CopyWritePlace))
                return false;
            if (crc != nullptr)
                *crc = Crc32(*crc, block, put);
        }
        at += static_cast<int64_t>(put);
    } while (got > 0 && put == got);
    return put == got && platform::FlushToDisk(out) == platform::FileOk;
}

// The source opens as every open outside the record operations does: read
// and write in compatibility mode.
uint8_t CopyFile(const platform::ShortString& source, const platform::ShortString& target,
                 StoreFault& fault) {
    if (source == target)
        return CopySameName;
    std::string from = source.str();
    int in = -1;
    RetryWhileHeld(OpenRetryMs, [&] { return platform::OpenFile(from.c_str(), CopyOpenMode, in); });
    if (in < 0)
        return CopyNoSource;
    uint8_t result = CopyHandleOver(in, target, fault);
    if (result == CopyNoTarget || fault) {
        platform::CloseFile(in);
        return result;
    }
    NoteResult(fault, platform::CloseFile(in), CopyCloseSourcePlace);
    return result;
}

// The copy is on the disk, name and all, before the caller goes on: the
// scratch copy is the only whole table once the table is emptied, and the
// copy back is the table itself. A copy that cannot be put there counts as
// one that did not fit.
uint8_t CopyHandleOver(int in, const platform::ShortString& target, StoreFault& fault) {
    std::string to = target.str();
    int out = -1;
    RetryWhileHeld(OpenRetryMs,
                   [&] { return platform::CreateFile(to.c_str(), out, WrittenThroughLink(to)); });
    if (out < 0)
        return CopyNoTarget;
    bool whole = CopyBetween(in, out, nullptr, fault);
    if (fault) {
        platform::CloseFile(out);
        return CopyTargetFull;
    }
    if (!NoteResult(fault, platform::CloseFile(out), CopyCloseTargetPlace))
        return CopyTargetFull;
    whole = whole && platform::FlushDirectoryOf(to.c_str()) == platform::FileOk;
    return whole ? CopyDone : CopyTargetFull;
}

}  // namespace tarv::editor
