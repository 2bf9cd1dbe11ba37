// The signal handlers: flags for the main path, the terminal given back on
// every way out and around a stop, and the waits they end.
#include "platform/signals.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/device_internal.h"

namespace tarv::platform {
namespace {

volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t repaintFlag = 0;
volatile sig_atomic_t endHold = static_cast<sig_atomic_t>(EndHold::Off);
volatile sig_atomic_t heldCause = static_cast<sig_atomic_t>(EndCause::None);
volatile sig_atomic_t heldSignal = 0;

// The signals whose flags end a wait stay blocked once the handlers are in,
// and only a wait's ppoll lets them in, with this mask: so a flag tested
// before the wait cannot be raised unseen before it sleeps, at no call of
// its own. Before the handlers are in, a wait keeps the mask as it stands.
bool waitMaskSet = false;
sigset_t waitMask;
bool waitsHoldAll = false;

// Ends the program at once, leaving the terminal first.
const int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Ends the program at once like a crash, leaving the terminal first, where
// they were not ignored at the start: a trap and a refused system call.
const int TrapSignals[] = {SIGSYS, SIGTRAP};
// Every other signal whose default ends the process is an end like SIGTERM
// (CauseOfSignal gives Signalled); of these the ones a write raises are
// not held back outside the waits, so that the write fails as it would.
const int WriteSignals[] = {SIGPIPE, SIGXFSZ};
// End the program unless held (a half rebuilt table is put back first).
const int EndSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
// Stop the program; the terminal is put back first.
const int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// Every signal with a handler that touches the terminal or a flag; blocked
// inside each handler so that none runs in the middle of another.
const int HandledSignals[] = {SIGINT,  SIGWINCH, SIGTERM, SIGHUP, SIGQUIT,
                              SIGTSTP, SIGTTIN,  SIGTTOU, SIGCONT};
// The signals whose flags end a wait.
const int WakeSignals[] = {SIGINT, SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGQUIT};

template <size_t N>
sigset_t SetOf(const int (&signals)[N]) {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : signals)
        sigaddset(&set, sig);
    return set;
}

// True for a signal met as SIGTERM is that comes from outside, not from a
// write of the program's own.
bool OtherEnd(int sig) {
    if (CauseOfSignal(sig) != EndCause::Signalled)
        return false;
    for (int write : WriteSignals) {
        if (sig == write)
            return false;
    }
    return true;
}

// Every signal with a handler, for the handlers' own mask.
sigset_t HandledSet() {
    sigset_t set = SetOf(HandledSignals);
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (CauseOfSignal(sig) == EndCause::Signalled)
            sigaddset(&set, sig);
    }
    return set;
}

// SIGINT counts as Ctrl-Break, taken by the key wait.
void OnBreak(int) {
    breakFlag = 1;
}

// SIGWINCH: the next flush repaints.
void OnResize(int) {
    repaintFlag = 1;
}

// SIGTERM, SIGHUP, SIGQUIT and the other ending signals: noted while held, else the terminal is
// given back and the program dies of the signal.
void OnEndSignal(int sig) {
    if (endHold != static_cast<sig_atomic_t>(EndHold::Off)) {
        if (heldCause == static_cast<sig_atomic_t>(EndCause::None))
            heldSignal = sig;
        NoteEnd(CauseOfSignal(sig));
        return;
    }
    LeaveTerminalNow();
    DieOfSignal(sig);
}

// The crash signals: give the terminal back, then die of the
// signal as if no handler had been there.
void OnFatalSignal(int sig) {
    LeaveTerminalNow();
    DieOfSignal(sig);
}

// A stop: the terminal as found, then the stop itself by the default
// action. Where the stop does not happen (a process group without a shell
// to come back to drops it) or once continued, the terminal is taken again.
void OnStop(int sig) {
    int saved = errno;
    SuspendTerminalNow();
    struct sigaction mine;
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, &mine);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    raise(sig);
    sigprocmask(SIG_BLOCK, &just, nullptr);
    sigaction(sig, &mine, nullptr);
    ResumeTerminalNow();
    errno = saved;
}

