// Turning the cell grid into terminal bytes. Pure: keeps what the terminal
// shows and appends only what brings it up to date; does no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_image.h"
#include "platform/terminal_caps.h"

namespace tarv::platform {

inline constexpr int ShownColumns = 80;
inline constexpr int ShownRows = 25;
inline constexpr int ShownCells = ShownColumns * ShownRows;

// How attributes become colours on the terminal.
// Palette8 is the 8 ANSI colours with bold for the bright foregrounds.
enum class ColourMode : uint8_t { Palette16, TrueColour, Monochrome, Palette8 };

// The cursor column after a glyph in the last column: the row is known, the
// column is not (the terminal waits to wrap, or runs on into a wider screen).
inline constexpr int AfterLastColumn = ShownColumns + 1;

// What the terminal is known to show, and what it can do. Zero means unknown
// for the cursor's position; -1 for the pen, visibility and shape.
struct Renderer {
    TerminalCaps Caps;
    uint8_t Chars[ShownCells] = {};  // blanks (0 and 255) kept as ' '
    uint8_t Attrs[ShownCells] = {};
    bool StartColours[ShownCells] = {};
    bool RepaintAll = true;
    bool JustCleared = false;  // by AppendClear, nothing sent since
    ColourMode Mode = ColourMode::Palette16;
    int Pen = -1;  // attribute last sent, or PenStartColours
    int CursorColumn = 0;
    int CursorRow = 0;
    int CursorVisible = -1;
    int CursorStyle = -1;  // DECSCUSR parameter last sent
    // The cells as the last render was handed them, and per row whether the
    // terminal still shows that row so: a row whose cells and start-colour
    // flags are the same again is skipped whole.
    uint8_t RenderedCells[ShownCells * 2] = {};
    bool RowRendered[ShownRows] = {};
    // The rows the terminal has room for: a terminal of 24 rows shows the
    // grid's first 24, and nothing is ever sent for the last.
    int Rows = ShownRows;
};

// The pen of cells shown in the terminal's own colours.
inline constexpr int PenStartColours = 256;

// The SGR sequence that sets attr in mode from any previous state (SGR 0
// first); later changes send only the attributes that differ.
std::string_view AttrSequence(ColourMode mode, uint8_t attr);

// The SGR sequence of the terminal's own colours.
std::string_view StartColourSequence();

// Forgets what the terminal shows: the next render repaints every cell and
// resends the cursor.
void InvalidateShown(Renderer& shown);

// Notes that the terminal was cleared in its own colours (SGR 0, then erase):
// every cell is a blank in start colours; the cursor's place is unknown.
void NoteTerminalCleared(Renderer& shown);

// Appends the bytes that clear the terminal in its own colours with the
// cursor at the top-left, and notes it.
void AppendClear(Renderer& shown, std::string& out);

// Appends what brings the terminal from shown to image: the differing cells,
// then the cursor's place (only while it shows), visibility and shape where
// they changed. Runs of blanks are erased and runs of one ASCII glyph
// repeated where the caps have it and that is shorter; the cursor takes the
// shortest way. A full repaint clears in the most common blank colour first.
void RenderScreen(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                  std::string& out);

// Appends one frame. With repaintAll (after a size change, or back from a
// stop, when the terminal may show anything) the terminal is cleared and
// every cell and the whole cursor state are sent again; otherwise only what
// changed.
void RenderFrame(Renderer& shown, const ScreenImage& image, bool monochrome, bool truecolor,
                 bool repaintAll, std::string& out);

// The lowest row (1-based) the terminal shows anything in: a glyph, or a
// blank on a background other than black or its own; 0 when every row shown
// is blank.
int LowestUsedRow(const Renderer& shown);

}  // namespace tarv::platform
