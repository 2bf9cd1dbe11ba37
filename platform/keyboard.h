// The keyboard: standard input decoded into PC key presses.
#pragma once

#include <cstdint>

namespace tarv::platform {

// One key as the PC keyboard gives it: a character code 1..255, or Char 0
// with the scan code of an extended key. Break is Ctrl-Break (Ctrl-C).
struct KeyPress {
    uint8_t Char = 0;
    uint8_t Scan = 0;
    bool Break = false;
};

// True when a whole key is ready; reads what input is pending without
// waiting, except for the short escape time after a lone ESC.
bool KeyWaiting();

// Takes the next key, waiting as long as needed.
KeyPress ReadKey();

// Sleeps in poll until input arrives or timeoutMs pass.
void WaitForInput(int timeoutMs);

}  // namespace tarv::platform
