// What the terminal is sent and in which order its state is taken and given
// back, on the way in, on every way out, around a stop and after a continue.
// Pure: the terminal device carries the steps out with system calls.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv::platform {

inline constexpr int NeededColumns = 80;
// 24 rows show all but the grid's last row (the clock and the Quit line).
inline constexpr int NeededRows = 24;

// XTWINOPS: asks the window for 25 rows of 80 columns, the whole grid.
std::string_view ResizeRequestString();

// Sent once raw mode is on: the terminal's own Alt setting saved (XTSAVE)
// before Alt is made to send ESC before the key, and pastes bracketed.
std::string_view StartString();

// xterm's pointer reports: every motion (1003) in the SGR form (1006).
std::string_view PointerOnString();

// Everything the program may have changed, put back in one string: the Alt
// setting as saved (XTRESTORE), bracketed paste and pointer reporting off,
// colours, a visible cursor, then cursorReset, which gives the cursor the
// shape it had (empty where the program never changes the shape).
std::string ResetString(std::string_view cursorReset);

// DECRQSS asking for the cursor's style, then the primary device
// attributes, which every terminal answers: once that answer is in, any
// answer to the first has come.
std::string_view CursorStyleQuery();

// What the terminal sent back to CursorStyleQuery, and what was typed
// meanwhile.
struct TerminalAnswers {
    bool Complete = false;  // the device attributes came: nothing more to wait for
    int CursorStyle = -1;   // the style it reported, 0-6; -1 when none
    std::string Typed;      // every other byte, in order, for the keyboard
};

// Reads the bytes that came after the query.
TerminalAnswers ReadTerminalAnswers(std::string_view bytes);

// DECSCUSR for style (0 the terminal's default, 1-6 the shapes).
std::string CursorStyleString(int style);

// The modes found with no echo, no line editing, no signal keys, no CR/NL
// translation, no flow control and no output processing, 8-bit bytes, and
// one byte enough for a read.
termios RawModes(const termios& found);

// True when a terminal of this size can show the grid.
bool SizeFits(int columns, int rows);

// The one line printed when the terminal stays too small.
std::string TooSmallMessage(int columns, int rows);

// Where the terminal stands.
struct TerminalPhase {
    bool Ours = false;        // taken and not yet given back: every way out puts it back
    bool Applied = false;     // our modes and start string are in force (not while stopped)
    bool SavedModes = false;  // the modes found at start are known (input is a terminal)
    bool Pointer = false;     // pointer reports were turned on
    bool Foreground = false;  // the process owns the terminal now
};

enum class TerminalStep : uint8_t {
    SaveModes,        // read the modes found
    InstallHandlers,  // the signal handlers that give the terminal back
    Claim,            // Ours and Applied set: from here on a way out restores
    EnterRaw,         // raw modes in force
    WriteStart,
    WritePointerOn,
    WriteReset,
    RestoreModes,  // the saved modes in force again
    Suspend,       // Applied cleared: the terminal is the shell's while stopped
    Resume,        // Applied set again
    Repaint,       // the next frame clears and sends every cell
    Release,       // Ours and Applied cleared: nothing left to restore
    GoBelow,       // the cursor to a fresh line below all that was drawn
};

// A short run of steps, carried out in order. Fixed size, so that a signal
// handler can use one.
struct StepList {
    static constexpr int Most = 8;
    TerminalStep Steps[Most];
    int Count = 0;

    void Add(TerminalStep step) { Steps[Count++] = step; }
    const TerminalStep* begin() const { return Steps; }
    const TerminalStep* end() const { return Steps + Count; }
};

// Taking the terminal: the handlers are in place and the terminal counts as
// ours before raw mode starts, so no signal can leave it raw.
StepList StartSteps();

// Giving it back: the cursor below the screen, so that the shell's prompt
// overwrites nothing; the reset string and saved modes, the claim dropped
// last, so that a signal in between restores it again.
StepList LeaveSteps(const TerminalPhase& phase);

// Before the process stops: the terminal as found, the claim kept.
StepList StopSteps(const TerminalPhase& phase);

// After a continue, in the foreground: raw mode and the start string again,
// the pointer reports when they were on, and a full repaint.
StepList ContinueSteps(const TerminalPhase& phase);

}  // namespace tarv::platform
