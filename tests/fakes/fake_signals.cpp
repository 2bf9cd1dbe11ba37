// The scripted signal flags.
#include "platform/signals.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

void RaiseBreakSignal() {
    State().BreakSignal = true;
}
void RaiseResizeSignal() {
    State().ResizeSignal = true;
}

}  // namespace tarv::fake

namespace tarv::platform {

bool TakeBreakSignal() {
    bool raised = fake::State().BreakSignal;
    fake::State().BreakSignal = false;
    return raised;
}

bool TakeResizeSignal() {
    bool raised = fake::State().ResizeSignal;
    fake::State().ResizeSignal = false;
    return raised;
}

}  // namespace tarv::platform
