// Causes of an end and how each ends.
#include "platform/end_cause.h"

#include <signal.h>

namespace tarv::platform {

namespace {

constexpr int LostTerminalExitCode = 128 + SIGHUP;

}  // namespace

// SIGINT, SIGCHLD and crash signals such as SIGSEGV match no case and lie below the real-time
// range, so they give None.
EndCause CauseOfSignal(int sig) {
    switch (sig) {
        case SIGTERM:
            return EndCause::Terminated;
        case SIGHUP:
            return EndCause::HungUp;
        case SIGQUIT:
            return EndCause::Quit;
        case SIGUSR1:
        case SIGUSR2:
        case SIGALRM:
        case SIGVTALRM:
        case SIGPROF:
        case SIGXCPU:
        case SIGXFSZ:
        case SIGPWR:
        case SIGSTKFLT:
        // SIGPOLL is the same number on Linux; a case of its own would not compile.
        case SIGIO:
        case SIGPIPE:
            return EndCause::Signalled;
        default:
            // The C library may work out these bounds at run time, so they cannot be case labels.
            return sig >= SIGRTMIN && sig <= SIGRTMAX ? EndCause::Signalled : EndCause::None;
    }
}

EndAction PlanEnd(EndCause cause, int signal) {
    EndAction action;
    switch (cause) {
        case EndCause::Terminated:
            action.Signal = SIGTERM;
            break;
        case EndCause::HungUp:
            action.Signal = SIGHUP;
            break;
        case EndCause::Quit:
            action.Signal = SIGQUIT;
            break;
        case EndCause::TerminalLost:
            action.ExitCode = LostTerminalExitCode;
            break;
        case EndCause::Signalled:
            // With the default signal of 0, leaving both fields at 0 would read as a successful
            // exit, hence code 1.
            if (signal > 0)
                action.Signal = signal;
            else
                action.ExitCode = 1;
            break;
        case EndCause::None:
            // Both fields stay 0, the same answer as a plain exit with code 0.
            break;
    }
    return action;
}

}  // namespace tarv::platform
