// Pseudo-terminal sessions read through libvterm, and temporary directories.
#include "tests/e2e/harness.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Runs a program on a pseudo-terminal, keeps a libvterm screen of what it prints, and makes the
// temporary directories tests work in. Session::Start comes first, as it makes both the screen and
// the child. The child's output then reaches the screen only through Pump, which WaitFor and
// WaitExit call in a loop: it reads the master side, logs the raw bytes and feeds the parser,
// whose callbacks update the session. Keys and libvterm's own replies go the other way through
// WriteToChild. Session counts rows and columns from 1, libvterm from 0.
extern char** environ;

namespace tarv_e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, never negative.
int MsLeft(Clock::time_point deadline) {
    // The cast drops fractions, so with 0.9 ms to go this gives 0 and callers take the deadline as
    // reached.
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Variables the child never inherits, so that a test states them itself.
bool Scrubbed(std::string_view name) {
    return name == "COLORTERM" || name == "NO_COLOR" || name == "COLUMNS" || name == "LINES" ||
           name == "TERM" || name.substr(0, 5) == "TARV_" || name == "LANG" ||
           name.substr(0, 3) == "LC_";
}

// The child's environment as NAME=value strings.
std::vector<std::string> ChildEnvironment(const LaunchOptions& options) {
    // Later steps win: the inherited variables, then the two defaults, then options.Env, and last
    // options.Unset, which removes a name even if an earlier step set it.
    std::vector<std::pair<std::string, std::string>> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        // Splits at the first '=', so a value may hold more of them: "A=b=c" is A with value
        // "b=c".
        size_t eq = entry.find('=');
        if (eq == std::string_view::npos || Scrubbed(entry.substr(0, eq)))
            continue;
        vars.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    // Replaces in place so that each name occurs once; with duplicates, which value the child sees
    // would depend on how it searches.
    auto set = [&vars](const std::string& name, const std::string& value) {
        for (auto& var : vars) {
            if (var.first == name) {
                var.second = value;
                return;
            }
        }
        vars.emplace_back(name, value);
    };
    set("TERM", "xterm-256color");
    set("LC_ALL", "C.UTF-8");
    for (const auto& [name, value] : options.Env)
        set(name, value);
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) {
        bool unset = false;
        for (const auto& gone : options.Unset)
            unset = unset || gone == name;
        if (!unset)
            out.push_back(name + "=" + value);
    }
    return out;
}

// Pointers for exec, kept alive by strings.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    // By reference: pointers into a loop copy would dangle as soon as the iteration ended.
    for (auto& s : strings)
        out.push_back(s.data());
    // exec has no count and finds the end of the array by this null.
    out.push_back(nullptr);
    return out;
}

// What libvterm holds in one cell, as UTF-8.
std::string GlyphOf(const VTermScreenCell& cell) {
    if (cell.chars[0] == static_cast<uint32_t>(-1))
        return "";  // right half of a wide glyph
    // A cell never written to still counts as a blank, so that later text in the row keeps its
    // place.
    if (cell.chars[0] == 0)
        return " ";
    std::string out;
    // A cell can hold a base character and combining marks; the list ends at the first zero or at
    // the array's limit.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        out += Utf8(cell.chars[i]);
    }
    return out;
}

// One cell colour, read before libvterm converts anything.
Colour ToColour(const VTermColor& colour, bool background) {
    Colour out;
    // Default is tested first because libvterm keeps it as a flag beside the colour's type: a
    // default colour is also either indexed or RGB and would be taken for an explicit one.
    if (background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour)) {
        out.Default = true;
    } else if (VTERM_COLOR_IS_INDEXED(&colour)) {
        out.Indexed = true;
        out.Index = colour.indexed.idx;
    } else {
        out.Red = colour.rgb.red;
        out.Green = colour.rgb.green;
        out.Blue = colour.rgb.blue;
    }
    return out;
}

// ISO-8859-1 output as libvterm reads it in UTF-8: the C1 bytes as their
// 7-bit forms (ESC + byte - 64), so that they act as on an 8-bit terminal;
// the upper half as the Latin-1 letters.
std::string Latin1AsUtf8(std::string_view bytes) {
    // Byte 0x9B becomes ESC and 0x5B '[', the 7-bit CSI; 0xE9 becomes C3 A9, the UTF-8 for that
    // letter. Each byte is converted alone, so it does not matter where a read splits the output.
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0) {
            out += '\x1b';
            out += static_cast<char>(b - 0x40);
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

}  // namespace

