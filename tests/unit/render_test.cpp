#include "platform/render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/cp437.h"

namespace {

using tarv::platform::AppendClear;
using tarv::platform::AttrSequence;
using tarv::platform::ColourMode;
using tarv::platform::GlyphUtf8;
using tarv::platform::InvalidateShown;
using tarv::platform::Renderer;
using tarv::platform::RenderFrame;
using tarv::platform::RenderScreen;
using tarv::platform::ScreenImage;

constexpr int kCells = 2000;

// A grid as the console hands it over.
struct Grid {
    uint8_t Cells[2 * kCells];
    bool Start[kCells] = {};
    int Column = 1;
    int Row = 1;
    uint8_t CursorStart = 0;
    uint8_t CursorEnd = 0;

    Grid() {
        for (int i = 0; i < kCells; ++i) {
            Cells[2 * i] = ' ';
            Cells[2 * i + 1] = 0x07;
        }
    }
    void Put(int column, int row, uint8_t attr, std::string_view text) {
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
    for (int i = 0; i < kCells; ++i) {
        grid.Cells[2 * i] = static_cast<uint8_t>(i % 256);
        grid.Cells[2 * i + 1] = static_cast<uint8_t>((i / 7) % 256);
    }
}

// An 80 x 25 terminal that understands just what the renderer may send and
// fails the test on anything else, including printing past column 80.
struct ModelTerminal {
    std::string Glyph[kCells];
    std::string Sgr[kCells];
    std::string Pen = "?";
    int Column = 0;
    int Row = 0;
    bool WrapPending = false;
    int Visible = -1;
    int Style = -1;

    void Feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = Sequence(bytes, i);
            } else if (b < 0x20 || b == 0x7F) {
                ADD_FAILURE() << "control byte " << int(b) << " at " << i;
                ++i;
            } else {
                size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                Print(bytes.substr(i, length));
                i += length;
            }
        }
    }
    size_t Sequence(const std::string& bytes, size_t i) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "ESC not followed by [ at " << i;
            return i + 1;
        }
        size_t j = i + 2;
        std::string params;
        while (j < bytes.size() && bytes[j] >= 0x30 && bytes[j] <= 0x3F) {
            params += bytes[j++];
        }
        std::string middle;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) {
            middle += bytes[j++];
        }
        if (j >= bytes.size()) {
            ADD_FAILURE() << "unfinished sequence at " << i;
            return j;
        }
        char final = bytes[j];
        if (final == 'm' && middle.empty()) {
            Pen = params;
        } else if (final == 'H' && middle.empty()) {
            int row = 1;
            int column = 1;
            if (!params.empty()) {
                std::sscanf(params.c_str(), "%d;%d", &row, &column);
            }
            Row = row;
            Column = column;
            WrapPending = false;
        } else if (final == 'J' && params == "2") {
            for (int c = 0; c < kCells; ++c) {
                Glyph[c] = " ";
                Sgr[c] = Pen;
            }
        } else if (final == 'q' && middle == " ") {
            Style = std::atoi(params.c_str());
        } else if (final == 'h' && params == "?25") {
            Visible = 1;
        } else if (final == 'l' && params == "?25") {
            Visible = 0;
        } else {
            ADD_FAILURE() << "unexpected sequence " << bytes.substr(i, j + 1 - i).substr(1);
        }
        return j + 1;
    }
    void Print(const std::string& glyph) {
        if (Row < 1 || Row > 25 || Column < 1 || Column > 80 || WrapPending) {
            ADD_FAILURE() << "glyph printed with the cursor at an unknown place";
            return;
        }
        int index = (Row - 1) * 80 + Column - 1;
        Glyph[index] = glyph;
        Sgr[index] = Pen;
        if (Column == 80) {
            WrapPending = true;
        } else {
            ++Column;
        }
    }
};

// The SGR parameters the renderer uses for a cell.
std::string ExpectedPen(const Grid& grid, int i, ColourMode mode) {
    if (grid.Start[i]) {
        return "0";
    }
    std::string_view sequence = AttrSequence(mode, grid.Cells[2 * i + 1]);
    return std::string(sequence.substr(2, sequence.size() - 3));
}

