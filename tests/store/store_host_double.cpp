// The program's answers to the store, for a run of the store alone: waits
// on the (fake) clock, and the ends as plain lines on standard error with
// the same exit codes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/store/store_host.h"
#include "platform/clock.h"

namespace tarv::editor {

void HostPause(int ms) {
    platform::SleepMs(ms);
}

void HostKeepAlive() {}

void HostCheck(int result, uint16_t place) {
    if (result == 0)
        return;
    std::fprintf(stderr, "Runtime error %03d at 0000:%04X.\n", result % 1000,
                 static_cast<unsigned>(place));
    std::exit(result);
}

void HostFatal(FatalCode code) {
    std::fprintf(stderr, "fatal file error %d\n", static_cast<int>(code));
    std::exit(1);
}

void HostEndWithLine(std::string_view line, int code) {
    std::fprintf(stderr, "%s\n", std::string(line).c_str());
    std::exit(code);
}

void HostSetGuard(EndGuard, void*) {}

}  // namespace tarv::editor
