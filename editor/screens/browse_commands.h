// The browse loop's command keys and what each one runs: the one table the
// loop accepts keys from and dispatches through.
#pragma once

#include <cstdint>

#include "editor/screens/browse_state.h"

namespace tarv::editor {

struct BrowseCommand {
    uint8_t Key;           // as compared: letters upper-cased
    void (*Run)(Browse&);  // nullptr: the key is taken and nothing happens
    bool LeavesLoop;       // Q and Esc
};

// The entry for key, upper-cased (a to z only); nullptr when key is no
// command key. Codes of 128 and above never are.
const BrowseCommand* FindBrowseCommand(uint8_t key);

}  // namespace tarv::editor
