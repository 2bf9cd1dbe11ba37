// The terminal: the steps of taking it and giving it back carried out with
// system calls, the size check, and the grid sent in one write.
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

#include "platform/device_internal.h"
#include "platform/plain_text.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/signals.h"
#include "platform/size_notice.h"
#include "platform/terminal_plan.h"
#include "platform/terminfo_caps.h"

namespace tarv::platform {
namespace {

constexpr long ResizeWaitNs = 150L * 1000 * 1000;
// The longest wait for the terminal's answers at the start: a terminal on
// the same machine answers at once, a slow link within its round trip.
constexpr int AnswerWaitMs = 500;

bool started = false;
// The phase, shared with the signal handlers.
volatile sig_atomic_t ours = 0;
volatile sig_atomic_t applied = 0;
volatile sig_atomic_t savedModes = 0;
volatile sig_atomic_t pointer = 0;
struct termios foundModes;

Renderer shown;
std::string outBytes;
// The reset string for this terminal, made before the handlers that send
// it are in place and never changed after.
std::string resetBytes;
// A frame was kept back while the process was in the background: the next
// one in the foreground sends every cell.
bool frameOwed = false;

// The way from the last frame to a fresh line below everything it shows,
// kept ready for the way out, which a signal handler may take.
char belowBytes[32] = {};
volatile sig_atomic_t belowLength = 0;
// The cursor stands below it all: nothing more is drawn.
volatile sig_atomic_t belowDone = 0;

// Standard output carries data: nothing is drawn on it, and console text
// goes to standard error.
bool outputIsData = false;
// Nothing is drawn on the terminal; console text goes to it plain.
bool drawNothing = false;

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

void WriteOut(std::string_view text) {
    WriteAll(STDOUT_FILENO, text.data(), text.size());
}

// The phase as the flags and the terminal's owner say. Async-signal-safe.
TerminalPhase Phase() {
    TerminalPhase phase;
    phase.Ours = ours != 0;
    phase.Applied = applied != 0;
    phase.SavedModes = savedModes != 0;
    phase.Pointer = pointer != 0;
    phase.Foreground = tcgetpgrp(STDOUT_FILENO) == getpgrp();
    return phase;
}

// Carries the steps out in order. Async-signal-safe.
void Run(const StepList& steps) {
    for (TerminalStep step : steps) {
        switch (step) {
            case TerminalStep::SaveModes:
                savedModes = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &foundModes) == 0;
                break;
            case TerminalStep::InstallHandlers:
                InstallSignalHandlers();
                break;
            case TerminalStep::Claim:
            case TerminalStep::Resume:
                ours = 1;
                applied = 1;
                break;
            case TerminalStep::EnterRaw:
                if (savedModes) {
                    struct termios raw = RawModes(foundModes);
                    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
                }
                break;
            case TerminalStep::WriteStart:
                WriteOut(StartString());
                break;
            case TerminalStep::WritePointerOn:
                WriteOut(PointerOnString());
                break;
            case TerminalStep::WriteReset:
                WriteOut(resetBytes);
                break;
            case TerminalStep::RestoreModes:
                if (savedModes)
                    tcsetattr(STDIN_FILENO, TCSADRAIN, &foundModes);
                break;
            case TerminalStep::Suspend:
                applied = 0;
                break;
            case TerminalStep::Repaint:
                NoteRepaint();
                break;
            case TerminalStep::Release:
                applied = 0;
                ours = 0;
                break;
            case TerminalStep::GoBelow:
                if (!belowDone)
                    WriteAll(STDOUT_FILENO, belowBytes, static_cast<size_t>(belowLength));
                belowDone = 1;
                break;
        }
    }
}

// Gives the terminal back from the main path; a stop or a continue cannot
// come in between and take it again.
void LeaveTerminal() {
    sigset_t hold;
    sigemptyset(&hold);
    for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT})
        sigaddset(&hold, sig);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &hold, &before);
    Run(LeaveSteps(Phase()));
    sigprocmask(SIG_SETMASK, &before, nullptr);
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

// A terminal of 24 rows shows all of the grid but its last row.
void NoteRowsShown() {
    int columns = 0;
    int rows = 0;
    shown.Rows = ReadSize(columns, rows) && rows < ShownRows ? rows : ShownRows;
}

// True when the size is known to be too small.
bool TooSmall(int& columns, int& rows) {
    return ReadSize(columns, rows) && !SizeFits(columns, rows);
}