// SIGCONT, also after a SIGSTOP that no handler saw: raw mode again and a
// full repaint.
void OnContinue(int) {
    int saved = errno;
    ResumeTerminalNow();
    errno = saved;
}

// Installs handler for sig with flags; every handled signal is blocked
// while it runs.
void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = HandledSet();
    sigaction(sig, &action, nullptr);
}

// Installs handler for sig unless whoever started the program had it
// ignored (as nohup does): that choice stands.
void InstallUnlessIgnored(int sig, void (*handler)(int), int flags) {
    struct sigaction found;
    if (sigaction(sig, nullptr, &found) != 0 || found.sa_handler == SIG_IGN)
        return;
    Install(sig, handler, flags);
}

// True when a flag in wakeFor is set.
bool Woken(unsigned wakeFor) {
    return ((wakeFor & WakeOnEnd) != 0 && EndWaiting()) ||
           ((wakeFor & WakeOnBreak) != 0 && breakFlag) ||
           ((wakeFor & WakeOnRepaint) != 0 && repaintFlag);
}

}  // namespace

void InstallSignalHandlers() {
    Install(SIGINT, OnBreak, SA_RESTART);
    Install(SIGWINCH, OnResize, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    for (int sig : EndSignals)
        Install(sig, OnEndSignal, SA_RESTART);
    for (int sig : StopSignals)
        Install(sig, OnStop, SA_RESTART);
    // Back to the default on entry, so that a crash inside the handler or
    // the fault itself ends the process.
    for (int sig : FatalSignals)
        Install(sig, OnFatalSignal, SA_RESETHAND);
    for (int sig : TrapSignals)
        InstallUnlessIgnored(sig, OnFatalSignal, SA_RESETHAND);
    sigset_t wake = SetOf(WakeSignals);
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (CauseOfSignal(sig) == EndCause::Signalled)
            InstallUnlessIgnored(sig, OnEndSignal, SA_RESTART);
        if (OtherEnd(sig))
            sigaddset(&wake, sig);
    }
    sigprocmask(SIG_BLOCK, &wake, &waitMask);
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (sigismember(&wake, sig) == 1)
            sigdelset(&waitMask, sig);
    }
    waitMaskSet = true;
}

void HoldSignalsInWaits(bool all) {
    waitsHoldAll = all;
}

void NoteRepaint() {
    repaintFlag = 1;
}

bool EndsHeld() {
    return endHold != static_cast<sig_atomic_t>(EndHold::Off);
}

void NoteEnd(EndCause cause) {
    if (heldCause == static_cast<sig_atomic_t>(EndCause::None))
        heldCause = static_cast<sig_atomic_t>(cause);
}

bool EndWaiting() {
    return endHold == static_cast<sig_atomic_t>(EndHold::Wake) &&
           heldCause != static_cast<sig_atomic_t>(EndCause::None);
}

int PollWoken(int fd, const timespec* timeout, unsigned wakeFor, short& revents) {
    revents = 0;
    if (Woken(wakeFor)) {
        errno = EINTR;
        return -1;
    }
    sigset_t all;
    const sigset_t* mask = waitMaskSet ? &waitMask : nullptr;
    if (waitsHoldAll) {
        sigfillset(&all);
        mask = &all;
    }
    pollfd input{fd, POLLIN, 0};
    int result = ppoll(fd >= 0 ? &input : nullptr, fd >= 0 ? 1 : 0, timeout, mask);
    revents = input.revents;
    return result;
}

void DieOfSignal(int sig) {
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof fallback);
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    sigprocmask(SIG_UNBLOCK, &just, nullptr);
    raise(sig);
    _exit(128 + sig);
}

bool TakeBreakSignal() {
    if (!breakFlag)
        return false;
    breakFlag = 0;
    return true;
}

bool TakeRepaintSignal() {
    if (!repaintFlag)
        return false;
    repaintFlag = 0;
    return true;
}

void HoldEnds(EndHold hold) {
    endHold = static_cast<sig_atomic_t>(hold);
}

EndCause HeldEnd() {
    return static_cast<EndCause>(heldCause);
}

int HeldEndSignal() {
    return heldSignal;
}

}  // namespace tarv::platform
