#include "editor/program/store_host.h"

#include "console/console_output.h"
#include "console/keyboard.h"

namespace tarv::editor {

void HostPause(int ms) {
    console::Delay(ms);
}

void HostKeepAlive() {
    console::KeepAlive();
}

}  // namespace tarv::editor
