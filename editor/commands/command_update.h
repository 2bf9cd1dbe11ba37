// The command-line update: one area's security level set from /a and /s,
// without any dialogue.
#pragma once

#include <string>

#include "editor/commands/command_line.h"
#include "editor/store/area_change.h"
#include "editor/store/area_table.h"

namespace tarv::editor {

// How the update ended: the exit code, the lines ("\n" between them) to
// show after the exit screen (empty after a good update), and for a record
// that failed what happened, in plain words, for standard error.
struct UpdateOutcome {
    int ExitCode = 0;
    std::string Message;
    std::string Advice = {};
    // Message goes to standard error when there is no screen.
    bool OnStandardError = false;
};

// Sets the security level of area /a to the low 16 bits of /s; every other
// byte of the record goes back as it was read. Nothing is read or written
// unless /a names an existing area and /s is a number (else exit code 2 and
// the reason and the short usage), and nothing is written unless the read filled the record (the
// failing result code and a line saying so). The write lands only on the
// record as it was read; one that changed meanwhile is read again and the
// change tried on the record now there, for the retry time.
UpdateOutcome UpdateFromCommandLine(const CommandLine& line, AreaTable& table);

// The usage, ending with the range of /a for the areas of table.
std::string UsageLine(const AreaTable& table);

}  // namespace tarv::editor
