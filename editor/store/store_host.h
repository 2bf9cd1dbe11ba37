// What the store asks of the program that runs it and does not do itself:
// its waits, which in the program also show the screen and act on an end
// held meanwhile, and the ends of a fault it cannot answer. The store only
// declares them; the program defines them (editor/program/store_host.cpp),
// and a run of the store alone links a double.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarv::editor {

// The numbered fatal file errors there are.
enum class FatalCode : uint8_t {
    WriteFailed = 3,
    ReadBackupFailed = 4,
    CopyBackFailed = 5,
    BackupFailed = 6,
    AreaFileMissing = 8,
};

// A step to run on state before the program ends on any path while it is
// set; a rebuild that leaves the table half written sets one that puts it
// back from what it holds.
using EndGuard = void (*)(void* state);

// Waits ms milliseconds between tries.
void HostPause(int ms);
// Between the slices of a wait for another program: whatever the program
// keeps going meanwhile (the screen's clock, the keys typed).
void HostKeepAlive();
// When result is not 0: the runtime error of place, and the end.
void HostCheck(int result, uint16_t place);
// The fatal file error code, and the end.
[[noreturn]] void HostFatal(FatalCode code);
// One plain line, then the end with code.
[[noreturn]] void HostEndWithLine(std::string_view line, int code);
// Sets the guard on state, which lasts until the guard is cleared (nullptr)
// or has run.
void HostSetGuard(EndGuard guard, void* state);

}  // namespace tarv::editor
