#include "editor/program/store_end.h"

#include "console/exit_guard.h"
#include "editor/commands/io_check.h"
#include "editor/program/fatal_error.h"
#include "editor/screens/notice.h"
#include "editor/store/rebuild.h"
#include "editor/store/rebuild_marker.h"

namespace tarv::editor {

namespace {

// The console clears the guard before it runs it, so an old table that
// cannot be put back ends the program here without trying again.
void RunGuardOnEnd(void* state) {
    const StoreFault fault = RunRebuildGuard(*static_cast<AreaTable*>(state));
    if (fault)
        EndOnStoreFault(fault);
}

void HandGuardToEnd(AreaTable* table) {
    if (table == nullptr)
        console::SetExitGuard(nullptr, nullptr);
    else
        console::SetExitGuard(RunGuardOnEnd, table);
}

}  // namespace

void EndOnStoreFault(const StoreFault& fault) {
    switch (fault.Kind) {
        case FaultKind::None:
            return;
        case FaultKind::RuntimeError:
            IoCheck(fault.Result, fault.Place);
            return;
        case FaultKind::FatalError:
            FatalFileError(fault.Code);
        case FaultKind::RebuildBusy:
            EndWithPlainLine(RebuildBusyLine, fault.Result);
    }
}

void GuardOnEnd(AreaTable& table) {
    table.HandGuard = HandGuardToEnd;
}

}  // namespace tarv::editor
