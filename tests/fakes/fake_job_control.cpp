// The scripted job-control stop: counted, and taken as a stop and a
// continue, which repaint every cell.
#include "platform/job_control.h"
#include "tests/fakes/fake_platform.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

void SetJobControl(bool yes) {
    State().JobControl = yes;
}

int Suspends() {
    return State().Suspends;
}

}  // namespace tarv::fake

namespace tarv::platform {

bool SuspendJob() {
    if (!fake::State().JobControl)
        return false;
    ++fake::State().Suspends;
    fake::State().RepaintSignal = true;
    return true;
}

}  // namespace tarv::platform
