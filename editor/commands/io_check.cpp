// The check-and-halt rule.
#include "editor/commands/io_check.h"

#include <cstdio>

#include "console/console_output.h"
#include "editor/commands/failure_advice.h"

namespace tarv::editor {

namespace {

// The segment shown before every place: the program has one code segment.
constexpr uint16_t CodeSegment = 0x0000;

}  // namespace

std::string RuntimeErrorLine(int result, uint16_t place) {
    char line[48];
    std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.", result % 1000,
                  static_cast<unsigned>(CodeSegment), static_cast<unsigned>(place));
    return line;
}

void IoCheck(int result, uint16_t place, std::string_view responseFile) {
    if (result == 0)
        return;
    console::WriteLastLine(RuntimeErrorLine(result, place));
    // Without a screen the line is all a script's log shows: a second one,
    // on standard error, says what happened.
    if (console::PlainConsole()) {
        std::string advice = RuntimeErrorAdvice(result, place, responseFile);
        if (!advice.empty())
            console::WriteNoteLine(advice);
    }
    console::EndProgram(result);
}

}  // namespace tarv::editor
