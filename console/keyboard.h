// Key fetching with an idle hook, and the timed wait after pop-ups.
#pragma once

#include <cstdint>

namespace tarv::console {

using IdleProc = void (*)();

// True when a pointing device is in use (enables the pointer codes).
extern bool MousePresent;

// Keyboard start-up: pointer test and the do-nothing idle hook.
void StartKeyboard();

void SetIdleHook(IdleProc hook);

// Waits for a key, calling the idle hook on every polling pass. Characters
// come back as their codes, extended keys translated (scan + 128 or + 6).
// Ctrl-Break writes "^C" and ends the program with exit code 255. Ctrl-Z
// stops the program where a job-control shell is there (the screen comes
// back whole on `fg`) and is otherwise dropped; while a file is half
// rebuilt it comes back as code 26, which no command takes.
uint8_t FetchKey();

// Waits up to (ms div 100 - 1) x 100 ms in 100 ms steps; a key ends it and is
// consumed.
void WaitKeyOrTime(int16_t ms);

// Translates an extended key's scan code to its key code; false when the
// key is dropped.
bool TranslateScanCode(uint8_t scan, uint8_t& code);

}  // namespace tarv::console
