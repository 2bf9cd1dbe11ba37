// The scripted devices' shared state and its reset.
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

DeviceState& State() {
    static DeviceState state;
    return state;
}

void Reset() {
    State() = DeviceState{};
}

}  // namespace tarv::fake