// Checks that the model shows the grid, cell by cell.
void ExpectShows(const ModelTerminal& model, const Grid& grid, ColourMode mode) {
    int wrong = 0;
    for (int i = 0; i < kCells && wrong < 5; ++i) {
        if (model.Glyph[i] != GlyphUtf8(grid.Cells[2 * i]) ||
            model.Sgr[i] != ExpectedPen(grid, i, mode)) {
            ADD_FAILURE() << "cell " << i << " shows '" << model.Glyph[i] << "' in "
                          << model.Sgr[i];
            ++wrong;
        }
    }
}

class RenderTest : public ::testing::Test {
  protected:
    std::string Render(const Grid& grid, bool monochrome = false, bool truecolor = false) {
        std::string out;
        RenderScreen(*shown, grid.View(), monochrome, truecolor, out);
        model.Feed(out);
        return out;
    }
    std::unique_ptr<Renderer> shown = std::make_unique<Renderer>();
    ModelTerminal model;
    Grid grid;
};

TEST_F(RenderTest, FirstRenderPaintsEveryCell) {
    FillBusy(grid);
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_GT(out.size(), 4000u);
}

TEST_F(RenderTest, OneShortTextChangeSendsOnlyThatText) {
    grid.Put(1, 1, 0x1F, "The banner, as busy as it gets ░▒▓");
    grid.Put(66, 25, 0x1E, "10:00:00.00");
    Render(grid);
    grid.Put(66, 25, 0x1E, "10:00:01.00");
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_LT(out.size(), 40u) << out;
    EXPECT_NE(out.find('1'), std::string::npos);
}

TEST_F(RenderTest, NothingChangedSendsNothing) {
    FillBusy(grid);
    Render(grid);
    EXPECT_EQ(Render(grid), "");
}

TEST_F(RenderTest, AdjacentChangesShareOneMoveAndOneColour) {
    Render(grid);
    grid.Put(10, 5, 0x4F, "abc");
    std::string out = Render(grid);
    EXPECT_EQ(out, "\x1b[5;10H\x1b[0;97;41mabc\x1b[H");
}

// Between two changes on a row, the unchanged cells are written again when
// they show in the pen in force and their glyphs take fewer bytes than the
// cursor position that would skip them (7 bytes to a column of two digits);
// otherwise the cursor moves. A picture is never written again.
TEST_F(RenderTest, ShortGapsAreWrittenAgainLongOnesSkipped) {
    struct Case {
        std::string gap;  // the unchanged cells between the two changes
        uint8_t gapAttr;
        std::string between;  // what is sent from the first change to the second
    } cases[] = {
        {"123456", 0x0F, "X123456Y"},           {"1234567", 0x0F, "X\x1b[5;20HY"},
        {"12", 0x0E, "X\x1b[5;15HY"},           {"\xB0\xB0", 0x0F, "X\u2591\u2591Y"},
        {"\xB0\xB0\xB0", 0x0F, "X\x1b[5;16HY"}, {"\x01", 0x0F, "X\x1b[5;14HY"},
    };
    for (const Case& c : cases) {
        Grid before;
        before.Put(12, 5, 0x0F, "a");
        before.Put(13, 5, c.gapAttr, c.gap);
        before.Put(13 + static_cast<int>(c.gap.size()), 5, 0x0F, "b");
        Grid after = before;
        after.Put(12, 5, 0x0F, "X");
        after.Put(13 + static_cast<int>(c.gap.size()), 5, 0x0F, "Y");
        Renderer fresh;
        ModelTerminal view;
        std::string out;
        RenderScreen(fresh, before.View(), false, false, out);
        view.Feed(out);
        out.clear();
        RenderScreen(fresh, after.View(), false, false, out);
        view.Feed(out);
        EXPECT_EQ(out, "\x1b[5;12H\x1b[0;97;40m" + c.between + "\x1b[H") << c.gap;
        ExpectShows(view, after, ColourMode::Palette16);
    }
}

