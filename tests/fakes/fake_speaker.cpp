// The scripted speaker: records tones; they take no fake time.
#include "platform/speaker.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

const std::vector<std::pair<int, int>>& Tones() {
    return State().Tones;
}

}  // namespace tarv::fake

namespace tarv::platform {

void Tone(int hertz, int ms) {
    fake::State().Tones.emplace_back(hertz, ms);
}

}  // namespace tarv::platform
