// What the store meets and has no answer for. The store never ends the
// program: it answers the fault to its caller, which hands it up to where
// the program ends (a runtime error, a numbered fatal file error, or the
// plain line of an open refused for another program's rebuild).
#pragma once

#include <cstdint>

namespace tarv::editor {

// The numbered fatal file errors there are.
enum class FatalCode : uint8_t {
    WriteFailed = 3,
    CopyBackFailed = 5,
    BackupFailed = 6,
    AreaFileMissing = 8,
};

enum class FaultKind : uint8_t {
    None,
    // Result at Place: "Runtime error NNN at XXXX:YYYY.", exit code Result.
    RuntimeError,
    // The fatal file error Code, exit code 1.
    FatalError,
    // An open that gave up for another program's rebuild: nothing is ever
    // read from or written into a table being rebuilt.
    RebuildBusy,
};

struct StoreFault {
    FaultKind Kind = FaultKind::None;
    uint16_t Place = 0;
    int Result = 0;
    FatalCode Code = FatalCode::WriteFailed;
    explicit operator bool() const { return Kind != FaultKind::None; }
};

inline StoreFault FatalFault(FatalCode code) {
    return StoreFault{FaultKind::FatalError, 0, 0, code};
}

// True when result is 0; otherwise fault says the runtime error of place,
// unless it holds one already (the first fault is the one that counts).
inline bool NoteResult(StoreFault& fault, int result, uint16_t place) {
    if (result == 0)
        return true;
    if (!fault)
        fault = StoreFault{FaultKind::RuntimeError, place, result};
    return false;
}

// Keeps the first of two faults.
inline void NoteFault(StoreFault& fault, const StoreFault& met) {
    if (!fault)
        fault = met;
}

}  // namespace tarv::editor
