// The terminal: raw mode entered once and left on every way out, the size
// check, and the grid sent through the renderer in one write.
#include "platform/terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "platform/render.h"
#include "platform/signals.h"

namespace tarv::platform {
namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
constexpr long kResizeWaitNs = 150L * 1000 * 1000;

// XTWINOPS: ask the window for 25 rows of 80 columns.
constexpr char kResizeRequest[] = "\x1b[8;25;80t";
// Alt sends ESC before the key, so Alt never collides with UTF-8 text.
constexpr char kStartString[] = "\x1b[?1036h";
// Pointer reports: every motion (1003), in the SGR form (1006).
constexpr char kPointerOnString[] = "\x1b[?1003h\x1b[?1006h";
// Everything the program may have changed, put back in one string: Alt mode,
// pointer reporting, colours, a visible cursor in the terminal's own shape.
constexpr char kResetString[] =
    "\x1b[?1036l"
    "\x1b[?1003l\x1b[?1006l"
    "\x1b[0m"
    "\x1b[?25h"
    "\x1b[0 q";

bool gStarted = false;
volatile sig_atomic_t gActive = 0;
bool gHaveSavedModes = false;
struct termios gSavedModes;
volatile sig_atomic_t gBreakFlag = 0;
volatile sig_atomic_t gResizeFlag = 0;

Renderer gShown;
std::string gOut;

// Standard output carries data: nothing is drawn on it, and console text
// goes to standard error.
bool gOutputIsData = false;

// Writes all of data, retrying partial writes, EINTR and a full pipe.
// Async-signal-safe.
void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n > 0) {
            data += n;
            length -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd wait = {fd, POLLOUT, 0};
            poll(&wait, 1, 100);
        } else {
            return;
        }
    }
}

// Writes a string to standard output.
void WriteOut(const std::string& text) {
    WriteAll(STDOUT_FILENO, text.data(), text.size());
}

// Puts the terminal back, once: only async-signal-safe calls, so the signal
// handlers use it as well as the normal way out.
void LeaveTerminal() {
    if (!gActive) {
        return;
    }
    gActive = 0;
    WriteAll(STDOUT_FILENO, kResetString, sizeof kResetString - 1);
    if (gHaveSavedModes) {
        tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedModes);
    }
}

// SIGTERM, SIGHUP, SIGQUIT and the crash signals: leave the terminal, then
// die of the signal as if no handler had been there.
void OnFatalSignal(int sig) {
    int saved = errno;
    LeaveTerminal();
    errno = saved;
    raise(sig);
}

// SIGINT counts as Ctrl-Break, taken by the key wait.
void OnBreak(int) {
    gBreakFlag = 1;
}

// SIGWINCH: the next flush repaints.
void OnResize(int) {
    gResizeFlag = 1;
}

// Installs handler for sig with flags.
void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// Installs every handler.
void InstallHandlers() {
    Install(SIGINT, OnBreak, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    // Reset to the default action on entry and not blocked, so the raise in
    // the handler ends the process at once.
    const int fatal[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    for (int sig : fatal) {
        Install(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);
    }
}

// The terminal's size; false when it does not say.
bool ReadSize(int& columns, int& rows) {
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

// True when the size is known to be too small.
bool TooSmall(int& columns, int& rows) {
    return ReadSize(columns, rows) && (columns < kNeededColumns || rows < kNeededRows);
}

// Asks once for 80 x 25 when the terminal is smaller; ends with code 2 when
// it stays smaller. A terminal that does not tell its size is taken as it is.
void CheckSize() {
    int columns = 0;
    int rows = 0;
    if (!TooSmall(columns, rows)) {
        return;
    }
    WriteAll(STDOUT_FILENO, kResizeRequest, sizeof kResizeRequest - 1);
    struct timespec wait = {0, kResizeWaitNs};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    if (!TooSmall(columns, rows)) {
        return;
    }
    std::fprintf(
        stderr, "tarv needs a terminal of at least 80 columns and 25 rows; this one has %d x %d.\n",
        columns, rows);
    std::exit(2);
}

// No echo, no line editing, no signal keys, no CR/NL translation, no flow
// control, no output processing; one byte is enough for a read.
void EnterRawMode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &gSavedModes) != 0) {
        return;
    }
    gHaveSavedModes = true;
    struct termios raw = gSavedModes;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

// True when COLORTERM promises 24-bit colour.
bool TrueColourTerminal() {
    static const bool yes = [] {
        const char* value = std::getenv("COLORTERM");
        return value != nullptr && (std::strstr(value, "truecolor") != nullptr ||
                                    std::strstr(value, "24bit") != nullptr);
    }();
    return yes;
}

// True while raw mode is on with OPOST off, so a line feed needs its CR.
bool RawOutput() {
    return gActive && gHaveSavedModes && isatty(STDOUT_FILENO);
}

}  // namespace

