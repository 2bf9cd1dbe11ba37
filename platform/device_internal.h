// Between the platform's devices only: the terminal's async-signal-safe
// steps the signal handlers take, and the waits the handlers end.
#pragma once

#include <stddef.h>
#include <time.h>

#include "platform/end_cause.h"

namespace tarv::platform {

// The terminal (terminal.cpp). Only async-signal-safe calls, and each runs
// with the other handled signals blocked (inside a handler, or masked).

// Gives the terminal back (reset string, saved modes) for good.
void LeaveTerminalNow();

// Puts the terminal back as found before a stop, keeping the claim.
void SuspendTerminalNow();

// Takes the terminal again after a continue when the process is in the
// foreground, and asks for a full repaint.
void ResumeTerminalNow();

// The keyboard (keyboard.cpp).

// Bytes the terminal device read while it waited for the terminal's
// answers: they were typed, and go to the keyboard before anything read
// later.
void KeepTypedAhead(const char* bytes, size_t count);

// The signals (signals.cpp).

// Installs every handler.
void InstallSignalHandlers();

// The next frame repaints every cell.
void NoteRepaint();

// True while SIGTERM and SIGHUP are held (not EndHold::Off).
bool EndsHeld();

// Notes a cause unless one is noted already.
void NoteEnd(EndCause cause);

// True when a cause is noted and the waits are to return for it
// (EndHold::Wake).
bool EndWaiting();

// What ends a wait early besides its own event.
enum WakeFor : unsigned {
    WakeOnEnd = 1,      // EndWaiting()
    WakeOnBreak = 2,    // SIGINT's flag
    WakeOnRepaint = 4,  // SIGWINCH's or SIGCONT's flag
};

// Sleeps until fd (unless it is negative) is readable or has hung up, the
// timeout passes (nullptr: none) or a handled signal arrives; returns at
// once when a flag in wakeFor is set. The signals that raise the flags are
// blocked but inside the sleep, so no signal slips in between.
// Returns what ppoll does (-1 with EINTR when woken); revents gets fd's.
int PollWoken(int fd, const timespec* timeout, unsigned wakeFor, short& revents);

// While all is true, waits let no signal in (a tone must not be left on).
void HoldSignalsInWaits(bool all);

// Ends the process of sig by its default action, from any context.
[[noreturn]] void DieOfSignal(int sig);

}  // namespace tarv::platform
