// The check-and-halt rule for file operations the editor does not handle.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv::editor {

// When result is not 0: writes "Runtime error NNN at XXXX:YYYY." at the
// cursor, leaves the terminal as it was found and ends the program with
// result as exit code. place names the failing operation in the line; each
// call site has its own (the record operations use 0x0100 to 0x01FF);
// responseFile names the response file for the steps that read it.
void IoCheck(int result, uint16_t place, std::string_view responseFile = {});

// The line IoCheck writes for result at place.
std::string RuntimeErrorLine(int result, uint16_t place);

}  // namespace tarv::editor
