#include "editor/program/store_host.h"

#include "console/console_output.h"
#include "console/exit_guard.h"
#include "console/keyboard.h"
#include "editor/commands/io_check.h"
#include "editor/program/fatal_error.h"
#include "editor/screens/notice.h"

namespace tarv::editor {

void HostPause(int ms) {
    console::Delay(ms);
}

void HostKeepAlive() {
    console::KeepAlive();
}

void HostCheck(int result, uint16_t place) {
    IoCheck(result, place);
}

void HostFatal(FatalCode code) {
    FatalFileError(code);
}

void HostEndWithLine(std::string_view line, int code) {
    EndWithPlainLine(line, code);
}

void HostSetGuard(EndGuard guard, void* state) {
    console::SetExitGuard(guard, state);
}

}  // namespace tarv::editor