// Asks once for 80 x 25 when the terminal is smaller; ends with code 2 when
// it stays smaller. A terminal that does not tell its size is taken as it is.
void CheckSize() {
    int columns = 0;
    int rows = 0;
    if (!TooSmall(columns, rows)) {
        return;
    }
    WriteOut(ResizeRequestString());
    struct timespec wait = {0, ResizeWaitNs};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
    if (!TooSmall(columns, rows)) {
        return;
    }
    std::fprintf(stderr, "%s\n", TooSmallMessage(columns, rows).c_str());
    std::exit(2);
}

// The terminal's description and the charset, read once.
const TerminalCaps& Caps() {
    static const TerminalCaps caps = ReadTerminalCaps();
    return caps;
}

// A terminal that cannot place the cursor cannot show the screen.
void CheckCursorAddressing() {
    if (Caps().CursorAddress)
        return;
    const char* term = std::getenv("TERM");
    std::fprintf(stderr,
                 "tarv: the terminal (TERM=%s) cannot place the cursor; set TERM to its type\n",
                 term != nullptr ? term : "");
    std::exit(2);
}

// COLORTERM, asked once.
bool TrueColourTerminal() {
    static const bool yes = TrueColourWanted(std::getenv("COLORTERM"));
    return yes;
}

// Whether the terminal was found smaller than the grid at the last size
// change; it then shows one line saying so instead of the grid.
bool tooSmall = false;

// Looks at the size again after a change (a SIGWINCH, or a return from a
// stop): a terminal smaller than the grid gets the one-line notice, and
// true says the grid is not drawn. The grid goes on changing meanwhile, and
// the change that makes the terminal big enough again repaints all of it.
bool KeepOffSmallTerminal(bool changed, std::string& out) {
    if (!changed)
        return tooSmall;
    int columns = 0;
    int rows = 0;
    tooSmall = TooSmall(columns, rows);
    if (tooSmall)
        AppendSizeNotice(columns, rows, out);
    else
        NoteRowsShown();
    return tooSmall;
}

// After each frame: where a fresh line below all of it starts. A cursor
// shown below everything drawn (the exit screen's) is where the shell's
// prompt belongs already; otherwise, from the lowest row drawn, a line feed
// in the terminal's own colours (scrolling a screen that is full). The small
// terminal's notice fills its first row only.
void NoteWayBelow(bool cursorShown) {
    std::string bytes;
    const int lowest = LowestUsedRow(shown);
    if (tooSmall) {
        bytes = "\r\n";
    } else if (lowest > 0 && !(cursorShown && shown.CursorRow > lowest)) {
        bytes =
            "\x1b[0m\x1b[" + std::to_string(lowest < shown.Rows ? lowest : shown.Rows) + "H\r\n";
    }
    if (bytes.size() > sizeof belowBytes)
        bytes.clear();
    // A crash signal may come in between: it then sends nothing.
    belowLength = 0;
    std::memcpy(belowBytes, bytes.data(), bytes.size());
    belowLength = static_cast<sig_atomic_t>(bytes.size());
}

// Whether the terminal was ours when last asked; asked again only after a
// continue, since a job moves between the foreground and the background
// only while it is stopped (or, started in the background, with the
// SIGCONT of `fg`). So a frame costs no call for it.
volatile sig_atomic_t foregroundKnown = 0;
bool foreground = true;

// True unless another process group has the terminal: in the background
// nothing is drawn, not even the clock. A terminal that does not say counts
// as ours.
bool InForeground() {
    if (!foregroundKnown) {
        static const pid_t group = getpgrp();
        foregroundKnown = 1;
        const pid_t owner = tcgetpgrp(STDOUT_FILENO);
        foreground = owner < 0 || owner == group;
    }
    return foreground;
}

// True while raw mode is on with OPOST off, so a line feed needs its CR.
bool RawOutput() {
    return applied && savedModes && isatty(STDOUT_FILENO);
}

// Asks the terminal for its cursor's style, so that the end gives that
// style back rather than the entry's guess. What is typed meanwhile goes to
// the keyboard; an answer later than the wait is dropped by the decoder.
void AskCursorStyle() {
    WriteOut(CursorStyleQuery());
    std::string got;
    TerminalAnswers answers;
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (spent >= AnswerWaitMs)
            break;
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, static_cast<int>(AnswerWaitMs - spent));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (input.revents & POLLIN) == 0)
            break;
        char buffer[256];
        ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
        answers = ReadTerminalAnswers(got);
        if (answers.Complete)
            break;
    }
    if (!answers.Complete)
        answers.Typed = got;
    if (answers.CursorStyle >= 0) {
        // The handlers that send the reset string are in: none may run
        // while it changes.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
        resetBytes = ResetString(CursorStyleString(answers.CursorStyle));
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    KeepTypedAhead(answers.Typed.data(), answers.Typed.size());
}

}  // namespace

