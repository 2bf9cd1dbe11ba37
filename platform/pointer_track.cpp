// Pointer reports applied to the tracked pointer.
#include "platform/pointer_track.h"

namespace tarv::platform {

namespace {

// Keeps a pointer on an 80 by 25 grid that moves by the difference between successive reports, so
// it can be placed apart from the cell the terminal reports. ApplyPointerReport gathers motion and
// buttons; TakePointerState reads them out and clears the presses, not the held state.
constexpr int GridColumns = 80;
constexpr int GridRows = 25;
constexpr int MotionBit = 32;
constexpr int WheelBits = 64 | 128;

int Within(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

void PlaceTrackedPointer(PointerTrack& track, int column, int row) {
    track.Column = Within(column, 0, GridColumns - 1);
    track.Row = Within(row, 0, GridRows - 1);
}

void ApplyPointerReport(PointerTrack& track, const PointerReport& report) {
    if (!track.On)
        return;
    if (track.Seen) {
        // With the pointer at column 10, reports at 40 and then 43 move it to 13. Movement past an
        // edge is lost.
        PlaceTrackedPointer(track, track.Column + report.Column - track.SeenColumn,
                            track.Row + report.Row - track.SeenRow);
    }
    track.Seen = true;
    track.SeenColumn = report.Column;
    track.SeenRow = report.Row;
    // A drag with the left button reports 32, whose low bits are 0, and would otherwise count as a
    // new press.
    if ((report.Button & (MotionBit | WheelBits)) != 0)
        return;
    bool down = !report.Release;
    switch (report.Button & 3) {
        case 0:
            track.LeftDown = down;
            track.LeftPressed = track.LeftPressed || down;
            break;
        case 2:
            track.RightDown = down;
            track.RightPressed = track.RightPressed || down;
            break;
        default:
            break;
    }
}

PointerState TakePointerState(PointerTrack& track) {
    PointerState state;
    state.Left = track.LeftDown || track.LeftPressed;
    state.Right = track.RightDown || track.RightPressed;
    state.Column = track.Column;
    state.Row = track.Row;
    track.LeftPressed = false;
    track.RightPressed = false;
    return state;
}

// LeftDown and RightDown stay, so a button still held reads as down afterwards.
void DiscardPresses(PointerTrack& track, bool left) {
    if (left) {
        track.LeftPressed = false;
    } else {
        track.RightPressed = false;
    }
}

}  // namespace tarv::platform
