// The cell-diff renderer: what the terminal shows against what the grid
// holds, sent as the fewest plain sequences.
#include "platform/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/cp437.h"

namespace tarv::platform {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kSgrReset = "\x1b[0m";
constexpr std::string_view kCursorHide = "\x1b[?25l";  // DECTCEM off
constexpr std::string_view kCursorShow = "\x1b[?25h";  // DECTCEM on
constexpr std::string_view kHomeAndErase = "\x1b[H\x1b[2J";
constexpr int kStyleBlinkingBlock = 1;      // DECSCUSR 1
constexpr int kStyleBlinkingUnderline = 3;  // DECSCUSR 3

// PC colour numbers run blue-green-red from bit 0; ANSI runs red-green-blue.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int R, G, B;
};

// The VGA text palette.
constexpr Rgb kVga[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                          {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                          {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                          {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// Appends a decimal number.
void AppendNumber(std::string& out, int value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) {
        out += digits[--n];
    }
}

// Appends ";" and a number: one more SGR parameter.
void AppendParam(std::string& out, int value) {
    out += ';';
    AppendNumber(out, value);
}

// Appends a true-colour parameter group: base (38 or 48);2;r;g;b.
void AppendRgb(std::string& out, int base, const Rgb& colour) {
    AppendParam(out, base);
    AppendParam(out, 2);
    AppendParam(out, colour.R);
    AppendParam(out, colour.G);
    AppendParam(out, colour.B);
}

// Builds the SGR sequence of one attribute; each starts with a reset so
// none depends on what was sent before.
std::string BuildAttrSequence(ColourMode mode, uint8_t attr) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    bool blink = (attr & 0x80) != 0;
    std::string out(kCsi);
    out += '0';
    if (mode == ColourMode::Monochrome) {
        // The monochrome adapter's rules: intensity, underline for blue on
        // black, reverse for black on light grey.
        if (fg & 0x08) {
            AppendParam(out, 1);
        }
        if ((fg & 0x07) == 1 && bg == 0) {
            AppendParam(out, 4);
        }
        if ((fg & 0x07) == 0 && bg == 7) {
            AppendParam(out, 7);
        }
        if (blink) {
            AppendParam(out, 5);
        }
    } else {
        if (blink) {
            AppendParam(out, 5);
        }
        if (mode == ColourMode::TrueColour) {
            AppendRgb(out, 38, kVga[fg]);
            AppendRgb(out, 48, kVga[bg]);
        } else {
            AppendParam(out, (fg < 8 ? 30 : 90) + kAnsiOf[fg & 0x07]);
            AppendParam(out, 40 + kAnsiOf[bg]);
        }
    }
    out += 'm';
    return out;
}

using SequenceTable = std::array<std::string, 256>;

// Builds the 256 sequences of one mode.
SequenceTable BuildTable(ColourMode mode) {
    SequenceTable table;
    for (int attr = 0; attr < 256; ++attr) {
        table[attr] = BuildAttrSequence(mode, static_cast<uint8_t>(attr));
    }
    return table;
}

// Appends a cursor position (CUP); row alone when the column is 1.
void AppendCursorPosition(std::string& out, int column, int row) {
    out += kCsi;
    if (row != 1 || column != 1) {
        AppendNumber(out, row);
        if (column != 1) {
            AppendParam(out, column);
        }
    }
    out += 'H';
}

// Keeps a cursor coordinate on the grid.
int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// True for bytes shown as pictures, whose width some terminals get wrong.
bool IsPicture(uint8_t ch) {
    return (ch >= 1 && ch < 32) || ch == 127;
}

// The length of the cursor position sequence to (column, row).
size_t CursorPositionBytes(int column, int row) {
    std::string sequence;
    AppendCursorPosition(sequence, column, row);
    return sequence.size();
}

// The pen the terminal shows cell i in.
int ShownPen(const Renderer& shown, int i) {
    return shown.StartColours[i] ? PenStartColours : shown.Attrs[i];
}

// Brings the cursor to (column, row) by writing again the unchanged cells
// between it and there, when it stands on that row before it, the cells all
// show in the pen in force and their glyphs take fewer bytes than a cursor
// position; true when it did. Pictures are never written again: their width
// is the terminal's guess.
bool WriteOverGap(Renderer& shown, int column, int row, std::string& out) {
    if (shown.CursorRow != row || shown.CursorColumn < 1 || shown.CursorColumn >= column)
        return false;
    const size_t limit = CursorPositionBytes(column, row);
    const int first = (row - 1) * ShownColumns + shown.CursorColumn - 1;
    const int end = (row - 1) * ShownColumns + column - 1;
    size_t bytes = 0;
    for (int i = first; i < end; ++i) {
        if (ShownPen(shown, i) != shown.Pen || IsPicture(shown.Chars[i]))
            return false;
        bytes += GlyphUtf8(shown.Chars[i]).size();
        if (bytes >= limit)
            return false;
    }
    for (int i = first; i < end; ++i)
        out += GlyphUtf8(shown.Chars[i]);
    shown.CursorColumn = column;
    return true;
}

// Sends the cursor's place, visibility and shape where they changed.
void RenderCursor(Renderer& shown, const ScreenImage& image, bool monochrome, std::string& out) {
    int column = Clamp(image.CursorColumn, 1, ShownColumns);
    int row = Clamp(image.CursorRow, 1, ShownRows);
    if (shown.CursorColumn != column || shown.CursorRow != row) {
        AppendCursorPosition(out, column, row);
        shown.CursorColumn = column;
        shown.CursorRow = row;
    }
    if (image.CursorStart == 0 && image.CursorEnd == 0) {
        if (shown.CursorVisible != 0) {
            out += kCursorHide;
            shown.CursorVisible = 0;
        }
        return;
    }
    // Cells are 8 lines high in colour, 14 in monochrome: a cursor starting
    // in the bottom quarter is the underline (the normal 6-7 or 12-13), a
    // taller one the block (the insert 4-7 or 8-13).
    int height = monochrome ? 14 : 8;
    int style = image.CursorStart * 4 >= height * 3 ? kStyleBlinkingUnderline : kStyleBlinkingBlock;
    if (shown.CursorVisible != 1) {
        out += kCursorShow;
        shown.CursorVisible = 1;
    }
    if (shown.CursorStyle != style) {
        out += kCsi;
        AppendNumber(out, style);
        out += " q";
        shown.CursorStyle = style;
    }
}

// Whether row (from 0) is handed over as the last render was and the
// terminal still shows it so: nothing in it to send.
bool RowAsRendered(const Renderer& shown, const ScreenImage& image, int row) {
    const int first = row * ShownColumns;
    return !shown.RepaintAll && shown.RowRendered[row] &&
           std::memcmp(shown.RenderedCells + 2 * first, image.Cells + 2 * first,
                       2 * ShownColumns) == 0 &&
           std::memcmp(shown.StartColours + first, image.StartColours + first,
                       sizeof(bool) * ShownColumns) == 0;
}

// After a render every cell shows what the image holds.
void NoteRendered(Renderer& shown, const ScreenImage& image) {
    std::memcpy(shown.RenderedCells, image.Cells, sizeof shown.RenderedCells);
    std::fill(std::begin(shown.RowRendered), std::end(shown.RowRendered), true);
}

// The terminal may show anything but the last render: every row is compared
// cell by cell again.
void ForgetRenderedRows(Renderer& shown) {
    std::fill(std::begin(shown.RowRendered), std::end(shown.RowRendered), false);
}

}  // namespace

// The prebuilt SGR sequence of an attribute.
std::string_view AttrSequence(ColourMode mode, uint8_t attr) {
    static const SequenceTable palette = BuildTable(ColourMode::Palette16);
    static const SequenceTable trueColour = BuildTable(ColourMode::TrueColour);
    static const SequenceTable mono = BuildTable(ColourMode::Monochrome);
    switch (mode) {
        case ColourMode::TrueColour:
            return trueColour[attr];
        case ColourMode::Monochrome:
            return mono[attr];
        default:
            return palette[attr];
    }
}

// SGR 0: the terminal's own colours.
std::string_view StartColourSequence() {
    return kSgrReset;
}

// Forgets everything the terminal was known to show.
void InvalidateShown(Renderer& shown) {
    ForgetRenderedRows(shown);
    shown.RepaintAll = true;
    shown.Pen = -1;
    shown.CursorColumn = 0;
    shown.CursorRow = 0;
    shown.CursorVisible = -1;
    shown.CursorStyle = -1;
}

// The terminal now shows blanks in its own colours, with SGR 0 in force.
void NoteTerminalCleared(Renderer& shown) {
    for (int i = 0; i < ShownCells; ++i) {
        shown.Chars[i] = ' ';
        shown.Attrs[i] = 0;
        shown.StartColours[i] = true;
    }
    ForgetRenderedRows(shown);
    shown.RepaintAll = false;
    shown.Pen = PenStartColours;
    shown.CursorColumn = 0;
    shown.CursorRow = 0;
}

// SGR 0, home, erase display.
void AppendClear(Renderer& shown, std::string& out) {
    out += kSgrReset;
    out += kHomeAndErase;
    NoteTerminalCleared(shown);
    shown.CursorColumn = 1;
    shown.CursorRow = 1;
}

// Sends the differing cells in reading order, then the cursor. The cells
// between two changes on a row are skipped with a cursor position, or
// written again where that is shorter.
void RenderScreen(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                  std::string& out) {
    ColourMode mode = monochrome  ? ColourMode::Monochrome
                      : truecolor ? ColourMode::TrueColour
                                  : ColourMode::Palette16;
    if (mode != shown.Mode) {
        shown.Mode = mode;
        shown.RepaintAll = true;
    }
    for (int i = 0; i < ShownCells; ++i) {
        if (i % ShownColumns == 0 && RowAsRendered(shown, image, i / ShownColumns)) {
            i += ShownColumns - 1;
            continue;
        }
        uint8_t ch = image.Cells[2 * i];
        uint8_t attr = image.Cells[2 * i + 1];
        bool start = image.StartColours[i];
        if (!shown.RepaintAll && shown.Chars[i] == ch && shown.StartColours[i] == start &&
            (start || shown.Attrs[i] == attr)) {
            continue;
        }
        int column = i % ShownColumns + 1;
        int row = i / ShownColumns + 1;
        if ((shown.CursorColumn != column || shown.CursorRow != row) &&
            !WriteOverGap(shown, column, row, out)) {
            AppendCursorPosition(out, column, row);
        }
        int pen = start ? PenStartColours : attr;
        if (pen != shown.Pen) {
            out += start ? kSgrReset : AttrSequence(mode, attr);
            shown.Pen = pen;
        }
        out += GlyphUtf8(ch);
        shown.Chars[i] = ch;
        shown.Attrs[i] = attr;
        shown.StartColours[i] = start;
        // After the last column the cursor waits to wrap (or runs on into a
        // wider terminal), and a picture may have taken two columns: place it
        // afresh in both cases.
        if (column == ShownColumns || IsPicture(ch)) {
            shown.CursorColumn = 0;
            shown.CursorRow = 0;
        } else {
            shown.CursorColumn = column + 1;
            shown.CursorRow = row;
        }
    }
    shown.RepaintAll = false;
    NoteRendered(shown, image);
    RenderCursor(shown, image, monochrome, out);
}

// A full repaint forgets the pen and the cursor's visibility and shape too:
// a shell may have changed them while the program was stopped.
void RenderFrame(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                 bool repaintAll, std::string& out) {
    if (repaintAll) {
        InvalidateShown(shown);
        AppendClear(shown, out);
    }
    RenderScreen(shown, image, monochrome, truecolor, out);
}

}  // namespace tarv::platform
