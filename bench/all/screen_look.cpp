#include "bench/all/screen_look.h"

namespace tarv_bench {

namespace {

using tarv_e2e::CellColours;
using tarv_e2e::Colour;

constexpr int ClockRow = 25;
constexpr int ClockColumn = 66;
constexpr size_t VisibilityBytes = 6;  // ESC [ ? 2 5 h / l
constexpr size_t ShapeBytes = 5;       // ESC [ n SP q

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

bool SameCell(const CellLook& a, const CellLook& b) {
    return a.Glyph == b.Glyph && SamePen(a.Colours, a.Blink, b.Colours, b.Blink);
}

size_t Digits(int value) {
    size_t n = 1;
    while (value >= 10) {
        value /= 10;
        ++n;
    }
    return n;
}

// ESC [ row ; col H; ESC [ row H for column 1; ESC [ H for the corner.
size_t CupBytes(int column, int row) {
    if (column == 1 && row == 1)
        return 3;
    if (column == 1)
        return 3 + Digits(row);
    return 4 + Digits(row) + Digits(column);
}

// ";3n" (";4n") for the first eight, ";9n" (";10n") for the bright ones,
// ";38;5;n" (";48;5;n") beyond, ";38;2;r;g;b" for a direct colour; nothing
// for the default.
size_t ColourParamBytes(const Colour& colour, bool background) {
    if (colour.Default)
        return 0;
    if (colour.Indexed) {
        if (colour.Index < 8)
            return 3;
        if (colour.Index < 16)
            return background ? 4 : 3;
        return 6 + Digits(colour.Index);
    }
    return 8 + Digits(colour.Red) + Digits(colour.Green) + Digits(colour.Blue);
}

// ESC [ 0 [;5] [fg] [bg] m
size_t SgrBytes(const CellColours& colours, bool blink) {
    return 4 + (blink ? 2 : 0) + ColourParamBytes(colours.Fg, false) +
           ColourParamBytes(colours.Bg, true);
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
    if (cursor.Column != expected.Cursor.Column || cursor.Row != expected.Cursor.Row ||
        session.CursorVisible() != expected.CursorVisible ||
        (expected.CursorVisible && session.CursorShape() != expected.CursorShape) ||
        session.Columns() != expected.Columns || session.Rows() != expected.Rows) {
        return false;
    }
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

size_t MinimalBytes(const ScreenLook& from, const ScreenLook& to) {
    size_t bytes = 0;
    // Column 0 stands for a place not known.
    int cursorColumn = from.Cursor.Column;
    int cursorRow = from.Cursor.Row;
    CellColours pen = from.Pen;
    bool penBlink = from.PenBlink;
    const int columns = to.Columns;
    for (size_t i = 0; i < to.Cells.size() && i < from.Cells.size(); ++i) {
        const CellLook& cell = to.Cells[i];
        if (SameCell(from.Cells[i], cell))
            continue;
        int column = static_cast<int>(i) % columns + 1;
        int row = static_cast<int>(i) / columns + 1;
        if (cursorColumn != column || cursorRow != row) {
            size_t move = CupBytes(column, row);
            // The cells between the cursor and this one are unchanged:
            // written again, they may cost less than the move.
            if (cursorRow == row && cursorColumn > 0 && cursorColumn < column) {
                size_t again = 0;
                bool samePen = true;
                for (int c = cursorColumn; c < column && samePen; ++c) {
                    const CellLook& gap =
                        to.Cells[static_cast<size_t>((row - 1) * columns + c - 1)];
                    samePen = SamePen(gap.Colours, gap.Blink, pen, penBlink);
                    again += gap.Glyph.size();
                }
                if (samePen && again < move)
                    move = again;
            }
            bytes += move;
        }
        if (!SamePen(cell.Colours, cell.Blink, pen, penBlink)) {
            bytes += SgrBytes(cell.Colours, cell.Blink);
            pen = cell.Colours;
            penBlink = cell.Blink;
        }
        bytes += cell.Glyph.size();
        cursorColumn = column == columns ? 0 : column + 1;
        cursorRow = row;
    }
    if (to.Cursor.Column != cursorColumn || to.Cursor.Row != cursorRow)
        bytes += CupBytes(to.Cursor.Column, to.Cursor.Row);
    if (to.CursorVisible != from.CursorVisible)
        bytes += VisibilityBytes;
    if (to.CursorVisible && from.CursorShape != to.CursorShape)
        bytes += ShapeBytes;
    return bytes;
}

}  // namespace tarv_bench
