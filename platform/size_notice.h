// What a terminal made smaller than the grid while the program runs shows
// instead of the grid: one line at its top-left. Pure.
#pragma once

#include <string>

namespace tarv::platform {

// The line for a terminal of columns x rows, no wider than it; empty when
// even the shortest form is wider.
std::string SizeNoticeText(int columns, int rows);

// Appends the bytes that clear such a terminal in its own colours and put
// the line at its top-left, the cursor after it.
void AppendSizeNotice(int columns, int rows, std::string& out);

}  // namespace tarv::platform
