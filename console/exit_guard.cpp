#include "console/exit_guard.h"

namespace tarv::console {

namespace {

ExitGuardProc exitGuard = nullptr;

}  // namespace

void SetExitGuard(ExitGuardProc guard) {
    exitGuard = guard;
}

void RunExitGuard() {
    ExitGuardProc guard = exitGuard;
    exitGuard = nullptr;
    if (guard != nullptr)
        guard();
}

}  // namespace tarv::console
