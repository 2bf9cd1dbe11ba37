// Flags set by the signal handlers, taken by the main path.
#pragma once

namespace tarv::platform {

// True once after SIGINT arrived (treated as Ctrl-Break).
bool TakeBreakSignal();

// True once after the terminal changed size (SIGWINCH).
bool TakeResizeSignal();

}  // namespace tarv::platform
