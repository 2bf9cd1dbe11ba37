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
bool guardRunning = false;

}  // namespace

void SetExitGuard(ExitGuardProc guard) {
    exitGuard = guard;
    // The guard that runs keeps every end waiting until it is done.
    if (guardRunning)
        return;
    if (guard != nullptr) {
        platform::HoldEnds(platform::EndHold::Wake);
        return;
    }
    platform::HoldEnds(platform::EndHold::Off);
    ActOnHeldEnd();
}

bool ExitGuardSet() {
    return exitGuard != nullptr;
}

void RunExitGuard() {
    ExitGuardProc guard = exitGuard;
    exitGuard = nullptr;
    if (guard == nullptr)
        return;
    guardRunning = true;
    platform::HoldEnds(platform::EndHold::Quiet);
    guard();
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
