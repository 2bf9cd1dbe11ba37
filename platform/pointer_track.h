// The pointer as xterm's reports leave it: buttons down, presses not yet
// read, and its cell. Pure.
#pragma once

#include "platform/key_decoder.h"

namespace tarv::platform {

// The pointer: which buttons are down (or went down since the last
// reading) and the cell it stands on, counted from 0.
struct PointerState {
    bool Left = false;
    bool Right = false;
    int Column = 0;
    int Row = 0;
};

struct PointerTrack {
    bool On = false;  // reports are applied only while the pointer is in use
    bool LeftDown = false, RightDown = false;
    bool LeftPressed = false, RightPressed = false;  // since the last reading
    bool Seen = false;                               // a report gave SeenColumn, SeenRow
    int SeenColumn = 0, SeenRow = 0;
    int Column = 0, Row = 0;  // on the grid, counted from 0
};

// Puts the pointer on (column, row), kept on the grid; later motion moves it
// from there.
void PlaceTrackedPointer(PointerTrack& track, int column, int row);

// Moves the pointer and its buttons as one report says. The first report
// only tells where the pointer is; later ones move it by their difference,
// kept on the grid. Motion, wheel and middle-button reports press nothing.
void ApplyPointerReport(PointerTrack& track, const PointerReport& report);

// The buttons down or pressed since the last reading, and the cell; the
// presses are then forgotten.
PointerState TakePointerState(PointerTrack& track);

// Forgets presses of one button not yet read.
void DiscardPresses(PointerTrack& track, bool left);

}  // namespace tarv::platform
