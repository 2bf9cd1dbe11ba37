/*
 * Checks the renderer by playing the bytes it sends into a small model of a terminal and comparing
 * the result with the grid, and by exact strings where the number of bytes matters. Grid holds the
 * cells and the cursor and hands them over as a ScreenImage. The renderer sends differences from
 * what it believes is shown, so a model must be fed its output in order, or the two drift apart.
 * Expected looks come from AttrSequence and pass through the same ApplySgr as the model's pen,
 * which is why a separate table pins AttrSequence to literal strings.
 */
#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/unit/random_frames.h"

namespace {

using tarv::platform::AppendClear;
using tarv::platform::AsciiStandIn;
using tarv::platform::AttrSequence;
using tarv::platform::Charset;
using tarv::platform::ColourMode;
using tarv::platform::GlyphUtf8;
using tarv::platform::InvalidateShown;
using tarv::platform::Renderer;
using tarv::platform::RenderFrame;
using tarv::platform::RenderScreen;
using tarv::platform::ScreenImage;
using tarv::platform::TerminalCaps;

constexpr int kCells = 2000;

// A grid as the console hands it over.
struct Grid {
    // Two bytes a cell, the character and then the attribute. There is no initialiser, as the
    // constructor fills the whole array.
    uint8_t Cells[2 * kCells];
    bool Start[kCells] = {};
    // The place counts from 1. Start and end lines of 0 and 0 mean a hidden cursor, so a grid left
    // at its defaults makes a first render end with ESC [?25l.
    int Column = 1;
    int Row = 1;
    uint8_t CursorStart = 0;
    uint8_t CursorEnd = 0;

    // The start flags stay false, so even attribute 0x07 is sent as explicit colours and not left
    // to the terminal's own.
    Grid(uint8_t attr = 0x07) {
        for (int i = 0; i < kCells; ++i) {
            Cells[2 * i] = ' ';
            Cells[2 * i + 1] = attr;
        }
    }
    void Put(int column, int row, uint8_t attr, std::string_view text) {
        // Column 66 of row 25 gives 24 * 80 + 65 = 1985. Text that passes column 80 runs on into
        // the next row, and the caller must keep it within the 2000 cells. Each byte takes one
        // cell, so a UTF-8 glyph in a literal fills several. Start flags are left as they are.
        int index = (row - 1) * 80 + column - 1;
        for (char c : text) {
            Cells[2 * index] = static_cast<uint8_t>(c);
            Cells[2 * index + 1] = attr;
            ++index;
        }
    }
    ScreenImage View() const { return {Cells, Start, Column, Row, CursorStart, CursorEnd}; }
};

// Fills the grid with every byte value in many attributes.
void FillBusy(Grid& grid) {
    // The attribute changes every seven cells while the character changes in each. Over 2000 cells
    // i / 7 reaches 285, so all 256 attributes occur, and the character cycle runs through more
    // than seven times.
    for (int i = 0; i < kCells; ++i) {
        grid.Cells[2 * i] = static_cast<uint8_t>(i % 256);
        grid.Cells[2 * i + 1] = static_cast<uint8_t>((i / 7) % 256);
    }
}

// What SGR has set: the colour parameters as sent, and the attributes.
struct Look {
    // Colours are kept as the text sent, such as "93" or "2;170;85;0", so two looks are equal only
    // when they were asked for in the same way, not when they merely look alike.
    std::string Fg, Bg;  // empty: the terminal's own
    bool Bold = false, Underline = false, Reverse = false, Blink = false;
    bool operator==(const Look&) const = default;
};

std::string Describe(const Look& look) {
    return "fg[" + look.Fg + "] bg[" + look.Bg + "]" + (look.Bold ? " bold" : "") +
           (look.Underline ? " underline" : "") + (look.Reverse ? " reverse" : "") +
           (look.Blink ? " blink" : "");
}

// Applies SGR parameters to a look.
void ApplySgr(Look& look, const std::string& params) {
    std::vector<int> values;
    size_t at = 0;
    while (true) {
        size_t end = params.find(';', at);
        // An empty part counts as 0, so a sequence without parameters resets, as SGR defines. On
        // the last part the length is npos, which takes the rest of the string.
        std::string part = params.substr(at, end == std::string::npos ? end : end - at);
        values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    for (size_t k = 0; k < values.size(); ++k) {
        int v = values[k];
        if (v == 0) {
            // Parameters act from left to right, so the reset in "0;30;47" clears the old look
            // before the two colours are set.
            look = Look{};
        } else if (v == 1 || v == 22) {
            look.Bold = v == 1;
        } else if (v == 4 || v == 24) {
            look.Underline = v == 4;
        } else if (v == 7 || v == 27) {
            look.Reverse = v == 7;
        } else if (v == 5 || v == 25) {
            look.Blink = v == 5;
        } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
            look.Fg = std::to_string(v);
        } else if (v >= 40 && v <= 47) {
            // Bright backgrounds, 100 to 107, are not accepted and would fail below: the
            // attribute's top bit stands for blinking, which leaves the background eight colours.
            look.Bg = std::to_string(v);
        } else if (v == 39 || v == 49) {
            (v == 39 ? look.Fg : look.Bg).clear();
        } else if ((v == 38 || v == 48) && k + 4 < values.size() && values[k + 1] == 2) {
            // In 0;38;2;170;85;0 the 38 is at k = 1, and k + 4 = 5 is still inside the six values,
            // so Fg becomes "2;170;85;0". An indexed colour, 38;5;n, does not match and is
            // reported.
            std::string rgb = std::to_string(values[k + 2]) + ";" + std::to_string(values[k + 3]) +
                              ";" + std::to_string(values[k + 4]);
            (v == 38 ? look.Fg : look.Bg) = "2;" + rgb;
            // Skips the four values just used. Read as parameters of their own, the 2 and the 170
            // would be reported as unexpected and a colour part of 0 would reset the look.
            k += 4;
        } else {
            ADD_FAILURE() << "unexpected SGR parameter " << v;
        }
    }
}

// An 80 x 25 terminal that understands just what the renderer may send,
// only where its caps have it, and fails the test on anything else,
// including printing past column 80 and scrolling. Erased cells keep only
// the pen's colours, and only with background colour erase.
struct ModelTerminal {
    TerminalCaps Caps;
    std::string Glyph[kCells];
    Look Cell[kCells];
    Look Pen;
    // Stays false until the first SGR, which has to begin with a reset, because a real terminal
    // may hold any colours before that.
    bool PenKnown = false;
    // Zero lies outside the grid, which counts from 1, so nothing can be printed or moved
    // relatively until an absolute position is sent.
    int Column = 0;
    int Row = 0;
    // Set by a glyph in column 80, where the cursor stays until the next glyph. Printing or moving
    // relatively in this state is a failure; a carriage return, a line feed or an absolute move
    // ends it.
    bool WrapPending = false;
    // Minus 1 means that nothing was sent yet, for the shape below as well.
    int Visible = -1;
    int Style = -1;
    std::string LastGlyph;

