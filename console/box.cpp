// Framed boxes.
#include "console/box.h"

#include "console/screen.h"
#include "platform/text.h"

namespace tarv::console {

namespace {

struct FrameChars {
    uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Edge, Side;
};

constexpr FrameChars FrameStyles[] = {
    {32, 32, 32, 32, 32, 32},       {218, 191, 192, 217, 196, 179}, {201, 187, 200, 188, 205, 186},
    {214, 183, 211, 189, 196, 186}, {213, 184, 212, 190, 205, 179},
};

// Styles 0..4 are the line sets; any other style is the character to draw with.
FrameChars FrameFor(int16_t style) {
    if (style >= 0 && style <= 4)
        return FrameStyles[style];
    auto ch = static_cast<uint8_t>(style);
    return FrameChars{ch, ch, ch, ch, ch, ch};
}

// One frame character at (column, row).
void PutFrameChar(int column, int row, uint8_t attr, uint8_t ch) {
    PutCell(CellIndex(static_cast<uint8_t>(column), static_cast<uint8_t>(row)), ch, attr);
}

}  // namespace

// Draws the frame in a fixed order, then blanks the inside in its colours.
void DrawBox(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t fg, uint8_t bg,
             int16_t style) {
    FrameChars f = FrameFor(style);
    uint8_t attr = MakeAttr(fg, bg);
    ShortString edge =
        platform::RepeatChar(static_cast<uint8_t>(right - left - 1), static_cast<char>(f.Edge));
    PutFrameChar(left, top, attr, f.TopLeft);
    PutTextAttr(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(top), attr, edge);
    PutFrameChar(right, top, attr, f.TopRight);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        PutFrameChar(left, row, attr, f.Side);
        PutFrameChar(right, row, attr, f.Side);
    }
    PutFrameChar(left, bottom, attr, f.BottomLeft);
    PutTextAttr(static_cast<uint8_t>(left + 1), static_cast<uint8_t>(bottom), attr, edge);
    PutFrameChar(right, bottom, attr, f.BottomRight);
    ClearArea(left + 1, top + 1, right - 1, bottom - 1, fg, bg);
}

}  // namespace tarv::console
