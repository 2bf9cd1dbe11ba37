/*
 * Maps one key to one row of a fixed table. The lookup only finds the row: calling its handler and
 * leaving the loop are the caller's part, and the caller must test the handler for nullptr first.
 */
#include "editor/screens/browse_commands.h"

#include "console/key_codes.h"
#include "editor/screens/add_area.h"
#include "editor/screens/edit_commands.h"
#include "editor/screens/insert_area.h"
#include "editor/screens/jump_to_area.h"
#include "editor/screens/purge_area.h"

namespace tarv::editor {

namespace {

// The loop wraps the index into range before its next read.
void NextArea(Browse& browse) {
    ++browse.Index;
}

void PreviousArea(Browse& browse) {
    --browse.Index;
}

// Letters must stand here in upper case, or the lookup could not match them. The letter in angle
// brackets is the field's switch letter, not the key: T toggles the flag 'p'.
constexpr BrowseCommand BrowseCommands[] = {
    {'+', NextArea, false},
    {'-', PreviousArea, false},
    {'D', EditFieldOf<'d'>, false},
    {'U', EditFieldOf<'u'>, false},
    {'F', EditFieldOf<'f'>, false},
    {'S', EditFieldOf<'s'>, false},
    {'&', ToggleFlagOf<'e'>, false},
    {'T', ToggleFlagOf<'p'>, false},
    {'A', AddArea, false},
    {'I', InsertArea, false},
    {'P', PurgeArea, false},
    {'R', JumpToArea, false},
    {'Q', nullptr, true},
    {console::KeyEsc, nullptr, true},
};

// 'q' is 113, so 113 - 97 + 65 gives 81, 'Q'; '+' passes through unchanged.
uint8_t UpperCased(uint8_t key) {
    return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

}  // namespace

const BrowseCommand* FindBrowseCommand(uint8_t key) {
    uint8_t upper = UpperCased(key);
    for (const BrowseCommand& command : BrowseCommands) {
        if (command.Key == upper)
            return &command;
    }
    return nullptr;
}

}  // namespace tarv::editor