    void Feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = Sequence(bytes, i);
            } else if (b == '\r') {
                Column = 1;
                WrapPending = false;
                ++i;
            } else if (b == '\n') {
                // On row 25 a line feed would scroll the screen, and on row 0 the place is not
                // known.
                if (Row < 1 || Row >= 25)
                    ADD_FAILURE() << "line feed on row " << Row;
                ++Row;
                WrapPending = false;
                ++i;
            } else if (b < 0x20 || b == 0x7F) {
                ADD_FAILURE() << "control byte " << int(b) << " at " << i;
                ++i;
            } else {
                // In UTF-8 the first byte tells the length: the double line glyph starts with
                // 0xE2, below 0xF0, and so takes three bytes. The other charsets have one byte for
                // a glyph.
                size_t length = Caps.Glyphs != Charset::Utf8 || b < 0x80 ? 1
                                : b < 0xE0                               ? 2
                                : b < 0xF0                               ? 3
                                                                         : 4;
                Print(bytes.substr(i, length));
                i += length;
            }
        }
    }
    int Param(const std::string& params) const {
        // A missing count is 1, so ESC [C moves one column.
        return params.empty() ? 1 : std::atoi(params.c_str());
    }
    void Need(bool cap, const std::string& what) {
        if (!cap)
            ADD_FAILURE() << what << " sent to a terminal without it";
    }
    bool Placed() const { return Row >= 1 && Row <= 25 && Column >= 1 && Column <= 80; }
    void Erase(int from, int count) {
        for (int k = from; k < from + count; ++k) {
            Glyph[k] = " ";
            // The foreground is kept although a blank does not show it, because the expected look
            // of a blank cell has one too. Bold, blink, underline and reverse are lost, so a blank
            // that needs them has to be written, not erased.
            Cell[k] = Caps.BackColourErase ? Look{Pen.Fg, Pen.Bg} : Look{};
        }
    }
    size_t Sequence(const std::string& bytes, size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [ at " << i;
            return i + 1;
        }
        size_t j = i + 2;
        std::string params;
        // Parameter bytes run from 0x30 to 0x3F, which includes the question mark, so the private
        // mode of the cursor arrives as "?25". Intermediate bytes, such as the blank in the cursor
        // shape sequence, are gathered next, and the byte after them ends the sequence.
        while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F) {
            params += bytes[j++];
        }
        std::string middle;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) {
            middle += bytes[j++];
        }
        // Nothing is carried over between calls, so each string fed must end on a whole sequence.
        // The index returned is the string's size, which ends the loop in Feed.
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished sequence at " << i;
            return j;
        }
        char final = bytes[j];
        // Meaningful only when the cursor is on the grid; both uses below come after a Placed
        // check.
        const int here = (Row - 1) * 80 + Column - 1;
        if (final == 'm' && middle.empty()) {
            if (!PenKnown && !(params.empty() || params == "0" || params.rfind("0;", 0) == 0))
                ADD_FAILURE() << "SGR " << params << " relies on a pen nobody knows";
            ApplySgr(Pen, params);
            PenKnown = true;
        } else if (final == 'H' && middle.empty()) {
            int row = 1;
            int column = 1;
            if (!params.empty()) {
                // With one number only the row is read and the column stays 1: ESC [25H goes to
                // the start of row 25.
                std::sscanf(params.c_str(), "%d;%d", &row, &column);
            }
            Row = row;
            Column = column;
            WrapPending = false;
        } else if (final == 'J' && params == "2") {
            // Clears in the pen's colours and leaves the cursor alone, so it may come before any
            // position is known.
            Erase(0, kCells);
        } else if (final == 'K' && params.empty()) {
            Need(Caps.EraseToEnd, "EL");
            if (!Placed())
                ADD_FAILURE() << "EL at an unknown place";
            else
                Erase(here, 81 - Column);
        } else if (final == 'X') {
            Need(Caps.EraseChars, "ECH");
            int n = Param(params);
            // Ten columns in, 51 cells end exactly at column 60. A count that passed column 80
            // would depend on how the terminal cuts it off. The cursor does not move.
            if (!Placed() || Column + n > 81)
                ADD_FAILURE() << "ECH " << n << " from column " << Column;
            else
                Erase(here, n);
        } else if (final == 'b') {
            Need(Caps.Repeat, "REP");
            // The renderer is held to repeating one printable ASCII byte, so it must not use REP
            // for box glyphs or right after something that was not a glyph.
            if (LastGlyph.size() != 1 || LastGlyph[0] < 0x20 || LastGlyph[0] > 0x7E)
                ADD_FAILURE() << "REP of '" << LastGlyph << "', not one ASCII glyph";
            std::string glyph = LastGlyph;
            for (int n = Param(params); n > 0; --n)
                Print(glyph);
            // A repeat may end by filling column 80, which leaves a wrap pending, but not by
            // stopping just before it. A run up to column 79 therefore has to send its last glyph
            // by itself.
            if (Column == 80 && !WrapPending)
                ADD_FAILURE() << "REP leaves the cursor on the last column";
        } else if (final == 'G') {
            Need(Caps.ColumnAddress, "HPA");
            // Sets the column only and works out of a pending wrap, as the row is still the same.
            Column = Param(params);
            WrapPending = false;
        } else if (final == 'C' || final == 'D') {
            // With a wrap pending or no position set there is no agreed place to count from, so a
            // relative move is refused.
            if (WrapPending || !Placed())
                ADD_FAILURE() << "relative move from an unknown place";
            Column += final == 'C' ? Param(params) : -Param(params);
        } else if (final == 'A' || final == 'B') {
            if (WrapPending || !Placed())
                ADD_FAILURE() << "relative move from an unknown place";
            Row += final == 'B' ? Param(params) : -Param(params);
        } else if (final == 'q' && middle == " ") {
            Need(Caps.CursorShape, "DECSCUSR");
            Style = std::atoi(params.c_str());
        } else if ((final == 'h' || final == 'l') && params == "?25") {
            Need(Caps.CursorVisibility, "DECTCEM");
            Visible = final == 'h';
        } else {
            ADD_FAILURE() << "unexpected sequence " << bytes.substr(i, j + 1 - i).substr(1);
        }
        // The finals left out here do not move the cursor by themselves; REP prints, and Print
        // makes its own check.
        if (!Placed() && final != 'm' && final != 'J' && final != 'q' && final != 'h' &&
            final != 'l' && final != 'b')
            ADD_FAILURE() << "cursor moved off the grid";
        return j + 1;
    }
    void Print(const std::string& glyph) {
        // The glyph is dropped after the failure, so a stray print cannot write outside the
        // arrays.
        if (!Placed() || WrapPending || !PenKnown) {
            ADD_FAILURE() << "glyph printed with the cursor or the pen unknown";
            return;
        }
        int index = (Row - 1) * 80 + Column - 1;
        Glyph[index] = glyph;
        Cell[index] = Pen;
        LastGlyph = glyph;
        if (Column == 80) {
            WrapPending = true;
        } else {
            ++Column;
        }
    }
};