// Both standard input and output are terminals.
bool HaveTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// Standard output is a terminal (asked once) that does not carry data.
bool OutputIsTerminal() {
    static const bool yes = isatty(STDOUT_FILENO) != 0;
    return yes && !gOutputIsData;
}

void KeepOutputForData() {
    gOutputIsData = true;
}

// Size check, raw mode, start string and handlers, once.
void StartTerminal() {
    if (gStarted || !OutputIsTerminal()) {
        return;
    }
    gStarted = true;
    CheckSize();
    EnterRawMode();
    WriteAll(STDOUT_FILENO, kStartString, sizeof kStartString - 1);
    gActive = 1;
    InstallHandlers();
    std::atexit([] { StopTerminal(); });
}

// Only a terminal in raw mode can take the reports.
bool StartPointerReports() {
    if (!gActive || !gHaveSavedModes) {
        return false;
    }
    WriteAll(STDOUT_FILENO, kPointerOnString, sizeof kPointerOnString - 1);
    return true;
}

// Writes the reset string and restores the saved modes; once.
void StopTerminal() {
    LeaveTerminal();
}

// NO_COLOR set to anything but the empty text.
bool ColourSwitchedOff() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

// Renders the changes since the last flush and sends them in one write.
void ShowScreen(const ScreenImage& image, bool monochrome) {
    if (!OutputIsTerminal()) {
        return;
    }
    gOut.clear();
    // After a size change the terminal may have moved or dropped text:
    // start again from a cleared screen.
    if (TakeResizeSignal()) {
        AppendClear(gShown, gOut);
    }
    RenderScreen(gShown, image, monochrome, TrueColourTerminal(), gOut);
    WriteOut(gOut);
}

// SGR 0, home, erase, and the renderer told.
void ClearTerminal() {
    if (!OutputIsTerminal()) {
        return;
    }
    gOut.clear();
    AppendClear(gShown, gOut);
    WriteOut(gOut);
}

// BEL.
void Bell() {
    if (OutputIsTerminal()) {
        WriteAll(STDOUT_FILENO, "\a", 1);
    }
}

// Code page text as UTF-8; the bell, line feed and carriage return pass as
// they are, every other control byte shows as its picture.
void WritePlainText(std::string_view text) {
    std::string out;
    bool raw = RawOutput();
    for (char c : text) {
        uint8_t ch = static_cast<uint8_t>(c);
        if (ch == '\n' && raw) {
            out += "\r\n";
        } else if (ch == 7 || ch == '\n' || ch == '\r') {
            out += c;
        } else {
            out += GlyphUtf8(ch);
        }
    }
    std::fflush(stdout);
    WriteAll(gOutputIsData ? STDERR_FILENO : STDOUT_FILENO, out.data(), out.size());
}

// Flushes stdio, leaves the terminal and exits with code.
void EndProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    StopTerminal();
    std::exit(code);
}

// Takes the SIGINT flag.
bool TakeBreakSignal() {
    if (!gBreakFlag) {
        return false;
    }
    gBreakFlag = 0;
    return true;
}

// Takes the SIGWINCH flag.
bool TakeResizeSignal() {
    if (!gResizeFlag) {
        return false;
    }
    gResizeFlag = 0;
    return true;
}

}  // namespace tarv::platform
