// The console demo (tests/tools/console_demo) in the pseudo-terminal, for
// the end-to-end tests of the console layer: its start and its key row.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace tarv_e2e {

// How long the demo's picture or its next key row is waited for.
inline constexpr int DemoWaitMs = 10000;
inline constexpr int KeyRow = 20;

// Starts the demo in mode with extra environment settings.
inline bool StartDemo(Session& s, const char* mode,
                      std::vector<std::pair<std::string, std::string>> env = {}) {
    LaunchOptions options;
    options.Argv = {CONSOLE_DEMO_BINARY, mode};
    options.Env = std::move(env);
    return s.Start(options);
}

// Waits for the picture with no key read yet.
inline bool WaitPicture(Session& s) {
    return s.WaitForText(KeyRow, "KEY - COUNT 0", DemoWaitMs);
}

// The code and count on the key row; false when the row shows no key.
inline bool ReadKeyRow(const Session& s, int& code, int& count) {
    return std::sscanf(s.RowText(KeyRow).c_str(), "KEY %d COUNT %d", &code, &count) == 2;
}

}  // namespace tarv_e2e