// The look the renderer's self-contained SGR gives a cell.
Look ExpectedLook(const Grid& grid, int i, ColourMode mode) {
    Look look;
    if (!grid.Start[i]) {
        // Cuts the ESC [ in front and the m at the end: ESC [0;97;44m has ten bytes, and the seven
        // from index 2 are "0;97;44". A cell with its start flag set keeps the empty look,
        // whatever its attribute.
        std::string_view sequence = AttrSequence(mode, grid.Cells[2 * i + 1]);
        ApplySgr(look, std::string(sequence.substr(2, sequence.size() - 3)));
    }
    return look;
}

// The glyph a cell byte should show as in charset.
std::string ExpectedGlyph(uint8_t ch, Charset charset) {
    if (charset == Charset::Utf8)
        return std::string(GlyphUtf8(ch));
    if (charset == Charset::Cp437 && ch >= 32 && ch != 127 && ch != 255 &&
        (ch < 0x80 || ch >= 0xA0))
        return std::string(1, static_cast<char>(ch));
    return std::string(1, AsciiStandIn(ch));
}

// Checks that the model shows the grid, cell by cell.
void ExpectShows(const ModelTerminal& model, const Grid& grid, ColourMode mode) {
    int wrong = 0;
    // Five wrong cells are enough to see a pattern; one slipped cursor move could otherwise report
    // nearly the whole screen.
    for (int i = 0; i < kCells && wrong < 5; ++i) {
        Look expected = ExpectedLook(grid, i, mode);
        // The charset is taken from the model's caps, so model and renderer must have been given
        // the same ones.
        if (model.Glyph[i] != ExpectedGlyph(grid.Cells[2 * i], model.Caps.Glyphs) ||
            !(model.Cell[i] == expected)) {
            ADD_FAILURE() << "cell " << i << " shows '" << model.Glyph[i] << "' in "
                          << Describe(model.Cell[i]) << ", not in " << Describe(expected);
            ++wrong;
        }
    }
}

// Renders before, then after, on a fresh renderer and view of caps; gives
// what the second render sent.
std::string RenderChange(const TerminalCaps& caps, const Grid& before, const Grid& after,
                         ModelTerminal& view) {
    Renderer fresh;
    fresh.Caps = caps;
    view.Caps = caps;
    std::string out;
    RenderScreen(fresh, before.View(), false, false, out);
    view.Feed(out);
    // Emptied so that the string returned holds the second render alone.
    out.clear();
    RenderScreen(fresh, after.View(), false, false, out);
    view.Feed(out);
    return out;
}

class RenderTest : public ::testing::Test {
  protected:
    std::string Render(const Grid& grid, bool monochrome = false, bool truecolor = false) {
        std::string out;
        RenderScreen(*shown, grid.View(), monochrome, truecolor, out);
        model.Feed(out);
        return out;
    }
    // Both sides get caps.
    void UseCaps(const TerminalCaps& caps) {
        // The model judges the output by its own caps, so both sides must change together. Tests
        // that switch caps after a render also call InvalidateShown, or cells sent under the old
        // caps would count as still shown.
        shown->Caps = caps;
        model.Caps = caps;
    }
    std::unique_ptr<Renderer> shown = std::make_unique<Renderer>();
    ModelTerminal model;
    Grid grid;
};

// A terminal with none of the optional sequences.
TerminalCaps Plain() {
    // The cursor's visibility and the colour count keep their defaults; a test that wants no
    // visibility sequence has to turn it off itself.
    TerminalCaps caps;
    caps.EraseToEnd = caps.EraseChars = caps.BackColourErase = caps.Repeat = false;
    caps.CursorShape = caps.ColumnAddress = false;
    return caps;
}

TEST_F(RenderTest, FirstRenderPaintsEveryCell) {
    FillBusy(grid);
    std::string out = Render(grid);
    // The model's glyphs start empty, so a cell that was never painted fails even if it should be
    // blank.
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_GT(out.size(), 4000u);
}

TEST_F(RenderTest, EveryCapsAndCharsetShowsTheBusyGrid) {
    FillBusy(grid);
    // Three runs that invite the short forms: one glyph repeated, blanks inside a row, and a row
    // blank to its end. With the plain caps the same cells have to be written out.
    grid.Put(1, 3, 0x1F, std::string(70, '.'));
    grid.Put(5, 9, 0x1F, std::string(30, ' '));
    grid.Put(1, 12, 0x07, std::string(80, ' '));
    for (Charset charset : {Charset::Utf8, Charset::Cp437, Charset::Ascii}) {
        for (TerminalCaps caps : {TerminalCaps{}, Plain()}) {
            caps.Glyphs = charset;
            Renderer fresh;
            fresh.Caps = caps;
            ModelTerminal view;
            view.Caps = caps;
            std::string out;
            RenderScreen(fresh, grid.View(), false, false, out);
            view.Feed(out);
            ExpectShows(view, grid, ColourMode::Palette16);
            // A second look at a changed grid sends only the difference.
            Grid later = grid;
            // The changes cut into those runs: part of the dots, one letter in the blank row, and
            // 21 blanks from column 60, which end exactly in column 80.
            later.Put(1, 3, 0x1E, std::string(40, '-'));
            later.Put(20, 12, 0x4F, "x");
            later.Put(60, 20, 0x07, std::string(21, ' '));
            out.clear();
            RenderScreen(fresh, later.View(), false, false, out);
            view.Feed(out);
            ExpectShows(view, later, ColourMode::Palette16);
        }
    }
}