// Picks the shortest form by range and puts six bits in each trailing byte: U+2588 gives E2 96 88.
// The caller passes a valid code point; none is rejected here.
std::string Utf8(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Finished is tested first, since the other fields mean nothing until Reap has filled them in.
std::string Describe(const ExitStatus& status) {
    if (!status.Finished)
        return "still running";
    if (status.Exited)
        return "exit code " + std::to_string(status.Code);
    return "killed by signal " + std::to_string(status.Signal);
}

// libvterm keeps pointers to these tables and to the session itself once Start has run, so a
// started Session has to stay at the same address.
Session::Session() {
    screenCallbacks_.damage = OnDamage;
    screenCallbacks_.movecursor = OnMoveCursor;
    screenCallbacks_.settermprop = OnTermProp;
    screenCallbacks_.bell = OnBell;
    screenCallbacks_.sb_pushline = OnPushLine;
    fallbacks_.csi = OnUnknownCsi;
}

// forkpty makes the child a group leader, so the negative pid also reaches what it started; the
// second kill covers a child that has not got that far. A reaped child is skipped because its pid
// may belong to another process by now.
Session::~Session() {
    if (pid_ > 0 && !exit_.Finished) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (master_ >= 0)
        close(master_);
    if (vt_ != nullptr)
        vterm_free(vt_);
}

// Works once per object: after a failed forkpty vt_ is already set, so another call is refused
// too. A program that cannot be run is not a failure here; it shows as exit code 127 with the
// reason on the screen.
bool Session::Start(const LaunchOptions& options) {
    if (vt_ != nullptr || options.Argv.empty()) {
        error_ = vt_ != nullptr ? "session already started" : "no program given";
        return false;
    }
    rows_ = options.Rows;
    columns_ = options.Columns;
    honourResize_ = options.HonourResizeRequest;
    latin1_ = options.Latin1;

    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, OnOutput, this);
    screen_ = vterm_obtain_screen(vt_);
    // Callbacks first: the reset reports the initial cursor properties.
    vterm_screen_set_callbacks(screen_, &screenCallbacks_, this);
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks_, this);
    vterm_screen_reset(screen_, 1);

    // Built before the fork, since in the child of a threaded process the allocator's lock may be
    // held for good. The string vectors must live until the exec because argv and envp point into
    // them.
    std::vector<std::string> argvStrings = options.Argv;
    std::vector<std::string> envStrings = ChildEnvironment(options);
    std::vector<char*> argv = CStrings(argvStrings);
    std::vector<char*> envp = CStrings(envStrings);
    const char* workDir = options.WorkDir.empty() ? nullptr : options.WorkDir.c_str();

    // Passed to forkpty so that the child finds the right size at its first query, with no resize
    // signal.
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows_);
    size.ws_col = static_cast<unsigned short>(columns_);
    pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
    if (pid < 0) {
        error_ = std::string("forkpty: ") + strerror(errno);
        master_ = -1;
        return false;
    }
    if (pid == 0) {
        // Blocked and ignored signals survive an exec, so the test runner's settings would
        // otherwise leak into the program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        // Done before the exec, so a relative program path with a slash is resolved from workDir.
        // Descriptor 2 is the terminal here, which puts the message on the session's screen; _exit
        // keeps the runner's exit handlers and buffered output from running twice.
        if (workDir != nullptr && chdir(workDir) != 0) {
            dprintf(2, "cannot enter %s: %s\r\n", workDir, strerror(errno));
            _exit(127);
        }
        // A bare program name is looked up in this process's PATH, not in the one inside envp.
        execvpe(argv[0], argv.data(), envp.data());
        dprintf(2, "cannot start %s: %s\r\n", argv[0], strerror(errno));
        _exit(127);
    }
    pid_ = pid;
    // Keeps the master out of programs started later; a copy held there would stop CloseTerminal
    // from hanging the terminal up.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    return true;
}

// Takes 1-based coordinates and zeroes the cell even when it returns false, so callers never see
// stale contents. The attribute queries below turn that false into "not set".
bool Session::GetCell(int column, int row, VTermScreenCell& cell) const {
    std::memset(&cell, 0, sizeof cell);
    if (screen_ == nullptr || column < 1 || column > columns_ || row < 1 || row > rows_) {
        return false;
    }
    VTermPos pos{row - 1, column - 1};
    return vterm_screen_get_cell(screen_, pos, &cell) != 0;
}

// The right half of a wide glyph adds nothing and a glyph may take several bytes, so an offset in
// the result is not a column.
std::string Session::RowText(int row) const {
    std::string out;
    for (int column = 1; column <= columns_; ++column)
        out += CellGlyph(column, row);
    return out;
}

