// Key fetching with an idle hook, and the timed wait after pop-ups.
#pragma once

#include <cstdint>
#include <functional>

namespace tarv::console {

// Runs on every polling pass of FetchKey; a painter made with what it paints
// and where, so that nothing is assigned before each wait.
using IdleProc = std::function<void()>;

// True when a pointing device is in use (enables the pointer codes). There
// is one keyboard and one pointer, so this stays module-wide.
extern bool mousePresent;

// Keyboard start-up: pointer test and the do-nothing idle hook.
void StartKeyboard();

// The hook the next waits run (an empty one: none); kept with the one
// keyboard until it is set again.
void SetIdleHook(IdleProc hook);

// What a paste may do where keys are waited for: at an open field its first
// line is typed in; anywhere else (the default) nothing is taken. Whatever a
// paste brings that is not taken is dropped with one refusal beep, so a
// paste never runs a command.
enum class PasteUse : uint8_t { Refuse, FirstLine };

// Sets what pastes do from now on; gives the use it replaces.
PasteUse SetPasteUse(PasteUse use);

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

}  // namespace tarv::console
