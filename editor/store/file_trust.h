// Which files beside the table are its own: the rebuild marker and the
// backup are acted on only when nobody who may not change the table could
// have made or changed them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_facts.h"

namespace tarv::editor {

enum class FileTrust : uint8_t {
    Trusted,
    Unreadable,      // there, but it cannot be opened for reading
    NotPlain,        // a link, a FIFO, a device, a folder
    OtherDevice,     // not on the table's file system
    OtherOwner,      // owned by neither the table's owner nor root
    WiderWrite,      // writable by someone the table does not let write
    TheTableItself,  // the same file as the table
};

// The judgement of file (as it was opened) against the table. The owner
// and root may change the table whatever its bits say; the group and
// everyone else may write the file only where they may write the table.
FileTrust JudgeFile(const platform::FileFacts& file, const platform::FileFacts& table);

// The same for a file opened with OpenToInspect's code.
FileTrust JudgeOpened(int code, int fd, const platform::FileFacts& table);

// "NAME is not trusted: the reason."
std::string DistrustLine(const std::string& name, FileTrust trust);

}  // namespace tarv::editor