std::string Session::ScreenText() const {
    std::ostringstream out;
    out << "\n";
    for (int row = 1; row <= rows_; ++row) {
        char label[16];
        std::snprintf(label, sizeof label, "%2d|", row);
        out << label << RowText(row) << "|\n";
    }
    Position cursor = CursorPos();
    out << "cursor " << cursor.Column << "," << cursor.Row
        << (cursorVisible_ ? " visible" : " hidden") << "\n";
    return out.str();
}

std::string Session::CellGlyph(int column, int row) const {
    VTermScreenCell cell;
    if (!GetCell(column, row, cell))
        return "";
    return GlyphOf(cell);
}

// Gives the colours as the cell stores them, without swapping them for reverse video; ask Reverse
// for that. Outside the screen both stay as constructed.
CellColours Session::Colours(int column, int row) const {
    VTermScreenCell cell;
    CellColours out;
    if (!GetCell(column, row, cell))
        return out;
    out.Fg = ToColour(cell.fg, false);
    out.Bg = ToColour(cell.bg, true);
    return out;
}

bool Session::Blink(int column, int row) const {
    VTermScreenCell cell;
    return GetCell(column, row, cell) && cell.attrs.blink;
}

bool Session::Bold(int column, int row) const {
    VTermScreenCell cell;
    return GetCell(column, row, cell) && cell.attrs.bold;
}

bool Session::Underline(int column, int row) const {
    VTermScreenCell cell;
    return GetCell(column, row, cell) && cell.attrs.underline != 0;
}

bool Session::Reverse(int column, int row) const {
    VTermScreenCell cell;
    return GetCell(column, row, cell) && cell.attrs.reverse;
}

bool Session::FindText(std::string_view text, Position& at) const {
    for (int row = 1; row <= rows_; ++row) {
        // Column by column, so that multi-byte glyphs count as one column.
        for (int column = 1; column <= columns_; ++column) {
            // Gathers cells until there are enough bytes to compare. The last glyph may overshoot,
            // so only text.size() bytes are compared; text running over the row's end is not
            // found.
            std::string rest;
            for (int c = column; c <= columns_ && rest.size() < text.size(); ++c) {
                rest += CellGlyph(c, row);
            }
            if (rest.compare(0, text.size(), text) == 0) {
                at = Position{column, row};
                return true;
            }
        }
    }
    return false;
}

