// Console text as plain UTF-8 for a terminal that is not drawn on, or a file
// or pipe. Pure.
#pragma once

#include <string>
#include <string_view>

namespace tarv::platform {

// Appends text (code page 437) as UTF-8: the bell, line feed and carriage
// return pass as they are, every other control byte shows as its picture.
// With rawOutput (no output processing in force) a line feed gets its
// carriage return.
void AppendPlainText(std::string_view text, bool rawOutput, std::string& out);

}  // namespace tarv::platform
