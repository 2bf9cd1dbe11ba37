#include "editor/fatal_error.h"

#include "console/console_output.h"

namespace tarv::editor {

namespace {

// The message for a fatal error code; empty for codes nobody raises.
const char* FatalMessage(uint8_t code) {
    switch (code) {
        case 3:
            return "An error occurred writing to TARVREA.DAT!";
        case 4:
            return "An error occurred reading TARVREA.$$$!";
        case 5:
            return "An error occurred copying data files!";
        case 6:
            return "Unable to create backup file!";
        case 8:
            return "TARVREA.DAT not found!";
        default:
            return "";
    }
}

}  // namespace

// One line of text, then a line holding only the bell.
void FatalFileError(uint8_t code) {
    console::WriteConsoleLine(FatalMessage(code));
    console::WriteConsoleLine("\a");
    console::EndProgram(1);
}

}  // namespace tarv::editor