// Unlike FindText, also searches rows that have scrolled off the top, as OnPushLine saved them.
// Each row is searched alone, so text wrapped over two rows does not match.
bool Session::ContainsText(std::string_view text) const {
    for (const auto& line : scrolled_) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    for (int row = 1; row <= rows_; ++row) {
        if (RowText(row).find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<std::string> Session::TextLines() const {
    std::vector<std::string> lines;
    std::string line;
    for (int row = 1; row <= rows_; ++row) {
        std::string text = RowText(row);
        // A row whose last cell is not blank counts as continued: on 80 columns, 100 characters
        // come back as one line, and so does a line of exactly 80 with the row after it. The
        // bottom row never continues, so nothing is left over in line.
        bool wraps = CellGlyph(columns_, row) != " " && row < rows_;
        line += text;
        if (wraps)
            continue;
        // Trailing blanks go, leading ones stay, and a line with nothing else is dropped, so
        // indexes in the result are not row numbers.
        size_t end = line.find_last_not_of(' ');
        if (end != std::string::npos)
            lines.push_back(line.substr(0, end + 1));
        line.clear();
    }
    return lines;
}

Position Session::CursorPos() const {
    if (vt_ == nullptr)
        return Position{};
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return Position{pos.col + 1, pos.row + 1};
}

// Reads the pen, meaning the colours the next character would be written in, not those of any
// cell.
CellColours Session::PenColours() const {
    CellColours out;
    if (vt_ == nullptr)
        return out;
    VTermValue fg, bg;
    VTermState* state = vterm_obtain_state(vt_);
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    out.Fg = ToColour(fg.color, false);
    out.Bg = ToColour(bg.color, true);
    return out;
}

bool Session::PenBlink() const {
    VTermValue blink{};
    if (vt_ == nullptr)
        return false;
    vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_BLINK, &blink);
    return blink.boolean != 0;
}

// Writes until all bytes are taken, as one write may accept only some. The master is in blocking
// mode, so this can wait for the child to read.
void Session::WriteToChild(const char* bytes, size_t len) {
    while (len > 0 && master_ >= 0) {
        ssize_t n = write(master_, bytes, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;  // the child is gone
        }
        bytes += n;
        len -= static_cast<size_t>(n);
    }
}

void Session::Send(std::string_view bytes) {
    WriteToChild(bytes.data(), bytes.size());
}

// libvterm encodes the key by the modes the child has set, for example Up as ESC [ A or ESC O A,
// and sends it through OnOutput. Output that sets such a mode must have been pumped before.
void Session::SendKey(VTermKey key, VTermModifier mods) {
    if (vt_ != nullptr)
        vterm_keyboard_key(vt_, key, mods);
}

void Session::SendChar(uint32_t codePoint, VTermModifier mods) {
    if (vt_ != nullptr)
        vterm_keyboard_unichar(vt_, codePoint, mods);
}

// The screen is resized before the kernel is told, because TIOCSWINSZ signals the child and its
// redraw must meet a screen of the new size.
void Session::Resize(int rows, int columns) {
    if (vt_ == nullptr || rows < 1 || columns < 1)
        return;
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (master_ >= 0)
        ioctl(master_, TIOCSWINSZ, &size);
}

// Draws on the emulated screen behind the child's back; the bytes are not added to output_ or
// shown to the observer.
void Session::Scribble(std::string_view bytes) {
    if (vt_ != nullptr)
        vterm_input_write(vt_, bytes.data(), bytes.size());
}

// Closing the master is what hangs up the child's terminal. The reset to -1 keeps the destructor
// from closing the number again, and ended_ makes Pump return at once.
void Session::CloseTerminal() {
    if (master_ >= 0)
        close(master_);
    master_ = -1;
    ended_ = true;
}

// Does at most one read. Returns the byte count, 0 when nothing came or the call was interrupted,
// and -1 when no more can come.
int Session::Pump(int timeoutMs) {
    if (ended_ || master_ < 0)
        return -1;
    pollfd p{master_, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready <= 0)
        return 0;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return 0;
    if (n <= 0) {
        ended_ = true;  // EIO: every holder of the child's side has closed it
        return -1;
    }
    // The log and the observer get the bytes as the child wrote them, before any Latin-1
    // conversion and before the screen changes.
    output_.append(buffer, static_cast<size_t>(n));
    if (observer_)
        observer_(std::string_view(buffer, static_cast<size_t>(n)));
    if (latin1_) {
        std::string shown = Latin1AsUtf8(std::string_view(buffer, static_cast<size_t>(n)));
        vterm_input_write(vt_, shown.data(), shown.size());
    } else {
        vterm_input_write(vt_, buffer, static_cast<size_t>(n));
    }
    if (pendingRows_ > 0) {
        // Set by OnUnknownCsi while the parser ran. Cleared first so that a request is applied
        // once; of several in one read, the last wins.
        int rows = pendingRows_;
        int columns = pendingColumns_;
        pendingRows_ = pendingColumns_ = 0;
        Resize(rows, columns);
    }
    return static_cast<int>(n);
}

// Tests done before pumping, so a state already on the screen succeeds at once, and then after
// each read. Something drawn and erased within a single read is not seen.
bool Session::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (done())
        return true;
    for (;;) {
        int left = MsLeft(deadline);
        if (left == 0)
            return done();
        int got = Pump(left);
        if (done())
            return true;
        if (got < 0)
            return false;  // nothing more can arrive
    }
}

bool Session::WaitForText(int row, std::string_view text, int timeoutMs) {
    return WaitFor([&] { return RowText(row).find(text) != std::string::npos; }, timeoutMs);
}

// Looks at the visible screen only; ContainsText also covers what has scrolled off.
bool Session::WaitForScreenText(std::string_view text, int timeoutMs) {
    Position at;
    return WaitFor([&] { return FindText(text, at); }, timeoutMs);
}

// Exited stays false for a death by signal, so just one of Code and Signal is filled in.
void Session::Reap(int status) {
    exit_.Finished = true;
    if (WIFEXITED(status)) {
        exit_.Exited = true;
        exit_.Code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        exit_.Signal = WTERMSIG(status);
    }
}

// On a timeout the child is left running and the result has Finished false. The status is checked
// before the deadline, so a timeout of 0 still notices a child that has ended.
ExitStatus Session::WaitExit(int timeoutMs) {
    if (pid_ <= 0 || exit_.Finished)
        return exit_;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t got = waitpid(pid_, &status, WNOHANG);
        if (got == pid_) {
            Reap(status);
            break;
        }
        int left = MsLeft(deadline);
        if (left == 0)
            return exit_;
        // Output keeps the child from blocking on a full pty; the closing
        // of its side wakes the poll at once.
        int step = left < 20 ? left : 20;
        // Steps of at most 20 ms keep waitpid being asked even if another process holds the
        // terminal open after the child's exit, when no closing would wake the poll.
        if (!ended_) {
            Pump(step);
        } else {
            // A plain sleep: Pump returns immediately once ended_ is set, and the loop would spin.
            poll(nullptr, 0, step);
        }
    }
    // The child's last output may still be in the pty after its exit; it is read until the end or
    // until 100 ms pass in silence.
    while (!ended_ && Pump(100) > 0) {
    }
    return exit_;
}

