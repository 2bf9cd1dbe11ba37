// The scripted signal flags and held ends.
#include "platform/signals.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

void RaiseBreakSignal() {
    State().BreakSignal = true;
}
void RaiseRepaintSignal() {
    State().RepaintSignal = true;
}
void RaiseEnd(platform::EndCause cause) {
    // Nothing in this file sets the cause back to None, so a later cause is dropped until Reset.
    if (State().HeldCause == platform::EndCause::None)
        State().HeldCause = cause;
}
platform::EndHold EndHoldNow() {
    // An empty vector has no back(), so Off answers before the first HoldEnds.
    return State().Holds.empty() ? platform::EndHold::Off : State().Holds.back();
}
const std::vector<platform::EndHold>& EndHolds() {
    return State().Holds;
}

}  // namespace tarv::fake

namespace tarv::platform {

bool TakeBreakSignal() {
    bool raised = fake::State().BreakSignal;
    // Taking clears the flag: two raises before one take count as one.
    fake::State().BreakSignal = false;
    return raised;
}

bool TakeRepaintSignal() {
    bool raised = fake::State().RepaintSignal;
    fake::State().RepaintSignal = false;
    return raised;
}

void HoldEnds(EndHold hold) {
    fake::State().Holds.push_back(hold);
}

// Unlike the Take functions, reading leaves the cause in place.
EndCause HeldEnd() {
    return fake::State().HeldCause;
}

}  // namespace tarv::platform
