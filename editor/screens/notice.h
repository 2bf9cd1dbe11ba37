// Messages of the editor's own beside the fixed ones: a pop-up on the browse
// screen, and the plain line of a run without one.
#pragma once

#include <string_view>

namespace tarv::editor {

// The two-tone beep and a framed pop-up of one or two lines over the
// middle of the screen, for three seconds or until a key (which is used up).
void ShowNotice(std::string_view line, std::string_view second = {});

// One plain line: on the screen at the cursor when there is one, else on
// standard error.
void SayPlainLine(std::string_view line);

// The line, then the end of the program with code.
[[noreturn]] void EndWithPlainLine(std::string_view line, int code);

}  // namespace tarv::editor