// Frame after frame of random edits: the terminal shows each exactly,
// whatever the caps and the charset.
TEST_F(RenderTest, RandomFramesShowExactlyUnderEveryCaps) {
    for (int variant = 0; variant < 6; ++variant) {
        // The lowest bit picks full or plain caps and variant / 2 the charset, so 3 is code page
        // 437 with plain caps. That one also loses the codes that end single attributes, which
        // leaves the reset as the only way to drop one.
        TerminalCaps caps = variant % 2 == 0 ? TerminalCaps{} : Plain();
        caps.Glyphs = variant / 2 == 0   ? Charset::Utf8
                      : variant / 2 == 1 ? Charset::Cp437
                                         : Charset::Ascii;
        if (variant == 3)
            caps.AttributesOff = false;
        Renderer fresh;
        fresh.Caps = caps;
        ModelTerminal view;
        view.Caps = caps;
        Grid frame;
        tarv_test::RandomFrames random(12345u + static_cast<unsigned>(variant));
        for (int k = 0; k < 60; ++k) {
            // Each edit builds on the frame before, so a mistake in what the renderer remembers
            // would carry on into later frames.
            random.Edit(frame.Cells, frame.Start, frame.Column, frame.Row, frame.CursorStart,
                        frame.CursorEnd);
            const bool hidden = frame.CursorStart == 0;
            std::string out;
            // Frames 0, 20 and 40 come with the repaint signal, the others send differences.
            RenderFrame(fresh, frame.View(), false, false, k % 20 == 0, out);
            view.Feed(out);
            ExpectShows(view, frame, ColourMode::Palette16);
            // A hidden cursor is left where the last glyph put it, so its place says nothing.
            if (!hidden && caps.CursorVisibility) {
                EXPECT_EQ(view.Column, frame.Column) << "variant " << variant << " frame " << k;
                EXPECT_EQ(view.Row, frame.Row) << "variant " << variant << " frame " << k;
            }
            // One wrong cell may spoil the frames after it, so the first failure ends the test.
            if (HasFailure())
                return;
        }
    }
}

TEST_F(RenderTest, OneShortTextChangeSendsOnlyThatText) {
    grid.Put(1, 1, 0x1F, "The banner, as busy as it gets ░▒▓");
    grid.Put(66, 25, 0x1E, "10:00:00.00");
    Render(grid);
    grid.Put(66, 25, 0x1E, "10:00:01.00");
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    // The changed digit is in column 73. Even a full address, ESC [25;73H, is eight bytes and
    // makes nine with the digit, while sending the eleven characters again with any move would
    // reach twelve.
    EXPECT_LT(out.size(), 12u) << out;
    EXPECT_NE(out.find('1'), std::string::npos);
}

TEST_F(RenderTest, NothingChangedSendsNothing) {
    FillBusy(grid);
    Render(grid);
    EXPECT_EQ(Render(grid), "");
}

// The pen changes by the attributes that differ, or by a reset where that
// is shorter; a pen nobody knows starts with the reset.
TEST_F(RenderTest, SgrChangesOnlyWhatDiffers) {
    // From 0x8F to 0x70 the differences would be 25;30;47, one byte longer than 0;30;47, so the
    // reset wins. From 0x0E to 0x06 with eight colours both are yellow and only bold ends, so 22
    // is enough; a terminal without that code needs the reset and both colours again.
    struct Case {
        ColourMode mode;
        int from, to;
        const char* sent;
        bool attributesOff = true;
    } cases[] = {
        {ColourMode::Palette16, 0x1F, 0x1E, "\x1b[93m"},
        {ColourMode::Palette16, 0x07, 0x4F, "\x1b[97;41m"},
        {ColourMode::Palette16, 0x0F, 0x8F, "\x1b[5m"},
        {ColourMode::Palette16, 0x8F, 0x70, "\x1b[0;30;47m"},
        {ColourMode::Palette8, 0x0E, 0x06, "\x1b[22m"},
        {ColourMode::Palette8, 0x06, 0x1E, "\x1b[1;44m"},
        {ColourMode::Monochrome, 0x0F, 0x07, "\x1b[0m"},
        {ColourMode::Monochrome, 0x0F, 0x8F, "\x1b[5m"},
        {ColourMode::Monochrome, 0x89, 0x07, "\x1b[0m"},
        {ColourMode::Monochrome, 0x07, 0x70, "\x1b[7m"},
        {ColourMode::TrueColour, 0x1F, 0x1E, "\x1b[38;2;255;255;85m"},
        // A terminal that ends attributes only with a reset.
        {ColourMode::Palette8, 0x0E, 0x06, "\x1b[0;33;40m", false},
        {ColourMode::Palette8, 0x06, 0x1E, "\x1b[1;44m", false},
    };
    for (const Case& c : cases) {
        Renderer fresh;
        // Eight colours choose Palette8. The other modes start from 256 and differ by the two
        // flags passed to RenderScreen.
        fresh.Caps.Colours = c.mode == ColourMode::Palette8 ? 8 : 256;
        fresh.Caps.AttributesOff = c.attributesOff;
        bool mono = c.mode == ColourMode::Monochrome;
        bool truecolor = c.mode == ColourMode::TrueColour;
        // The whole screen is in the first attribute, so the pen is known to hold it when the
        // second render starts.
        Grid before(static_cast<uint8_t>(c.from));
        before.Put(10, 5, static_cast<uint8_t>(c.from), "a");
        Grid after = before;
        after.Put(11, 5, static_cast<uint8_t>(c.to), "b");
        std::string out;
        RenderScreen(fresh, before.View(), mono, truecolor, out);
        EXPECT_EQ(out.substr(0, 2), "\x1b[") << "first pen";
        out.clear();
        RenderScreen(fresh, after.View(), mono, truecolor, out);
        // At most a cursor position before it.
        std::string sent = std::string(c.sent) + "b";
        // The slack of seven is the longest move needed here, ESC [5;11H.
        EXPECT_TRUE(out.size() >= sent.size() && out.substr(out.size() - sent.size()) == sent &&
                    out.size() <= sent.size() + 7)
            << int(c.mode) << " " << c.from << " -> " << c.to << ": " << out.substr(1);
    }
}

