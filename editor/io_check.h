// The check-and-halt rule for file operations the editor does not handle.
#pragma once

#include <cstdint>

namespace tarv::editor {

// When result is not 0: writes "Runtime error NNN at XXXX:YYYY." at the
// cursor, leaves the terminal as it was found and ends the program with
// result as exit code. place names the failing operation in the line.
void IoCheck(int result, uint16_t place);

}  // namespace tarv::editor
