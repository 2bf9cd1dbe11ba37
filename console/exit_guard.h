// A guard that runs before the program ends on any path while it is set:
// a fatal message, an IoCheck halt, Ctrl-Break, a lost terminal, SIGTERM or
// SIGHUP. A command that leaves a file half rebuilt sets one that puts the
// file back.
#pragma once

namespace tarv::console {

using ExitGuardProc = void (*)();
// A guard that works on a value its setter holds: state is handed to it.
using ExitGuardStep = void (*)(void* state);

// Sets the guard (nullptr clears it). While one is set, SIGTERM, SIGHUP and
// a lost terminal are held until the next wait (a key, a pause, a tone) or
// until the guard is cleared; the program then runs the guard, if one is
// still set, and ends of the signal (exit code 129 for a lost terminal).
// Clearing says the work is whole, so an end held until then runs no
// guard.
void SetExitGuard(ExitGuardProc guard);
// The same for a guard on state, which must last until the guard is cleared
// or has run.
void SetExitGuard(ExitGuardStep guard, void* state);

// True while a guard is set: a file is half rebuilt.
bool ExitGuardSet();

// On the way out: runs the guard once, if one is set, and clears it first
// so that an end inside the guard does not run it again. Ends that come
// while it runs wait for it to finish, and waits inside it last their time.
void RunExitGuard();

// Ends the program as a held end says, after the guard; returns when no end
// is held or the guard itself is running. The waits call it.
void ActOnHeldEnd();

}  // namespace tarv::console