// Does nothing once the child is reaped, when its pid may have been given to another process.
void Session::Kill(int sig, bool wholeGroup) {
    if (pid_ > 0 && !exit_.Finished)
        kill(wholeGroup ? -pid_ : pid_, sig);
}

int Session::OnDamage(VTermRect, void*) {
    return 1;
}

int Session::OnMoveCursor(VTermPos, VTermPos, int, void*) {
    return 1;
}

int Session::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Session*>(user);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            self->cursorVisible_ = value->boolean != 0;
            break;
        case VTERM_PROP_CURSORBLINK:
            self->cursorBlink_ = value->boolean != 0;
            break;
        case VTERM_PROP_CURSORSHAPE:
            self->cursorShape_ = value->number == VTERM_PROP_CURSORSHAPE_UNDERLINE
                                     ? Shape::Underline
                                 : value->number == VTERM_PROP_CURSORSHAPE_BAR_LEFT ? Shape::Bar
                                                                                    : Shape::Block;
            break;
        default:
            break;
    }
    return 1;  // libvterm keeps a property only when the callback accepts it
}

int Session::OnBell(void* user) {
    ++static_cast<Session*>(user)->bells_;
    return 1;
}

int Session::OnPushLine(int cols, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int i = 0; i < cols; ++i)
        line += GlyphOf(cells[i]);
    static_cast<Session*>(user)->scrolled_.push_back(line);
    return 1;
}

// Handles CSI 8 ; rows ; columns t, the request to resize the window; a leader marks a private
// sequence and is left alone. Requests are counted even when the session does not honour them.
int Session::OnUnknownCsi(const char* leader, const long args[], int argCount, const char*,
                          char command, void* user) {
    auto* self = static_cast<Session*>(user);
    if (command != 't' || (leader != nullptr && leader[0] != 0) || argCount < 1 ||
        CSI_ARG(args[0]) != 8) {
        return 0;
    }
    ++self->resizeRequests_;
    if (self->honourResize_ && argCount >= 3) {
        // A size left out or 0 keeps the present one: CSI 8;;132 t changes only the width. With
        // fewer than three arguments the request is counted but not applied.
        long rows = CSI_ARG(args[1]);
        long columns = CSI_ARG(args[2]);
        // Applied once the parser is done with this input.
        self->pendingRows_ = CSI_ARG_IS_MISSING(args[1]) || rows == 0 ? self->rows_ : rows;
        self->pendingColumns_ =
            CSI_ARG_IS_MISSING(args[2]) || columns == 0 ? self->columns_ : columns;
    }
    return 1;
}

// Called from inside the parser for replies such as cursor reports, and from SendKey and SendChar
// for encoded keys.
void Session::OnOutput(const char* bytes, size_t len, void* user) {
    static_cast<Session*>(user)->WriteToChild(bytes, len);
}

// Returns the first child in /proc's order, or -1 when there is none.
pid_t ChildOf(pid_t parent) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (fs::directory_iterator it("/proc", ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        std::string name = it->path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(it->path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The name in parentheses may itself hold blanks and ')', so fields are read after the
        // last one: "41 (a) b) S 7" gives state S and parent 7. A process that has gone meanwhile
        // leaves an empty line and is passed over.
        size_t close = line.rfind(')');
        char state = 0;
        int ppid = 0;
        if (close != std::string::npos &&
            std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) {
            return static_cast<pid_t>(std::stoi(name));
        }
    }
    return -1;
}

TempDir::TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/tarv-e2e-XXXXXX";
    // mkdtemp fills in the X's within pattern itself. On failure path_ stays empty, and the
    // destructor then removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir() {
    if (path_.empty())
        return;
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Directories a test made read-only must open up before they can empty.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
        // The iterator enters a directory only on the next increment, so opening it up here comes
        // in time. Links are skipped because the change would land on their target, perhaps
        // outside this directory.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

bool TempDir::Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that is missing or cannot be opened reads as an empty string; Exists tells a missing one
// from an empty one.
std::string TempDir::Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Follows symbolic links, so a link whose target is missing counts as absent, as does a path that
// cannot be examined.
bool TempDir::Exists(std::string_view name) const {
    std::error_code ignored;
    return std::filesystem::exists(File(name), ignored);
}

}  // namespace tarv_e2e
