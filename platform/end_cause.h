// Why the program must end when a signal or the terminal's loss says so, and
// how it then ends. Pure.
#pragma once

#include <cstdint>

namespace tarv::platform {

enum class EndCause : uint8_t {
    None,
    Terminated,    // SIGTERM
    HungUp,        // SIGHUP
    Quit,          // SIGQUIT
    TerminalLost,  // end of input or a hang-up on standard input
    Signalled,     // another signal whose default action ends the process
};

// How the process ends: of Signal with its default action when it is not
// 0, else with ExitCode.
struct EndAction {
    int Signal = 0;
    int ExitCode = 0;
};

// A signal's cause; None for signals that do not end the program this way.
// Signalled stands for every other signal whose default action ends the
// process without a crash's core (SIGUSR1, SIGALRM, SIGPIPE, SIGXFSZ, the
// real-time signals, ...): they are met as SIGTERM is.
EndCause CauseOfSignal(int sig);

// The end of each cause: of the signal itself, so that the shell sees
// 128 + its number, or exit code 129 for a lost terminal, the shell's code
// of a hang-up. signal is the number of a Signalled cause.
EndAction PlanEnd(EndCause cause, int signal = 0);

}  // namespace tarv::platform
