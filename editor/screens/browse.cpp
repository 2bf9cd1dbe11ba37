#include "editor/screens/browse.h"

#include "console/keyboard.h"
#include "editor/screens/browse_commands.h"
#include "editor/screens/clock_display.h"
#include "editor/screens/show_area.h"

namespace tarv::editor {

namespace {

// Keeps the index on a record: past the end goes to the first area, before
// the first to the last.
void WrapCurrentArea(Browse& browse) {
    const uint16_t count = browse.Table.Count;
    if (browse.Index >= static_cast<int>(count))
        browse.Index = 0;
    if (browse.Index < 0)
        browse.Index = static_cast<int16_t>(count - 1);
}

// The browse screen's clock: bottom right, light cyan on black.
constexpr ClockPlace BrowseClock{66, 25, console::LightCyan, console::Black};

// Waits, with the clock running, until a command key comes. The clock stays
// on through the commands' own questions.
const BrowseCommand& FetchBrowseCommand() {
    console::SetIdleHook(ClockHook(BrowseClock));
    for (;;) {
        if (const BrowseCommand* command = FindBrowseCommand(console::FetchKey()))
            return *command;
    }
}

bool IsMoveKey(uint8_t key) {
    return key == '+' || key == '-';
}

// Moves typed while the last screen was read and drawn (a held key on a
// slow share) are taken together, each wrapping as it would alone, so that
// only the screen they end on is read and drawn.
void TakeTypedAheadMoves(Browse& browse) {
    uint8_t key = 0;
    while (console::TakeTypedAheadKey(IsMoveKey, key)) {
        WrapCurrentArea(browse);
        FindBrowseCommand(key)->Run(browse);
        if (browse.Table.Fault)
            return;
    }
}

}  // namespace

// Every pass rereads the current record, so changes made by others show
// (a write that has just read the record back has done that reread). A
// fault a command met leaves the loop at once, for the program to end on.
void BrowseAreas(AreaTable& table) {
    Browse browse{table};
    for (;;) {
        WrapCurrentArea(browse);
        RereadBrowseArea(browse);
        if (table.Fault)
            return;
        ShowArea(browse);
        const BrowseCommand& command = FetchBrowseCommand();
        if (command.LeavesLoop)
            return;
        if (command.Run != nullptr)
            command.Run(browse);
        if (table.Fault)
            return;
        if (IsMoveKey(command.Key))
            TakeTypedAheadMoves(browse);
    }
}

}  // namespace tarv::editor
