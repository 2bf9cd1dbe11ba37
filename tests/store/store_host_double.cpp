// The program's answers to the store's waits, for a run of the store alone:
// waits on the (fake) clock.
#include "editor/store/store_host.h"
#include "platform/clock.h"

namespace tarv::editor {

void HostPause(int ms) {
    platform::SleepMs(ms);
}

void HostKeepAlive() {}

}  // namespace tarv::editor
