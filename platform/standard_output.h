// Data written to standard output as it is, for output meant for other
// programs (the table listing), and notes on standard error.
#pragma once

#include <string_view>

namespace tarv::platform {

// Writes all of bytes, retrying partial writes and interruptions; 0, or the
// result code of the write that failed (101 for a full disk).
int WriteStandardOutput(std::string_view bytes);

// The same on standard error, for notes beside what standard output carries.
int WriteStandardError(std::string_view bytes);

}  // namespace tarv::platform
