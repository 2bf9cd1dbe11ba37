// The cell-diff renderer: what the terminal shows against what the grid
// holds, sent in as few bytes as the terminal's capabilities allow.
#include "platform/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/cp437.h"
#include "platform/glyph_map.h"

namespace tarv::platform {
namespace {

constexpr std::string_view Csi = "\x1b[";
constexpr std::string_view SgrReset = "\x1b[0m";
constexpr std::string_view CursorHide = "\x1b[?25l";  // DECTCEM off
constexpr std::string_view CursorShow = "\x1b[?25h";  // DECTCEM on
constexpr std::string_view HomeAndErase = "\x1b[H\x1b[2J";
constexpr std::string_view EraseToEnd = "\x1b[K";
constexpr int StyleBlinkingBlock = 1;      // DECSCUSR 1
constexpr int StyleBlinkingUnderline = 3;  // DECSCUSR 3
constexpr size_t Never = 1u << 30;

// PC colour numbers run blue-green-red from bit 0; ANSI runs red-green-blue.
constexpr int AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
    int R, G, B;
};

// The VGA text palette.
constexpr Rgb Vga[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                         {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                         {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                         {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

// How a pen looks on the terminal: PC colour numbers (-1 the terminal's
// own) and the attributes SGR sets.
struct PenLook {
    int Fg = -1;
    int Bg = -1;
    bool Bold = false;
    bool Underline = false;
    bool Reverse = false;
    bool Blink = false;

    bool operator==(const PenLook&) const = default;
};

// The look of attr in mode, or of the terminal's own colours.
PenLook BuildLook(ColourMode mode, int pen) {
    PenLook look;
    if (pen == PenStartColours)
        return look;
    int fg = pen & 0x0F;
    int bg = (pen >> 4) & 0x07;
    look.Blink = (pen & 0x80) != 0;
    switch (mode) {
        case ColourMode::Monochrome:
            // The monochrome adapter's rules: intensity, underline for blue
            // on black, reverse for black on light grey.
            look.Bold = (fg & 0x08) != 0;
            look.Underline = (fg & 0x07) == 1 && bg == 0;
            look.Reverse = (fg & 0x07) == 0 && bg == 7;
            break;
        case ColourMode::Palette8:
            look.Fg = fg & 0x07;
            look.Bg = bg;
            look.Bold = (fg & 0x08) != 0;
            break;
        default:
            look.Fg = fg;
            look.Bg = bg;
            break;
    }
    return look;
}

using LookTable = std::array<PenLook, PenStartColours + 1>;

LookTable BuildLooks(ColourMode mode) {
    LookTable table;
    for (int pen = 0; pen <= PenStartColours; ++pen)
        table[pen] = BuildLook(mode, pen);
    return table;
}

const PenLook& LookOf(ColourMode mode, int pen) {
    static const LookTable palette = BuildLooks(ColourMode::Palette16);
    static const LookTable palette8 = BuildLooks(ColourMode::Palette8);
    static const LookTable mono = BuildLooks(ColourMode::Monochrome);
    switch (mode) {
        case ColourMode::Monochrome:
            return mono[pen];
        case ColourMode::Palette8:
            return palette8[pen];
        default:
            return palette[pen];  // true colour differs only in how it is sent
    }
}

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

size_t Digits(int value) {
    return value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

// Appends one SGR parameter, with ";" before all but the first.
void AppendParam(std::string& out, int value) {
    if (out.back() != '[')
        out += ';';
    AppendNumber(out, value);
}

// Appends a colour's parameters: base is 30 for the foreground, 40 for the
// background.
void AppendColour(std::string& out, ColourMode mode, int base, int colour) {
    if (colour < 0) {
        AppendParam(out, base + 9);
    } else if (mode == ColourMode::TrueColour) {
        AppendParam(out, base + 8);
        AppendParam(out, 2);
        AppendParam(out, Vga[colour].R);
        AppendParam(out, Vga[colour].G);
        AppendParam(out, Vga[colour].B);
    } else {
        AppendParam(out, (colour < 8 ? base : base + 60) + AnsiOf[colour & 0x07]);
    }
}

// The SGR that sets look from any state: a reset, then what look has.
std::string FullSequence(ColourMode mode, const PenLook& look) {
    std::string out(Csi);
    out += '0';
    if (look.Bold)
        AppendParam(out, 1);
    if (look.Underline)
        AppendParam(out, 4);
    if (look.Reverse)
        AppendParam(out, 7);
    if (look.Blink)
        AppendParam(out, 5);
    if (look.Fg >= 0)
        AppendColour(out, mode, 30, look.Fg);
    if (look.Bg >= 0)
        AppendColour(out, mode, 40, look.Bg);
    out += 'm';
    return out;
}

// The SGR that turns from into to, changing only what differs; empty when
// nothing does.
std::string ChangeSequence(ColourMode mode, const PenLook& from, const PenLook& to) {
    std::string out(Csi);
    auto flag = [&](bool was, bool is, int on, int off) {
        if (was != is)
            AppendParam(out, is ? on : off);
    };
    flag(from.Bold, to.Bold, 1, 22);
    flag(from.Underline, to.Underline, 4, 24);
    flag(from.Reverse, to.Reverse, 7, 27);
    flag(from.Blink, to.Blink, 5, 25);
    if (from.Fg != to.Fg)
        AppendColour(out, mode, 30, to.Fg);
    if (from.Bg != to.Bg)
        AppendColour(out, mode, 40, to.Bg);
    if (out.size() == Csi.size())
        return {};
    out += 'm';
    return out;
}

using SequenceTable = std::array<std::string, 256>;

SequenceTable BuildTable(ColourMode mode) {
    SequenceTable table;
    for (int attr = 0; attr < 256; ++attr)
        table[attr] = FullSequence(mode, LookOf(mode, attr));
    return table;
}

// Keeps a cursor coordinate on the grid.
int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Blanks show alike whatever byte holds them.
uint8_t Shown(uint8_t ch) {
    return ch == 0 || ch == 255 ? ' ' : ch;
}

// True for bytes shown as pictures in UTF-8, whose width some terminals get
// wrong.
bool IsPicture(uint8_t ch) {
    return (ch >= 1 && ch < 32) || ch == 127;
}

// The bytes that show ch on a terminal with caps: its glyph map where one
// was built, else the charset's own rule.
std::string_view GlyphOf(const TerminalCaps& caps, const uint8_t& ch) {
    static const std::array<char, 256> ascii = [] {
        std::array<char, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = AsciiStandIn(static_cast<uint8_t>(c));
        return table;
    }();
    if (caps.Glyphs != Charset::Utf8 && caps.Map.Built)
        return MappedGlyph(caps.Map, ch);
    switch (caps.Glyphs) {
        case Charset::Utf8:
            return GlyphUtf8(ch);
        case Charset::Cp437:
            // Control bytes would act, not show: their stand-ins go instead.
            if (IsPicture(ch) || !SafeGlyphByte(ch, caps.C1Glyphs) || ch == 255)
                return {&ascii[ch], 1};
            return {reinterpret_cast<const char*>(&ch), 1};
        default:
            return {&ascii[ch], 1};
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

// One render: the renderer, the image, and where the bytes go.
struct Painter {
    Renderer& Shown;
    const ScreenImage& Image;
    std::string& Out;
    ColourMode Mode;

    int PenAt(int i) const {
        return Image.StartColours[i] ? PenStartColours : Image.Cells[2 * i + 1];
    }
    int ShownPenAt(int i) const { return Shown.StartColours[i] ? PenStartColours : Shown.Attrs[i]; }
    uint8_t CharAt(int i) const { return platform::Shown(Image.Cells[2 * i]); }
    const PenLook& Look(int pen) const { return LookOf(Mode, pen); }
    bool WidthUnsure(uint8_t ch) const {
        return Shown.Caps.Glyphs == Charset::Utf8 && IsPicture(ch);
    }

    // True when the terminal shows cell i as the image has it.
    bool Unchanged(int i) const {
        return !Shown.RepaintAll && Shown.Chars[i] == CharAt(i) &&
               Look(ShownPenAt(i)) == Look(PenAt(i));
    }

    // Notes that cell i shows ch in pen.
    void Note(int i, uint8_t ch, int pen) {
        Shown.Chars[i] = ch;
        Shown.Attrs[i] = static_cast<uint8_t>(pen & 0xFF);
        Shown.StartColours[i] = pen == PenStartColours;
    }

    // A blank in pen can be erased instead of written: erasing keeps only
    // the colours, and the background only with background colour erase.
    bool Erasable(int pen) const {
        const PenLook& look = Look(pen);
        if (look.Bold || look.Underline || look.Reverse || look.Blink)
            return false;
        return Shown.Caps.BackColourErase || (look.Fg < 0 && look.Bg < 0);
    }

    void SetPen(int pen) {
        if (pen == Shown.Pen)
            return;
        if (Shown.Pen < 0) {
            Out +=
                pen == PenStartColours ? SgrReset : AttrSequence(Mode, static_cast<uint8_t>(pen));
        } else {
            const PenLook& from = Look(Shown.Pen);
            const PenLook& to = Look(pen);
            std::string change = ChangeSequence(Mode, from, to);
            std::string_view full =
                pen == PenStartColours ? SgrReset : AttrSequence(Mode, static_cast<uint8_t>(pen));
            const bool endsOne = (from.Bold && !to.Bold) || (from.Underline && !to.Underline) ||
                                 (from.Reverse && !to.Reverse) || (from.Blink && !to.Blink);
            const bool canChange = Shown.Caps.AttributesOff || !endsOne;
            Out += canChange && change.size() <= full.size() ? std::string_view(change) : full;
        }
        Shown.Pen = pen;
    }

    // The cells of row from column from up to column, written again, when
    // they all show in the pen in force and take fewer than limit bytes.
    bool GapText(int from, int column, int row, size_t limit, std::string& text) const {
        const int first = (row - 1) * ShownColumns + from - 1;
        const int end = (row - 1) * ShownColumns + column - 1;
        if (Shown.Pen < 0)
            return false;
        for (int i = first; i < end; ++i) {
            if (!(Look(ShownPenAt(i)) == Look(Shown.Pen)) || WidthUnsure(Shown.Chars[i]))
                return false;
            text += GlyphOf(Shown.Caps, Shown.Chars[i]);
            if (text.size() >= limit)
                return false;
        }
        return true;
    }

    // Brings the cursor to (column, row) the shortest way.
    void MoveTo(int column, int row) {
        const int atColumn = Shown.CursorColumn;
        const int atRow = Shown.CursorRow;
        if (atColumn == column && atRow == row)
            return;
        std::string best(Csi);
        if (row != 1 || column != 1) {
            AppendNumber(best, row);
            if (column != 1) {
                best += ';';
                AppendNumber(best, column);
            }
        }
        best += 'H';
        auto consider = [&](std::string candidate) {
            if (candidate.size() < best.size())
                best = std::move(candidate);
        };
        auto sequence = [&](int n, char final) {
            std::string s(Csi);
            if (n != 1)
                AppendNumber(s, n);
            s += final;
            return s;
        };
        const bool columnKnown = atColumn >= 1 && atColumn <= ShownColumns;
        if (atRow == row && atColumn != 0) {
            if (column == 1)
                consider("\r");
            if (Shown.Caps.ColumnAddress)
                consider(sequence(column, 'G'));
            if (columnKnown && column > atColumn) {
                consider(sequence(column - atColumn, 'C'));
                std::string gap;
                if (GapText(atColumn, column, row, best.size(), gap))
                    consider(gap);
            }
            if (columnKnown && column < atColumn)
                consider(sequence(atColumn - column, 'D'));
        }
        if (atColumn != 0 && atRow >= 1 && row == atRow + 1) {
            // To the start of the next row, then on along it.
            std::string next = "\r\n";
            if (column > 1) {
                std::string gap;
                std::string forward = sequence(column - 1, 'C');
                next += GapText(1, column, row, forward.size(), gap) ? gap : forward;
            }
            consider(next);
        }
        if (columnKnown && atRow >= 1 && column == atColumn)
            consider(sequence(row > atRow ? row - atRow : atRow - row, row > atRow ? 'B' : 'A'));
        Out += best;
        Shown.CursorColumn = column;
        Shown.CursorRow = row;
    }

    // Where the cursor is after writing a glyph in column.
    void Advance(int column, int row, uint8_t ch) {
        if (WidthUnsure(ch)) {
            Shown.CursorColumn = 0;
            Shown.CursorRow = 0;
        } else {
            Shown.CursorColumn = column + 1;
            Shown.CursorRow = row;
        }
    }

    // The length of the run of cells from i on this row that show as ch in
    // pen, and of its part up to its last changed cell.
    void Run(int i, uint8_t ch, int pen, int& length, int& span) const {
        const int rowEnd = (i / ShownColumns + 1) * ShownColumns;
        length = 0;
        span = 0;
        for (int j = i; j < rowEnd && CharAt(j) == ch && Look(PenAt(j)) == Look(pen); ++j) {
            ++length;
            if (!Unchanged(j))
                span = length;
        }
    }

    static size_t RepeatBytes(int times) { return 3 + Digits(times); }

    // Some emulators take a repeat that stops in the next-to-last column as
    // one that filled the row, and wrap the next glyph: such a run leaves its
    // last cell to be written on its own.
    static int RepeatedCells(int column, int span) {
        return column + span - 1 == ShownColumns - 1 ? span - 1 : span;
    }

    // Blanks from cell i: erased to the end of the row, erased by count,
    // repeated or written, whichever is shortest. Returns the cells done.
    int Blanks(int i, int column, int row, int pen) {
        int length, span;
        Run(i, ' ', pen, length, span);
        const TerminalCaps& caps = Shown.Caps;
        const bool erasable = Erasable(pen);
        size_t write = static_cast<size_t>(span);
        const int repeated = RepeatedCells(column, span);
        size_t repeat = caps.Repeat && repeated >= 2
                            ? 1 + RepeatBytes(repeated - 1) + static_cast<size_t>(span - repeated)
                            : Never;
        size_t toEnd = erasable && caps.EraseToEnd && column + length > ShownColumns ? 3 : Never;
        size_t count = Never;
        if (erasable && caps.EraseChars) {
            count = 3 + Digits(span);
            // Erasing leaves the cursor where it was; writing moves it on, to
            // where the next change may start.
            if (column + span <= ShownColumns && !Unchanged(i + span))
                count += 3 + Digits(span);
        }
        MoveTo(column, row);
        SetPen(pen);
        if (toEnd <= count && toEnd <= repeat && toEnd <= write) {
            Out += EraseToEnd;
            for (int k = 0; k < length; ++k)
                Note(i + k, ' ', pen);
            return length;
        }
        if (count <= repeat && count <= write) {
            Out += Csi;
            AppendNumber(Out, span);
            Out += 'X';
        } else {
            Out += ' ';
            if (repeat < write) {
                Out += Csi;
                AppendNumber(Out, repeated - 1);
                Out += 'b';
                Out.append(static_cast<size_t>(span - repeated), ' ');
            } else {
                Out.append(static_cast<size_t>(span - 1), ' ');
            }
            Shown.CursorColumn = column + span;
        }
        for (int k = 0; k < span; ++k)
            Note(i + k, ' ', pen);
        return span;
    }

    // A glyph from cell i, repeated over its run where that is shorter.
    // Returns the cells done.
    int Glyphs(int i, int column, int row, uint8_t ch, int pen) {
        std::string_view glyph = GlyphOf(Shown.Caps, ch);
        int times = 1;
        if (Shown.Caps.Repeat && glyph.size() == 1 && glyph[0] > ' ' && glyph[0] < 127) {
            int length, span;
            Run(i, ch, pen, length, span);
            span = RepeatedCells(column, span);
            if (span >= 2 && 1 + RepeatBytes(span - 1) < static_cast<size_t>(span))
                times = span;
        }
        MoveTo(column, row);
        SetPen(pen);
        Out += glyph;
        if (times > 1) {
            Out += Csi;
            AppendNumber(Out, times - 1);
            Out += 'b';
        }
        for (int k = 0; k < times; ++k)
            Note(i + k, ch, pen);
        Advance(column + times - 1, row, ch);
        return times;
    }

    // The pen most blank cells of the image have, of those an erase keeps.
    int ClearPen() const {
        int count[PenStartColours + 1] = {};
        for (int i = 0; i < ShownCells; ++i) {
            if (CharAt(i) == ' ')
                ++count[PenAt(i)];
        }
        int best = PenStartColours;
        for (int pen = 0; pen < PenStartColours; ++pen) {
            if (count[pen] > count[best] && Erasable(pen))
                best = pen;
        }
        return best;
    }

    // True when most cells differ from a terminal just cleared in its own
    // colours, and another colour would save most of them.
    bool ClearAgain() const {
        if (!Shown.JustCleared || ClearPen() == PenStartColours)
            return false;
        int changed = 0;
        for (int i = 0; i < ShownCells; ++i)
            changed += Unchanged(i) ? 0 : 1;
        return changed > ShownCells / 2;
    }

    // Clears the terminal in the pen most blank cells have, so that only the
    // others need sending.
    void Clear() {
        int best = ClearPen();
        SetPen(best);
        Out += HomeAndErase;
        for (int i = 0; i < ShownCells; ++i)
            Note(i, ' ', best);
        ForgetRenderedRows(Shown);
        Shown.RepaintAll = false;
        Shown.CursorColumn = 1;
        Shown.CursorRow = 1;
    }

    void Cells() {
        if (Shown.RepaintAll) {
            Shown.Pen = -1;
            Clear();
        } else if (ClearAgain()) {
            Clear();
        }
        Shown.JustCleared = false;
        const int cells = Shown.Rows * ShownColumns;
        for (int i = 0; i < cells;) {
            if (i % ShownColumns == 0 && RowAsRendered(Shown, Image, i / ShownColumns)) {
                i += ShownColumns;
                continue;
            }
            if (Unchanged(i)) {
                ++i;
                continue;
            }
            const int column = i % ShownColumns + 1;
            const int row = i / ShownColumns + 1;
            const uint8_t ch = CharAt(i);
            const int pen = PenAt(i);
            i += ch == ' ' ? Blanks(i, column, row, pen) : Glyphs(i, column, row, ch, pen);
        }
        NoteRendered(Shown, Image);
    }

    // The cursor's place while it shows, then its visibility and shape.
    void Cursor(bool monochrome) {
        const TerminalCaps& caps = Shown.Caps;
        const bool hidden = Image.CursorStart == 0 && Image.CursorEnd == 0;
        if (hidden && caps.CursorVisibility) {
            if (Shown.CursorVisible != 0) {
                Out += CursorHide;
                Shown.CursorVisible = 0;
            }
            return;
        }
        MoveTo(Clamp(Image.CursorColumn, 1, ShownColumns), Clamp(Image.CursorRow, 1, Shown.Rows));
        if (hidden)
            return;
        // Cells are 8 lines high in colour, 14 in monochrome: a cursor
        // starting in the bottom quarter is the underline (the normal 6-7 or
        // 12-13), a taller one the block (the insert 4-7 or 8-13).
        int height = monochrome ? 14 : 8;
        int style =
            Image.CursorStart * 4 >= height * 3 ? StyleBlinkingUnderline : StyleBlinkingBlock;
        if (caps.CursorVisibility && Shown.CursorVisible != 1) {
            Out += CursorShow;
            Shown.CursorVisible = 1;
        }
        if (caps.CursorShape && Shown.CursorStyle != style) {
            Out += Csi;
            AppendNumber(Out, style);
            Out += " q";
            Shown.CursorStyle = style;
        }
    }
};

// The colours the caps and the settings give.
ColourMode ModeFor(const TerminalCaps& caps, bool monochrome, bool truecolor) {
    if (monochrome || caps.Colours < 8)
        return ColourMode::Monochrome;
    if (caps.Colours < 16)
        return ColourMode::Palette8;
    return truecolor ? ColourMode::TrueColour : ColourMode::Palette16;
}

}  // namespace

// The prebuilt SGR sequence of an attribute.
std::string_view AttrSequence(ColourMode mode, uint8_t attr) {
    static const SequenceTable palette = BuildTable(ColourMode::Palette16);
    static const SequenceTable palette8 = BuildTable(ColourMode::Palette8);
    static const SequenceTable trueColour = BuildTable(ColourMode::TrueColour);
    static const SequenceTable mono = BuildTable(ColourMode::Monochrome);
    switch (mode) {
        case ColourMode::TrueColour:
            return trueColour[attr];
        case ColourMode::Monochrome:
            return mono[attr];
        case ColourMode::Palette8:
            return palette8[attr];
        default:
            return palette[attr];
    }
}

// SGR 0: the terminal's own colours.
std::string_view StartColourSequence() {
    return SgrReset;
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
    shown.JustCleared = true;
    shown.Pen = PenStartColours;
    shown.CursorColumn = 0;
    shown.CursorRow = 0;
}

// SGR 0, home, erase display.
void AppendClear(Renderer& shown, std::string& out) {
    out += SgrReset;
    out += HomeAndErase;
    NoteTerminalCleared(shown);
    shown.CursorColumn = 1;
    shown.CursorRow = 1;
}

// Sends the differing cells in reading order, then the cursor.
void RenderScreen(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                  std::string& out) {
    ColourMode mode = ModeFor(shown.Caps, monochrome, truecolor);
    if (mode != shown.Mode) {
        shown.Mode = mode;
        shown.RepaintAll = true;
    }
    Painter painter{shown, image, out, mode};
    painter.Cells();
    painter.Cursor(monochrome);
}

// A full repaint forgets the pen and the cursor's visibility and shape too:
// a shell may have changed them while the program was stopped.
void RenderFrame(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                 bool repaintAll, std::string& out) {
    if (repaintAll)
        InvalidateShown(shown);
    RenderScreen(shown, image, monochrome, truecolor, out);
}

int LowestUsedRow(const Renderer& shown) {
    for (int row = shown.Rows; row >= 1; --row) {
        for (int i = (row - 1) * ShownColumns; i < row * ShownColumns; ++i) {
            if (shown.Chars[i] != ' ' || (!shown.StartColours[i] && (shown.Attrs[i] & 0x70) != 0))
                return row;
        }
    }
    return 0;
}

}  // namespace tarv::platform
