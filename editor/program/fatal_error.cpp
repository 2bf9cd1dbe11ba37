#include "editor/program/fatal_error.h"

#include <string>

#include "console/console_output.h"

namespace tarv::editor {

namespace {

const char* FatalMessage(FatalCode code) {
    switch (code) {
        case FatalCode::WriteFailed:
            return "An error occurred writing to TARVREA.DAT!";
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

// One line of text, then a line holding only the bell; on the screen the
// bell rings at the end of the text, so that the shell's prompt comes on the
// next line.
void FatalFileError(FatalCode code) {
    if (console::PlainConsole()) {
        console::WriteConsoleLine(FatalMessage(code));
        console::WriteConsoleLine("\a");
    } else {
        console::WriteLastLine(std::string(FatalMessage(code)) + "\a");
    }
    console::EndProgram(1);
}

}  // namespace tarv::editor
