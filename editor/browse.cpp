#include "editor/browse.h"

#include <cstring>

#include "console/key_codes.h"
#include "console/keyboard.h"
#include "editor/area_file.h"
#include "editor/clock_display.h"
#include "editor/show_area.h"

namespace tarv::editor {

namespace {

// Keeps CurrentArea on a record: past the end goes to the first area, before
// the first to the last.
void WrapCurrentArea() {
    if (CurrentArea >= static_cast<int>(AreaCount))
        CurrentArea = 0;
    if (CurrentArea < 0)
        CurrentArea = static_cast<int16_t>(AreaCount - 1);
}

// Waits, with the clock running, until a key of BrowseKeys comes; gives it
// upper-cased.
uint8_t FetchBrowseKey() {
    uint8_t upper = 0;
    for (;;) {
        ClockColumn = 66;
        ClockRow = 25;
        ClockFore = 11;
        ClockBack = 0;
        console::SetIdleHook(ShowClock);
        if (IsBrowseKey(console::FetchKey(), upper))
            return upper;
    }
}

}  // namespace

// Upper-cases a to z only; codes 128 and above are never browse keys.
bool IsBrowseKey(uint8_t key, uint8_t& upper) {
    upper = (key >= 'a' && key <= 'z') ? static_cast<uint8_t>(key - 'a' + 'A') : key;
    return upper != 0 && std::strchr(BrowseKeys, upper) != nullptr;
}

// Every pass rereads the current record, so changes made by others show.
void BrowseAreas() {
    for (;;) {
        WrapCurrentArea();
        ReadArea(CurrentArea);
        ShowArea();
        switch (FetchBrowseKey()) {
            case '+':
                ++CurrentArea;
                break;
            case '-':
                --CurrentArea;
                break;
            case 'D':
            case 'U':
            case 'F':
            case 'S':
            case '&':
            case 'T':
            case 'A':
            case 'I':
            case 'P':
            case 'R':
                break;
            case 'Q':
            case console::KeyEsc:
                return;
        }
    }
}

}  // namespace tarv::editor
