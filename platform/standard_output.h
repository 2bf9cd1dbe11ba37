// Data written to standard output as it is, for output meant for other
// programs (the table listing).
#pragma once

#include <string_view>

namespace tarv::platform {

// Writes all of bytes, retrying partial writes and interruptions; 0, or the
// result code of the write that failed (101 for a full disk).
int WriteStandardOutput(std::string_view bytes);

// The same on standard error, for the plain lines of a run without a screen.
int WriteStandardError(std::string_view bytes);

}  // namespace tarv::platform
