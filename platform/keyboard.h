// The keyboard: standard input decoded into PC key presses.
#pragma once

#include <cstdint>

#include "platform/key_press.h"
#include "platform/pointer_track.h"

namespace tarv::platform {

// True when a whole key is ready; reads what input is pending without
// waiting, except for the short escape time after a lone ESC.
bool KeyWaiting();

// The same among the bytes already read, so without a system call unless a
// lone ESC's escape time is waited: for a loop that reads in WaitForInput.
bool KeyQueued();

// The next key, when one is ready now (what input is pending is read, as
// KeyWaiting does), left in place for ReadKey.
bool PeekKey(KeyPress& key);
// True when the first ready key came in a paste (or is a paste's end).
bool PastedKeyFirst();

// Takes the next key, waiting as long as needed. While SIGTERM, SIGHUP or
// a lost terminal is held for the caller (signals.h), it gives an empty key
// (no character, no scan code) once one has come.
KeyPress ReadKey();

// Sleeps in poll until input arrives or timeoutMs pass, and reads what
// arrived; Ctrl-Break, a repaint or a held end cut it short.
void WaitForInput(int timeoutMs);

// True when TARV_MOUSE=1 asks for the pointer and the terminal is ours; the
// first such call turns the terminal's pointer reports on.
bool StartPointer();

// From now on the pointer stands on (column, row), counted from 0; later
// motion moves it from there.
void PlacePointer(int column, int row);

// Takes what input is pending without waiting for more, then gives the
// pointer's buttons and cell. A press is reported once even when the
// button went up again before the reading.
PointerState ReadPointer();

// Forgets presses of one button that have not been read yet.
void DiscardPointerPresses(bool left);

}  // namespace tarv::platform