void LeaveTerminalNow() {
    Run(LeaveSteps(Phase()));
}

void SuspendTerminalNow() {
    Run(StopSteps(Phase()));
}

void ResumeTerminalNow() {
    foregroundKnown = 0;
    Run(ContinueSteps(Phase()));
}

bool HaveTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

// Standard output is a terminal (asked once) that does not carry data.
bool OutputIsTerminal() {
    static const bool yes = isatty(STDOUT_FILENO) != 0;
    return yes && !outputIsData && !drawNothing;
}

void KeepOutputForData() {
    outputIsData = true;
}

bool ScreenFitsTerminal() {
    int columns = 0;
    int rows = 0;
    return OutputIsTerminal() && Caps().CursorAddress && !TooSmall(columns, rows);
}

void DrawNothingOnTerminal() {
    drawNothing = true;
}

void StartTerminal() {
    if (started || !OutputIsTerminal()) {
        return;
    }
    started = true;
    CheckCursorAddressing();
    shown.Caps = Caps();
    CheckSize();
    NoteRowsShown();
    // Where the entry cannot shape the cursor it is never shaped, so its
    // shape is never reset either.
    resetBytes = ResetString(Caps().CursorShape ? std::string_view(Caps().ShapeReset) : "");
    Run(StartSteps());
    if (Caps().CursorShape && savedModes)
        AskCursorStyle();
    std::atexit([] { StopTerminal(); });
}

// Only a terminal in raw mode can take the reports.
bool StartPointerReports() {
    if (!applied || !savedModes) {
        return false;
    }
    pointer = 1;
    WriteOut(PointerOnString());
    return true;
}

void StopTerminal() {
    LeaveTerminal();
}

bool ColourSwitchedOff() {
    return ColourOffWanted(std::getenv("NO_COLOR")) || (OutputIsTerminal() && Caps().Colours < 8);
}

void ShowScreen(const ScreenImage& image, bool monochrome) {
    if (!OutputIsTerminal() || belowDone) {
        return;
    }
    if (!InForeground()) {
        frameOwed = true;
        return;
    }
    outBytes.clear();
    bool changed = TakeRepaintSignal() || frameOwed;
    frameOwed = false;
    if (!KeepOffSmallTerminal(changed, outBytes))
        RenderFrame(shown, image, monochrome, TrueColourTerminal(), changed, outBytes);
    WriteOut(outBytes);
    NoteWayBelow(image.CursorStart != 0 || image.CursorEnd != 0);
}

void ClearTerminal() {
    if (!OutputIsTerminal() || belowDone) {
        return;
    }
    if (!InForeground()) {
        frameOwed = true;
        return;
    }
    outBytes.clear();
    AppendClear(shown, outBytes);
    WriteOut(outBytes);
    NoteWayBelow(false);
}

void WriteLastLine(std::string_view text) {
    std::string out;
    if (OutputIsTerminal() && !belowDone) {
        out.assign(belowBytes, static_cast<size_t>(belowLength));
        belowDone = 1;
    }
    if (OutputIsTerminal())
        out += "\x1b[0m";
    AppendPlainText(std::string(text) + "\n", RawOutput(), out);
    std::fflush(stdout);
    WriteAll(outputIsData ? STDERR_FILENO : STDOUT_FILENO, out.data(), out.size());
}

void Bell() {
    if (OutputIsTerminal() && InForeground()) {
        WriteOut("\a");
    }
}

void WritePlainText(std::string_view text) {
    std::string out;
    AppendPlainText(text, RawOutput(), out);
    std::fflush(stdout);
    WriteAll(outputIsData ? STDERR_FILENO : STDOUT_FILENO, out.data(), out.size());
}

void EndProcess(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    StopTerminal();
    std::exit(code);
}

void EndFor(EndCause cause) {
    EndAction action = PlanEnd(cause, HeldEndSignal());
    std::fflush(stdout);
    std::fflush(stderr);
    StopTerminal();
    if (action.Signal != 0)
        DieOfSignal(action.Signal);
    std::exit(action.ExitCode);
}

}  // namespace tarv::platform