// Blanks to the end of a row go with EL, a long run inside a row with ECH,
// both only in colours an erase keeps and only where the caps have them.
TEST_F(RenderTest, BlankRunsAreErasedWhereTheTerminalKeepsTheirLook) {
    struct Case {
        TerminalCaps caps;
        uint8_t attr;
        int from, to;  // the columns blanked on row 7
        std::string sent;
    };
    TerminalCaps noBce;
    noBce.BackColourErase = false;
    TerminalCaps noRep;
    noRep.Repeat = false;
    // Blanking columns 30 to 80 takes 51 cells: one EL, or a blank and a repeat of 50. Where the
    // first paint could clear in the cells' own look, just row 7 was written and the cursor is
    // still on it, so a column address will do; the other cases need the row too. Two blanks are
    // written out, being shorter than an ECH.
    const Case cases[] = {
        {TerminalCaps{}, 0x1F, 30, 80, "\x1b[30G\x1b[K"},
        {TerminalCaps{}, 0x1F, 10, 60, "\x1b[10G\x1b[51X"},
        {noBce, 0x1F, 30, 80, "\x1b[7;30H \x1b[50b"},
        {noRep, 0x1F, 11, 12, "\x1b[11G  "},
        {TerminalCaps{}, 0x9F, 30, 80, "\x1b[7;30H \x1b[50b"},  // blinking: written
        {Plain(), 0x1F, 11, 20, "\x1b[7;11H" + std::string(10, ' ')},
        {Plain(), 0x1F, 1, 60, "\x1b[7H" + std::string(60, ' ')},
    };
    for (const Case& c : cases) {
        Grid before(c.attr);
        // Filling the row first makes the blanked columns the only difference between the two
        // grids.
        before.Put(1, 7, c.attr, std::string(80, 'x'));
        Grid after = before;
        after.Put(c.from, 7, c.attr, std::string(static_cast<size_t>(c.to - c.from + 1), ' '));
        ModelTerminal view;
        EXPECT_EQ(RenderChange(c.caps, before, after, view), c.sent)
            << c.from << ".." << c.to << " attr " << int(c.attr);
        ExpectShows(view, after, ColourMode::Palette16);
    }
}

// rep repeats one ASCII glyph; box glyphs are written out.
TEST_F(RenderTest, RunsOfOneAsciiGlyphAreRepeated) {
    grid.Put(5, 3, 0x1F, std::string(20, '.'));
    grid.Put(5, 4, 0x1F, std::string(20, '\xCD'));
    grid.Put(60, 5, 0x1F, std::string(20, '-'));  // ends in column 79
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    // One dot and 19 repeats make the twenty.
    EXPECT_NE(out.find(".\x1b[19b"), std::string::npos) << out;
    // Columns 60 to 79: one dash, 18 repeats up to column 78 and the last dash written, so that
    // the repeat does not leave the cursor on column 80.
    EXPECT_NE(out.find("-\x1b[18b-"), std::string::npos) << out;
    std::string doubled;
    for (int k = 0; k < 20; ++k)
        doubled += "\u2550";
    // Twenty glyphs of three bytes each go out in full, as REP is kept to ASCII.
    EXPECT_NE(out.find(doubled), std::string::npos) << out;

    UseCaps(Plain());
    // The grid has not changed, so without this the second render would send nothing.
    InvalidateShown(*shown);
    out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_NE(out.find(std::string(20, '.')), std::string::npos) << out;
}

// The cursor takes the shortest way: a carriage return, CR LF, a relative
// move, a column address, the unchanged cells written again, or CR LF and
// then on along the row.
TEST_F(RenderTest, TheCursorTakesTheShortestWay) {
    struct Case {
        int column, row;  // where the cursor goes after a change at 30, 10
        const char* between;
    } cases[] = {
        {1, 10, "\r"},           {1, 11, "\r\n"},     {34, 10, "xxx"},          {40, 10, "\x1b[9C"},
        {70, 10, "\x1b[70G"},    {25, 10, "\x1b[6D"}, {31, 12, "\x1b[2B"},      {31, 9, "\x1b[A"},
        {50, 20, "\x1b[20;50H"}, {4, 11, "\r\n   "},  {20, 11, "\r\n\x1b[19C"},
    };
    // The A leaves the cursor in column 31. Column 34 costs three bytes by writing the x cells
    // again and four by ESC [3C. Column 70 is a tie at five bytes between 39 steps and a column
    // address, and the address is taken. Column 20 of the next row costs seven bytes by CR LF and
    // a move, against eight for the full address.
    for (const Case& c : cases) {
        Grid before;
        before.Put(1, 10, 0x07, std::string(80, 'x'));
        // The cursor must be shown, because a hidden one is not moved after the last glyph.
        before.CursorStart = 6;
        before.CursorEnd = 7;
        Grid after = before;
        after.Put(30, 10, 0x07, "A");
        after.Column = c.column;
        after.Row = c.row;
        ModelTerminal view;
        std::string out = RenderChange(TerminalCaps{}, before, after, view);
        ExpectShows(view, after, ColourMode::Palette16);
        EXPECT_EQ(out, std::string("\x1b[10;30HA") + c.between) << c.column << "," << c.row;
        EXPECT_EQ(view.Column, c.column);
        EXPECT_EQ(view.Row, c.row);
    }
}

// Between two changes on a row, unchanged cells are written again only when
// they show in the pen in force and take fewer bytes than the move.
TEST_F(RenderTest, ShortGapsAreWrittenAgainLongOnesSkipped) {
    struct Case {
        std::string gap;  // the unchanged cells between the two changes
        uint8_t gapAttr;
        std::string between;  // what is sent from the first change to the second
    } cases[] = {
        {"1", 0x0F, "X1Y"},        {"123", 0x0F, "X123Y"},     {"1234", 0x0F, "X\x1b[4CY"},
        {"12", 0x0E, "X\x1b[2CY"}, {"\xB0", 0x0F, "X\x1b[CY"}, {"\x01", 0x0F, "X\x1b[CY"},
    };
    // Three digits beat ESC [3C by a byte, while four only equal ESC [4C, and a tie goes to the
    // move. In attribute 0x0E the gap would need a change of pen first. Bytes 0xB0 and 0x01 take
    // three bytes each as UTF-8, as many as ESC [C, so they are skipped too.
    for (const Case& c : cases) {
        Grid before;
        before.Put(12, 5, 0x0F, "a");
        before.Put(13, 5, c.gapAttr, c.gap);
        before.Put(13 + static_cast<int>(c.gap.size()), 5, 0x0F, "b");
        Grid after = before;
        after.Put(12, 5, 0x0F, "X");
        after.Put(13 + static_cast<int>(c.gap.size()), 5, 0x0F, "Y");
        ModelTerminal view;
        std::string out = RenderChange(TerminalCaps{}, before, after, view);
        EXPECT_NE(out.find(c.between), std::string::npos) << c.gap << ": " << out;
        ExpectShows(view, after, ColourMode::Palette16);
    }
}

