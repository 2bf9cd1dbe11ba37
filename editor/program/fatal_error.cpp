#include "editor/program/fatal_error.h"

#include "console/console_output.h"

namespace tarv::editor {

namespace {

const char* FatalMessage(FatalCode code) {
    switch (code) {
        case FatalCode::WriteFailed:
            return "An error occurred writing to TARVREA.DAT!";
        case FatalCode::ReadBackupFailed:
            return "An error occurred reading TARVREA.$$$!";
        case FatalCode::CopyBackFailed:
            return "An error occurred copying data files!";
        case FatalCode::BackupFailed:
            return "Unable to create backup file!";
        case FatalCode::AreaFileMissing:
            return "TARVREA.DAT not found!";
    }
    return "";
}

}  // namespace

// One line of text, then a line holding only the bell.
void FatalFileError(FatalCode code) {
    console::WriteConsoleLine(FatalMessage(code));
    console::WriteConsoleLine("\a");
    console::EndProgram(1);
}

}  // namespace tarv::editor
