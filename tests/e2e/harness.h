// End-to-end harness: runs a program in a pseudo-terminal and reads what it
// shows through libvterm, the way a user's terminal would.
//
// A Session starts one child with forkpty on a pty of Rows x Columns (80 x 25
// unless told otherwise). Everything the child writes is fed to a libvterm
// screen; libvterm's own replies (device attributes, cursor reports) go back
// to the child. Keys are sent either as raw bytes or through libvterm's
// keyboard, so the child receives exactly what an xterm-like terminal sends.
//
// The child's environment is the test's own, minus COLORTERM, NO_COLOR,
// COLUMNS, LINES, LANG and every TARV_* and LC_* variable, with
// TERM=xterm-256color and LC_ALL=C.UTF-8; then
// LaunchOptions::Env is applied on top (so a test states every setting that
// matters to it) and LaunchOptions::Unset removes further names.
//
// Nothing is read in the background: output is taken only inside Pump,
// WaitFor*, WaitExit. Always wait for an expected screen (WaitFor with a
// predicate), never for a quiet period. Deadlines are in milliseconds; give
// several seconds, the machine may be loaded.
//
// Typical use:
//   tarv_e2e::Session s;
//   ASSERT_TRUE(s.Start({.Argv = {CONSOLE_DEMO_BINARY, "picture"}}));
//   ASSERT_TRUE(s.WaitForText(20, "KEY", 10000)) << s.ScreenText();
//   s.SendKey(VTERM_KEY_UP);
//   ASSERT_TRUE(s.WaitForText(20, "KEY 200", 10000)) << s.ScreenText();
//   s.SendChar('q');
//   EXPECT_EQ(s.WaitExit(10000).Code, 0);
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarv_e2e {

// What to start and how.
struct LaunchOptions {
    // Argv[0] is the program: a path, or a name looked up in PATH.
    std::vector<std::string> Argv;
    // The child's working directory; empty keeps the test's own.
    std::string WorkDir;
    // Variables set in the child after the defaults (may override TERM).
    std::vector<std::pair<std::string, std::string>> Env;
    // Variables removed from the child's environment.
    std::vector<std::string> Unset;
    int Rows = 25;
    int Columns = 80;
    // When true, a request CSI 8;rows;cols t from the child resizes the pty
    // (and the screen) as xterm would; otherwise it is only counted.
    bool HonourResizeRequest = false;
    // True: the terminal reads what the child writes as 8-bit ISO-8859-1,
    // as xterm does outside UTF-8: bytes 128 to 159 act as C1 controls
    // (0x9B is CSI, 0x90 DCS), 160 to 255 show as Latin-1.
    bool Latin1 = false;
};

// How the child ended.
struct ExitStatus {
    bool Finished = false;  // false: still running when the deadline passed
    bool Exited = false;    // ended through exit; Code holds the exit code
    int Code = -1;
    int Signal = 0;  // the signal that ended it, when not Exited
};

// Text of an ExitStatus for failure messages.
std::string Describe(const ExitStatus& status);

// One colour of a cell as libvterm holds it.
struct Colour {
    bool Default = false;  // the terminal's own foreground or background
    bool Indexed = false;  // a palette colour: Index is 0..255 (0..15 ANSI)
    int Index = -1;
    // An RGB colour (38;2 / 48;2) when neither Default nor Indexed.
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

struct CellColours {
    Colour Fg;
    Colour Bg;
};

enum class Shape { Block, Underline, Bar };

// 1-based, column first.
struct Position {
    int Column = 0;
    int Row = 0;
};

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the child; false (and Error() says why) when that failed. An
    // exec failure shows as exit code 127 with a line on the screen.
    bool Start(const LaunchOptions& options);
    const std::string& Error() const { return error_; }
    pid_t Pid() const { return pid_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // The screen. Rows and columns are 1-based; an empty cell reads as " ".
    std::string RowText(int row) const;
    std::string ScreenText() const;  // all rows, numbered, for messages
    std::string CellGlyph(int column, int row) const;
    CellColours Colours(int column, int row) const;
    bool Blink(int column, int row) const;
    bool Bold(int column, int row) const;
    bool Underline(int column, int row) const;
    bool Reverse(int column, int row) const;
    // Finds text on the screen; false when it is not there.
    bool FindText(std::string_view text, Position& at) const;
    // True when text is on the screen or among the lines scrolled off it.
    bool ContainsText(std::string_view text) const;
    // The screen's text as the lines a program printed: blank rows left out,
    // trailing blanks cut, and a row whose last cell is not blank joined with
    // the next, as auto-wrap continues it there.
    std::vector<std::string> TextLines() const;
    // Lines scrolled off the top, oldest first.
    const std::vector<std::string>& ScrolledLines() const { return scrolled_; }

    // The cursor.
    Position CursorPos() const;
    bool CursorVisible() const { return cursorVisible_; }
    Shape CursorShape() const { return cursorShape_; }
    bool CursorBlink() const { return cursorBlink_; }

    // The colours and blink that the next character written would get.
    CellColours PenColours() const;
    bool PenBlink() const;

    // What else the terminal saw.
    int BellCount() const { return bells_; }
    int ResizeRequests() const { return resizeRequests_; }

    // Input. SendKey and SendChar go through libvterm's keyboard.
    void Send(std::string_view bytes);
    void SendKey(VTermKey key, VTermModifier mods = VTERM_MOD_NONE);
    void SendChar(uint32_t codePoint, VTermModifier mods = VTERM_MOD_NONE);

    // Changes the pty's size (the child gets SIGWINCH) and the screen's.
    void Resize(int rows, int columns);

    // Writes bytes onto the screen as if another program had, without the
    // child knowing.
    void Scribble(std::string_view bytes);

    // Closes the terminal's side of the pty: the child's terminal hangs up.
    // Nothing is read from it after this.
    void CloseTerminal();

    // Every byte the child wrote so far, in order.
    const std::string& Output() const { return output_; }

    // Takes what output arrives within timeoutMs: the bytes read, 0 when
    // none came, -1 once the child's side of the pty is closed.
    int Pump(int timeoutMs);
    // Called with every piece of output as soon as it is read, before
    // libvterm sees it (the benchmarks time and count the bytes).
    void SetOutputObserver(std::function<void(std::string_view)> observer) {
        observer_ = std::move(observer);
    }
    // Pumps until done() holds or the deadline passes; done() is checked
    // first and after every read. Returns done()'s last value.
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);
    bool WaitForText(int row, std::string_view text, int timeoutMs);
    bool WaitForScreenText(std::string_view text, int timeoutMs);
    // Waits for the child to end, pumping its output meanwhile, then takes
    // what it left in the pty.
    ExitStatus WaitExit(int timeoutMs);
    bool OutputEnded() const { return ended_; }

    // Sends sig to the child, or to its whole process group.
    void Kill(int sig, bool wholeGroup = false);

  private:
    static int OnDamage(VTermRect rect, void* user);
    static int OnMoveCursor(VTermPos pos, VTermPos oldPos, int visible, void* user);
    static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
    static int OnBell(void* user);
    static int OnPushLine(int cols, const VTermScreenCell* cells, void* user);
    static int OnUnknownCsi(const char* leader, const long args[], int argCount,
                            const char* intermed, char command, void* user);
    static void OnOutput(const char* bytes, size_t len, void* user);

    void WriteToChild(const char* bytes, size_t len);
    bool GetCell(int column, int row, VTermScreenCell& cell) const;
    void Reap(int status);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks screenCallbacks_{};
    VTermParserCallbacks fallbacks_{};
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    ExitStatus exit_;
    int rows_ = 25;
    int columns_ = 80;
    bool honourResize_ = false;
    bool latin1_ = false;
    int pendingRows_ = 0;
    int pendingColumns_ = 0;
    bool cursorVisible_ = true;
    bool cursorBlink_ = false;
    Shape cursorShape_ = Shape::Block;
    int bells_ = 0;
    int resizeRequests_ = 0;
    std::vector<std::string> scrolled_;
    std::string output_;
    std::string error_;
    std::function<void(std::string_view)> observer_;
};

// A child process of parent (the first found), or -1: the program a shell
// started.
pid_t ChildOf(pid_t parent);

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds when
// the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const;
    bool Write(std::string_view name, std::string_view bytes) const;
    // The file's bytes; empty when it cannot be read.
    std::string Read(std::string_view name) const;
    bool Exists(std::string_view name) const;

  private:
    std::string path_;
};

// The UTF-8 encoding of one code point.
std::string Utf8(uint32_t codePoint);

}  // namespace tarv_e2e