TEST_F(RenderTest, NoCellByteReachesTheTerminalAsAControl) {
    FillBusy(grid);
    for (Charset charset : {Charset::Utf8, Charset::Cp437, Charset::Ascii}) {
        for (bool mono : {false, true}) {
            for (bool truecolor : {false, true}) {
                Renderer fresh;
                fresh.Caps.Glyphs = charset;
                std::string out;
                RenderScreen(fresh, grid.View(), mono, truecolor, out);
                for (size_t i = 0; i < out.size(); ++i) {
                    unsigned char b = static_cast<unsigned char>(out[i]);
                    // Only the renderer's own sequences and cursor moves may use bytes below 0x20,
                    // and no more than these three.
                    ASSERT_TRUE(b >= 0x20 || b == 0x1B || b == '\r' || b == '\n')
                        << "byte " << int(b) << " at " << i;
                    ASSERT_NE(b, 0x7F) << "at " << i;
                    // A C1 control outside UTF-8: 0x9B is CSI on a Linux console.
                    if (charset != Charset::Utf8) {
                        ASSERT_FALSE(b >= 0x80 && b < 0xA0) << "byte " << int(b) << " at " << i;
                    }
                }
            }
        }
    }
}

// In code page 437 the bytes 128 to 159 are C1 controls to most terminals:
// stand-ins go instead, unless the terminal is one that shows them.
TEST_F(RenderTest, CodePageBytesThatAreControlsElsewhereGoAsStandIns) {
    // The literal is split because a hex escape would take in the digit 2 as well. Sent as they
    // are, 0x9B and "2J" would clear the screen of a terminal that obeys C1 controls.
    grid.Put(1, 1, 0x1F,
             "\x9B"
             "2J\x90\x80\x9F\xA0\xC9");
    TerminalCaps caps;
    caps.Glyphs = Charset::Cp437;
    UseCaps(caps);
    std::string out = Render(grid);
    EXPECT_EQ(out.find('\x9B'), std::string::npos) << out;
    // Four bytes from 0x80 to 0x9F turn into question marks, while 0xA0 and 0xC9 lie above that
    // range and go unchanged.
    EXPECT_NE(out.find("?2J???\xA0\xC9"), std::string::npos) << out;

    caps.C1Glyphs = true;
    UseCaps(caps);
    InvalidateShown(*shown);
    out = Render(grid);
    EXPECT_NE(out.find("\x9B"
                       "2J\x90\x80\x9F\xA0\xC9"),
              std::string::npos)
        << out;
}

// A built glyph map decides every glyph of a charset other than UTF-8.
TEST_F(RenderTest, GlyphMapDecides) {
    grid.Put(1, 1, 0x1F, "\xAF\xAE\xFA\xB0");
    TerminalCaps caps;
    caps.Glyphs = Charset::Local;
    for (int b = 0; b < 256; ++b)
        caps.Map.Bytes[b] = 'x';
    caps.Map.Bytes[0xAF] = '\xBB';
    caps.Map.Built = true;
    UseCaps(caps);
    std::string out = Render(grid);
    EXPECT_NE(out.find("\xBBxxx"), std::string::npos) << out;
}

// Code page 437 sends the cell's own byte, ASCII only printable stand-ins.
TEST_F(RenderTest, CharsetsSendTheirOwnBytes) {
    grid.Put(1, 1, 0x1F, "\xC9\xCD\xCD\xBB\xBA\xC4\xB3\xAF\xAE\xFA\xB0\x01\xFF");
    TerminalCaps caps;
    caps.Glyphs = Charset::Cp437;
    UseCaps(caps);
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_NE(out.find("\xC9\xCD\xCD\xBB\xBA\xC4\xB3\xAF\xAE\xFA\xB0?"), std::string::npos);

    caps.Glyphs = Charset::Ascii;
    UseCaps(caps);
    InvalidateShown(*shown);
    out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    // Corners become plus signs, double and single lines = and -, and the control byte 1 a
    // question mark.
    EXPECT_NE(out.find("+==+|-|><_#?"), std::string::npos) << out;
    // Below 127 rules out DEL as well as the bytes of the upper half.
    for (char b : out)
        EXPECT_LT(static_cast<unsigned char>(b), 127u);
}

