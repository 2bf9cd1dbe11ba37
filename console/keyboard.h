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
// rebuilt it comes back as code 26, which no command takes. A typed
// character beyond ASCII comes back as code 0, which no command takes.
uint8_t FetchKey();

// A key as a field takes it: Code as FetchKey gives it, and for a typed
// character beyond ASCII (Code 0) its code page byte, 128 to 255, in Glyph,
// or Glyph 0 when the code page has no glyph for it.
struct FieldKey {
    uint8_t Code = 0;
    uint8_t Glyph = 0;
};

// FetchKey, with the typed characters beyond ASCII that FetchKey gives as
// code 0 told apart.
FieldKey FetchFieldKey();

// Takes the next key when it has come already and is a character that
// wanted accepts; any other key stays for FetchKey. No waiting.
bool TakeTypedAheadKey(bool (*wanted)(uint8_t), uint8_t& code);

// Between the slices of a wait for another program: the idle hook runs (the
// clock keeps going), the screen is shown, and keys typed meanwhile are
// read in, to be taken in order once the wait is over.
void KeepAlive();

// Waits up to (ms div 100 - 1) x 100 ms in 100 ms steps; a key ends it and is
// consumed.
void WaitKeyOrTime(int16_t ms);

}  // namespace tarv::console
