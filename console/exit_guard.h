// A guard that runs before the program ends on any path while it is set:
// a fatal message, an IoCheck halt, Ctrl-Break, a lost terminal, SIGTERM or
// SIGHUP. A command that leaves a file half rebuilt sets one that puts the
// file back.
#pragma once

namespace tarv::console {

using ExitGuardProc = void (*)();

// Sets the guard (nullptr clears it). While one is set, SIGTERM and SIGHUP
// are held until the next wait (a key, a pause, a tone) or until the guard
// is cleared; the program then runs the guard and ends of the signal.
void SetExitGuard(ExitGuardProc guard);

// Runs the guard once, if one is set, and clears it first so that an end
// inside the guard does not run it again.
void RunExitGuard();

}  // namespace tarv::console