TEST_F(RenderTest, NoCellByteReachesTheTerminalAsAControl) {
    FillBusy(grid);
    for (bool mono : {false, true}) {
        for (bool truecolor : {false, true}) {
            Renderer fresh;
            std::string out;
            RenderScreen(fresh, grid.View(), mono, truecolor, out);
            for (size_t i = 0; i < out.size(); ++i) {
                unsigned char b = static_cast<unsigned char>(out[i]);
                ASSERT_TRUE(b >= 0x20 || b == 0x1B) << "byte " << int(b) << " at " << i;
                ASSERT_NE(b, 0x7F) << "at " << i;
            }
        }
    }
}

TEST(AttrSequence, ColourMapping) {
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

TEST_F(RenderTest, StartColourCellsUseTheTerminalsOwnColours) {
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
                EXPECT_EQ(view.Sgr[i], "0") << "cell " << i;
            }
            EXPECT_EQ(view.Sgr[0], ExpectedPen(grid, 0,
                                               mono        ? ColourMode::Monochrome
                                               : truecolor ? ColourMode::TrueColour
                                                           : ColourMode::Palette16));
            EXPECT_EQ(view.Glyph[80], "R");
        }
    }
}

TEST_F(RenderTest, StartColourCellIgnoresItsAttribute) {
    grid.Start[5] = true;
    Render(grid);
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
    for (const Case& c : cases) {
        Renderer fresh;
        grid.CursorStart = static_cast<uint8_t>(c.start);
        grid.CursorEnd = static_cast<uint8_t>(c.end);
        std::string out;
        RenderScreen(fresh, grid.View(), c.mono, false, out);
        EXPECT_NE(out.find(c.shows), std::string::npos) << c.start << "-" << c.end;
        EXPECT_EQ(out.find(c.lacks), std::string::npos) << c.start << "-" << c.end;
    }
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
    EXPECT_EQ(Render(grid), "\x1b[?25h");
    EXPECT_EQ(model.Style, 1);
    EXPECT_EQ(model.Row, 13);
}

TEST_F(RenderTest, CursorReturnsAfterPaintingAndStaysOnTheGrid) {
    Render(grid);
    grid.Column = 30;
    grid.Row = 16;
    grid.Put(1, 25, 0x07, "x");
    EXPECT_EQ(Render(grid), "\x1b[25Hx\x1b[16;30H");
    grid.Column = 81;
    grid.Row = 0;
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
    EXPECT_EQ(out, first);
}

TEST_F(RenderTest, ChangingColourModeRepaints) {
    FillBusy(grid);
    Render(grid);
    Render(grid, false, true);
    ExpectShows(model, grid, ColourMode::TrueColour);
    Render(grid, true, false);
    ExpectShows(model, grid, ColourMode::Monochrome);
}

TEST_F(RenderTest, ClearedTerminalNeedsOnlyTheNonBlankCells) {
    FillBusy(grid);
    Render(grid);
    std::string clear;
    AppendClear(*shown, clear);
    EXPECT_EQ(clear, "\x1b[0m\x1b[H\x1b[2J");
    model.Feed(clear);
    Grid blank;
    for (bool& start : blank.Start) {
        start = true;
    }
    blank.Put(1, 1, 0x07, "C:\\>");
    std::string out = Render(blank);
    ExpectShows(model, blank, ColourMode::Palette16);
    EXPECT_EQ(out, "C:\\>\x1b[H");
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
    Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);

    grid.Start[500] = false;
    grid.Cells[2 * 500 + 1] = 0x07;
    Render(grid);
    grid.Start[500] = true;
    std::string out = Render(grid);
    ExpectShows(model, grid, ColourMode::Palette16);
    EXPECT_NE(out.find("\x1b[0m"), std::string::npos) << out;
}

// What a shell might leave on the terminal while the program is stopped, or
// a resize might: other text, another pen, a visible cursor of another shape.
void Scribble(ModelTerminal& model) {
    for (int i = 0; i < kCells; ++i) {
        model.Glyph[i] = "#";
        model.Sgr[i] = "1;31";
    }
    model.Pen = "1;31";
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
    EXPECT_EQ(model.Style, 3);
}

TEST_F(RenderTest, FrameWithoutARepaintSignalSendsOnlyChanges) {
    FillBusy(grid);
    Render(grid);
    std::string out;
    RenderFrame(*shown, grid.View(), false, false, false, out);
    EXPECT_EQ(out, "");
}

}  // namespace