TEST(AttrSequence, ColourMapping) {
    // The low four bits are the text colour, the next three the background and the top bit
    // blinking. The PC numbers blue as 1 and red as 4, SGR the other way round, so 0x1E is 93 on
    // 44. In monochrome the colours fall away: 0x17 looks like 0x07, text colour 1 is underlined,
    // 0x70 is reversed, and bright text is bold.
    struct Case {
        ColourMode mode;
        int attr;
        const char* sgr;
    } cases[] = {
        {ColourMode::Palette16, 0x07, "\x1b[0;37;40m"},
        {ColourMode::Palette16, 0x1E, "\x1b[0;93;44m"},    // yellow on blue
        {ColourMode::Palette16, 0x4F, "\x1b[0;97;41m"},    // white on red
        {ColourMode::Palette16, 0x36, "\x1b[0;33;46m"},    // brown on cyan
        {ColourMode::Palette16, 0x58, "\x1b[0;90;45m"},    // dark grey on magenta
        {ColourMode::Palette16, 0xCA, "\x1b[0;5;92;41m"},  // blinking light green on red
        {ColourMode::Palette8, 0x1E, "\x1b[0;1;33;44m"},   // bold for the bright yellow
        {ColourMode::Palette8, 0x36, "\x1b[0;33;46m"},
        {ColourMode::Palette8, 0x58, "\x1b[0;1;30;45m"},
        {ColourMode::TrueColour, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
        {ColourMode::TrueColour, 0x78, "\x1b[0;38;2;85;85;85;48;2;170;170;170m"},
        {ColourMode::TrueColour, 0x9E, "\x1b[0;5;38;2;255;255;85;48;2;0;0;170m"},
        {ColourMode::Monochrome, 0x07, "\x1b[0m"},
        {ColourMode::Monochrome, 0x01, "\x1b[0;4m"},
        {ColourMode::Monochrome, 0x09, "\x1b[0;1;4m"},
        {ColourMode::Monochrome, 0x0F, "\x1b[0;1m"},
        {ColourMode::Monochrome, 0x1F, "\x1b[0;1m"},
        {ColourMode::Monochrome, 0x70, "\x1b[0;7m"},
        {ColourMode::Monochrome, 0x87, "\x1b[0;5m"},
        {ColourMode::Monochrome, 0x4E, "\x1b[0;1m"},
        {ColourMode::Monochrome, 0x17, "\x1b[0m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttrSequence(c.mode, static_cast<uint8_t>(c.attr)), c.sgr)
            << "attr " << c.attr << " mode " << int(c.mode);
    }
}

// The terminal's colour count picks the mode: 8 colours, or monochrome
// under 8, whatever COLORTERM says.
TEST_F(RenderTest, ColourCountChoosesTheMode) {
    FillBusy(grid);
    struct Case {
        int colours;
        bool truecolor;
        ColourMode mode;
    } cases[] = {{256, false, ColourMode::Palette16},
                 {16, true, ColourMode::TrueColour},
                 {8, true, ColourMode::Palette8},
                 {2, false, ColourMode::Monochrome},
                 {0, true, ColourMode::Monochrome}};
    // True colour is used only from a terminal with enough colours: 16 with the flag gives it, 8
    // with the flag stays at eight colours, and 0 with the flag is monochrome.
    for (const Case& c : cases) {
        Renderer fresh;
        fresh.Caps.Colours = c.colours;
        ModelTerminal view;
        std::string out;
        RenderScreen(fresh, grid.View(), false, c.truecolor, out);
        view.Feed(out);
        ExpectShows(view, grid, c.mode);
        EXPECT_EQ(out.find("38;5;"), std::string::npos);
        // The loop runs only for counts under 16, where a foreground from 90 to 97 would be a
        // colour the terminal does not have.
        for (int i = 0; i < kCells && c.colours < 16; ++i)
            ASSERT_NE(view.Cell[i].Fg.substr(0, 1), "9") << c.colours << " colours, cell " << i;
    }
}

TEST_F(RenderTest, StartColourCellsUseTheTerminalsOwnColours) {
    // Cells 80 to 159 are row 2. The coloured text put there below must still show in the
    // terminal's own colours, while row 1 keeps its red.
    for (int i = 80; i < 160; ++i) {
        grid.Start[i] = true;
    }
    grid.Put(1, 1, 0x4F, "Browse");
    grid.Put(1, 2, 0x4F, "Runtime error 103 at 0000:0000.");
    for (bool mono : {false, true}) {
        for (bool truecolor : {false, true}) {
            Renderer fresh;
            ModelTerminal view;
            std::string out;
            RenderScreen(fresh, grid.View(), mono, truecolor, out);
            view.Feed(out);
            for (int i = 80; i < 160; ++i) {
                EXPECT_EQ(view.Cell[i], Look{}) << "cell " << i;
            }
            ExpectShows(view, grid,
                        mono        ? ColourMode::Monochrome
                        : truecolor ? ColourMode::TrueColour
                                    : ColourMode::Palette16);
            EXPECT_EQ(view.Glyph[80], "R");
        }
    }
}

TEST_F(RenderTest, StartColourCellIgnoresItsAttribute) {
    grid.Start[5] = true;
    Render(grid);
    // The attribute of a flagged cell is not shown, so changing it must not cost a byte.
    grid.Cells[2 * 5 + 1] = 0x4E;
    EXPECT_EQ(Render(grid), "");
}

TEST_F(RenderTest, CursorShapes) {
    struct Case {
        bool mono;
        int start;
        int end;
        const char* shows;
        const char* lacks;
    } cases[] = {
        {false, 0, 0, "\x1b[?25l", "\x1b[?25h"},
        {true, 0, 0, "\x1b[?25l", "\x1b[?25h"},
        {false, 6, 7, "\x1b[?25h\x1b[3 q", "\x1b[?25l"},
        {false, 4, 7, "\x1b[?25h\x1b[1 q", "\x1b[?25l"},
        {true, 12, 13, "\x1b[?25h\x1b[3 q", "\x1b[?25l"},
        {true, 8, 13, "\x1b[?25h\x1b[1 q", "\x1b[?25l"},
    };
    // Lines near the bottom give the underline, style 3, and a start further up the block, style
    // 1. The monochrome cell has lines up to 13, so there a start of 8 already counts as tall.
    for (const Case& c : cases) {
        Renderer fresh;
        grid.CursorStart = static_cast<uint8_t>(c.start);
        grid.CursorEnd = static_cast<uint8_t>(c.end);
        std::string out;
        RenderScreen(fresh, grid.View(), c.mono, false, out);
        EXPECT_NE(out.find(c.shows), std::string::npos) << c.start << "-" << c.end;
        EXPECT_EQ(out.find(c.lacks), std::string::npos) << c.start << "-" << c.end;
    }
    // Without the shape and visibility sequences in the caps, none is sent.
    Renderer plain;
    plain.Caps = Plain();
    // Plain leaves this cap on, so it is turned off here for the check on "?25".
    plain.Caps.CursorVisibility = false;
    grid.CursorStart = 6;
    std::string out;
    RenderScreen(plain, grid.View(), false, false, out);
    EXPECT_EQ(out.find(" q"), std::string::npos) << out;
    EXPECT_EQ(out.find("?25"), std::string::npos) << out;
}

TEST_F(RenderTest, CursorChangesAreSentOnlyOnce) {
    grid.CursorStart = 6;
    grid.CursorEnd = 7;
    Render(grid);
    grid.Column = 1;
    grid.Row = 13;
    EXPECT_EQ(Render(grid), "\x1b[13H");
    grid.CursorStart = 4;
    EXPECT_EQ(Render(grid), "\x1b[1 q");
    grid.CursorStart = 0;
    grid.CursorEnd = 0;
    EXPECT_EQ(Render(grid), "\x1b[?25l");
    EXPECT_EQ(Render(grid), "");
    grid.CursorStart = 4;
    grid.CursorEnd = 7;
    // The shape and the place are the same as before the cursor was hidden, so showing it again is
    // all that is sent.
    EXPECT_EQ(Render(grid), "\x1b[?25h");
    EXPECT_EQ(model.Style, 1);
    EXPECT_EQ(model.Row, 13);
}

// A hidden cursor stays where the last glyph left it; shown again, it goes
// where the grid says.
TEST_F(RenderTest, AHiddenCursorIsNotMoved) {
    Render(grid);
    grid.Column = 30;
    grid.Row = 16;
    grid.Put(1, 25, 0x07, "x");
    // The cursor's new place at 30,16 is not sent while it is hidden; the only move is the one the
    // x needs.
    EXPECT_EQ(Render(grid), "\x1b[25Hx");
    grid.CursorStart = 6;
    grid.CursorEnd = 7;
    // The move comes before the cursor is shown, so it never appears at its old place.
    EXPECT_EQ(Render(grid), "\x1b[16;30H\x1b[?25h\x1b[3 q");
    grid.Column = 81;
    grid.Row = 0;
    // A place off the grid is held to its edge: column 81 becomes 80 and row 0 becomes 1.
    EXPECT_EQ(Render(grid), "\x1b[1;80H");
}

TEST_F(RenderTest, InvalidateRepaintsEveryCell) {
    FillBusy(grid);
    std::string first = Render(grid);
    InvalidateShown(*shown);
    ModelTerminal fresh;
    std::string out;
    RenderScreen(*shown, grid.View(), false, false, out);
    fresh.Feed(out);
    ExpectShows(fresh, grid, ColourMode::Palette16);
    // The same bytes as on a new renderer show that nothing of the old state is kept, neither the
    // pen nor the cursor.
    EXPECT_EQ(out, first);
}

TEST_F(RenderTest, ChangingColourModeRepaints) {
    FillBusy(grid);
    Render(grid);
    // The grid is the same, but its colours are now spelled differently, so cells remembered from
    // the other mode must not count as shown.
    Render(grid, false, true);
    ExpectShows(model, grid, ColourMode::TrueColour);
    Render(grid, true, false);
    ExpectShows(model, grid, ColourMode::Monochrome);
}

// A full paint clears in the colours most blanks have (with background
// colour erase; the terminal's own colours without) and sends only the rest.
TEST_F(RenderTest, AFullPaintClearsInTheCommonBackground) {
    Grid blue(0x1F);
    blue.Put(1, 1, 0x1E, "Record No. 1 of 2");
    std::string out = Render(blue);
    ExpectShows(model, blue, ColourMode::Palette16);
    // The clear turns the screen blue in one go, so the 1983 blanks outside the 17 characters are
    // never sent, and the text needs only its yellow.
    EXPECT_EQ(out, "\x1b[0;97;44m\x1b[H\x1b[2J\x1b[93mRecord No. 1 of 2\x1b[?25l") << out;

    TerminalCaps noBce;
    noBce.BackColourErase = false;
    UseCaps(noBce);
    InvalidateShown(*shown);
    out = Render(blue);
    ExpectShows(model, blue, ColourMode::Palette16);
    // Here an erase gives the terminal's own background, so clearing in blue would not help and
    // the blue blanks have to be written after it.
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << out;
}

TEST_F(RenderTest, ClearedTerminalNeedsOnlyTheNonBlankCells) {
    FillBusy(grid);
    Render(grid);
    std::string clear;
    AppendClear(*shown, clear);
    EXPECT_EQ(clear, "\x1b[0m\x1b[H\x1b[2J");
    model.Feed(clear);
    Grid blank;
    // AppendClear tells the renderer that the screen is blank in the terminal's own colours.
    // Flagged blanks match that, and the text put in next keeps its flags, so it needs no SGR; the
    // cursor is already home and hidden.
    for (bool& start : blank.Start) {
        start = true;
    }
    blank.Put(1, 1, 0x07, "C:\\>");
    std::string out = Render(blank);
    ExpectShows(model, blank, ColourMode::Palette16);
    EXPECT_EQ(out, "C:\\>");
}

// Just after a clear in the terminal's own colours, a grid mostly of blanks
// in another colour is cleared again in that one; a small change is not.
TEST_F(RenderTest, AClearedTerminalIsClearedAgainForAScreenOfAnotherColour) {
    std::string clear;
    AppendClear(*shown, clear);
    model.Feed(clear);
    Grid blue(0x1F);
    blue.Put(1, 1, 0x1E, "TARV");
    std::string out = Render(blue);
    ExpectShows(model, blue, ColourMode::Palette16);
    // The pen is known after the clear, so the first SGR has no reset and names just the two
    // colours. The second clear saves sending nearly 2000 blue blanks.
    EXPECT_EQ(out, "\x1b[97;44m\x1b[H\x1b[2J\x1b[93mTARV\x1b[?25l");

    clear.clear();
    AppendClear(*shown, clear);
    model.Feed(clear);
    Grid few;
    for (bool& start : few.Start)
        start = true;
    few.Put(1, 2, 0x1F, " ");
    // Without this the cell would count as the terminal's own blank and there would be no change
    // to send.
    few.Start[80] = false;  // one blue blank
    out = Render(few);
    ExpectShows(model, few, ColourMode::Palette16);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos) << out;
}

// Rows handed over as before are skipped, but not once the terminal was
// cleared, and not where only a cell's start-colour flag changed.
TEST_F(RenderTest, UnchangedRowsAreSkippedOnlyWhileTheTerminalShowsThem) {
    FillBusy(grid);
    for (bool& start : grid.Start) {
        start = true;
    }
    Render(grid);
    std::string clear;
    AppendClear(*shown, clear);
    model.Feed(clear);
    // The grid is the same as in the last render, so skipping rows by comparing grids alone would
    // leave the cleared screen empty.
    Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);

    grid.Start[500] = false;
    grid.Cells[2 * 500 + 1] = 0x07;
    Render(grid);
    // The character and the attribute stay as they were and only the flag changes, so the row
    // comparison has to take in the flags too. Going back to the terminal's own colours takes the
    // reset looked for below.
    grid.Start[500] = true;
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_NE(out.find("\x1b[0m"), std::string::npos) << out;
}

