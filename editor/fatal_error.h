// The numbered fatal file errors.
#pragma once

#include <cstdint>

namespace tarv::editor {

// The numbered fatal file errors there are.
enum class FatalCode : uint8_t {
    WriteFailed = 3,
    ReadBackupFailed = 4,
    CopyBackFailed = 5,
    BackupFailed = 6,
    AreaFileMissing = 8,
};

// Writes the message for code at the cursor, rings the bell and ends the
// program with exit code 1. The area file is left as it is.
[[noreturn]] void FatalFileError(FatalCode code);

}  // namespace tarv::editor
