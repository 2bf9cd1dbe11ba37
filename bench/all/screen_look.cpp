/*
 * Copies a terminal session's visible state into a ScreenLook and compares a live session with
 * such a copy. Both walks count columns and rows from 1 over one flat vector, so they must share
 * the same index formula. The comparison reads the session directly instead of capturing it again.
 * The pen is captured but not compared.
 */
#include "bench/all/screen_look.h"

namespace tarv_bench {

namespace {

using tarv_e2e::CellColours;
using tarv_e2e::Colour;

constexpr int ClockRow = 25;
constexpr int ClockColumn = 66;

// The kinds are settled in order: default, palette index, then RGB. Two default colours match
// whatever their other fields hold, and index 4 never matches an RGB colour, even one that looks
// the same.
bool SameColour(const Colour& a, const Colour& b) {
    if (a.Default || b.Default)
        return a.Default == b.Default;
    if (a.Indexed || b.Indexed)
        return a.Indexed == b.Indexed && a.Index == b.Index;
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool SamePen(const CellColours& a, bool aBlink, const CellColours& b, bool bBlink) {
    return SameColour(a.Fg, b.Fg) && SameColour(a.Bg, b.Bg) && aBlink == bBlink;
}

bool InClock(int column, int row) {
    return row == ClockRow && column >= ClockColumn;
}

}  // namespace

ScreenLook Capture(const tarv_e2e::Session& session) {
    ScreenLook look;
    look.Columns = session.Columns();
    look.Rows = session.Rows();
    look.Cells.resize(static_cast<size_t>(look.Columns * look.Rows));
    for (int row = 1; row <= look.Rows; ++row) {
        for (int column = 1; column <= look.Columns; ++column) {
            // Column 1 of row 1 is cell 0; with 80 columns, column 66 of row 25 is 24 * 80 + 65 =
            // 1985.
            CellLook& cell = look.Cells[static_cast<size_t>((row - 1) * look.Columns + column - 1)];
            cell.Glyph = session.CellGlyph(column, row);
            cell.Colours = session.Colours(column, row);
            cell.Blink = session.Blink(column, row);
        }
    }
    look.Cursor = session.CursorPos();
    look.CursorVisible = session.CursorVisible();
    look.CursorShape = session.CursorShape();
    look.Pen = session.PenColours();
    look.PenBlink = session.PenBlink();
    return look;
}

bool ShowsBesideClock(const tarv_e2e::Session& session, const ScreenLook& expected) {
    tarv_e2e::Position cursor = session.CursorPos();
    // A hidden cursor has no place worth comparing: it is not moved.
    if (session.CursorVisible() != expected.CursorVisible ||
        (expected.CursorVisible &&
         (cursor.Column != expected.Cursor.Column || cursor.Row != expected.Cursor.Row ||
          session.CursorShape() != expected.CursorShape)) ||
        session.Columns() != expected.Columns || session.Rows() != expected.Rows) {
        return false;
    }
    // The sizes are equal from here on, so walking expected's columns and rows stays inside both
    // the session and the vector.
    for (int row = 1; row <= expected.Rows; ++row) {
        for (int column = 1; column <= expected.Columns; ++column) {
            if (InClock(column, row))
                continue;
            const CellLook& want =
                expected.Cells[static_cast<size_t>((row - 1) * expected.Columns + column - 1)];
            if (session.CellGlyph(column, row) != want.Glyph ||
                !SamePen(session.Colours(column, row), session.Blink(column, row), want.Colours,
                         want.Blink)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tarv_bench