// What a shell might leave on the terminal while the program is stopped, or
// a resize might: other text, another pen, a visible cursor of another shape.
void Scribble(ModelTerminal& model) {
    // Written straight into the model, behind the renderer's back, so that its memory of the
    // screen is wrong in cells, pen, cursor place and shape.
    for (int i = 0; i < kCells; ++i) {
        model.Glyph[i] = "#";
        model.Cell[i] = Look{"31", "", true};
    }
    model.Pen = Look{"31", "", true};
    model.Visible = 1;
    model.Style = 5;
    model.Row = 13;
    model.Column = 1;
}

TEST_F(RenderTest, FrameAfterARepaintSignalSendsEverythingAgain) {
    FillBusy(grid);
    grid.CursorStart = 0;
    grid.CursorEnd = 0;  // hidden
    Render(grid);
    Scribble(model);
    std::string out;
    RenderFrame(*shown, grid.View(), false, false, true, out);
    model.Feed(out);
    ExpectShows(model, grid, ColourMode::Palette16);
    // The hiding was sent before the scribble and has to be sent again, though the grid's cursor
    // did not change.
    EXPECT_EQ(model.Visible, 0);

    grid.CursorStart = 6;
    grid.CursorEnd = 7;
    Render(grid);
    Scribble(model);
    out.clear();
    RenderFrame(*shown, grid.View(), false, false, true, out);
    model.Feed(out);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_EQ(model.Visible, 1);
    // The shape had been changed to 5, so it too is sent again and not taken from memory.
    EXPECT_EQ(model.Style, 3);
}

TEST_F(RenderTest, FrameWithoutARepaintSignalSendsOnlyChanges) {
    FillBusy(grid);
    Render(grid);
    std::string out;
    // With the signal off, RenderFrame sends no more than RenderScreen would for an unchanged
    // grid.
    RenderFrame(*shown, grid.View(), false, false, false, out);
    EXPECT_EQ(out, "");
}

}  // namespace
