// The exit guard, and the held ends it is run for.
#include "console/exit_guard.h"

#include "console/screen.h"
#include "console/screen_device.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace tarv::console {

namespace {

// One guard for the one process: the signals that end it reach it here.
ExitGuardProc exitGuard = nullptr;
ExitGuardStep exitStep = nullptr;
void* exitState = nullptr;
bool guardRunning = false;

// Ends are held while a guard is set; clearing it acts on one held
// meanwhile. The guard that runs keeps every end waiting until it is done.
void HoldEndsWhileSet(bool set) {
    if (guardRunning)
        return;
    if (set) {
        platform::HoldEnds(platform::EndHold::Wake);
        return;
    }
    platform::HoldEnds(platform::EndHold::Off);
    ActOnHeldEnd();
}

}  // namespace

void SetExitGuard(ExitGuardProc guard) {
    exitGuard = guard;
    exitStep = nullptr;
    exitState = nullptr;
    HoldEndsWhileSet(guard != nullptr);
}

void SetExitGuard(ExitGuardStep guard, void* state) {
    exitGuard = nullptr;
    exitStep = guard;
    exitState = guard != nullptr ? state : nullptr;
    HoldEndsWhileSet(guard != nullptr);
}

bool ExitGuardSet() {
    return exitGuard != nullptr || exitStep != nullptr;
}

void RunExitGuard() {
    ExitGuardProc guard = exitGuard;
    ExitGuardStep step = exitStep;
    void* state = exitState;
    exitGuard = nullptr;
    exitStep = nullptr;
    exitState = nullptr;
    if (guard == nullptr && step == nullptr)
        return;
    guardRunning = true;
    platform::HoldEnds(platform::EndHold::Quiet);
    if (guard != nullptr)
        guard();
    else
        step(state);
    guardRunning = false;
}

void ActOnHeldEnd() {
    if (guardRunning)
        return;
    platform::EndCause cause = platform::HeldEnd();
    if (cause == platform::EndCause::None)
        return;
    RunExitGuard();
    FlushScreen();
    platform::EndFor(cause);
}

}  // namespace tarv::console
