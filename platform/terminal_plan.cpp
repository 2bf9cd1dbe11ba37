// The terminal's strings, raw modes, size rule and step orders.
#include "platform/terminal_plan.h"

#include <cstdio>
#include <string>

namespace tarv::platform {

// Builds the escape strings, raw modes and step lists by which the terminal is taken and given
// back, and makes no system call itself. Whatever StartString or PointerOnString switches on,
// ResetString undoes, so a change to one needs its match in the other. StartSteps is fixed, while
// the other three lists depend on a TerminalPhase and come out empty when the terminal is not
// ours. ReadTerminalAnswers sorts the reply to CursorStyleQuery from typed keys.
std::string_view ResizeRequestString() {
    return "\x1b[8;25;80t";
}

std::string_view StartString() {
    return "\x1b[?1036s\x1b[?1036h"
           "\x1b[?2004h";
}

std::string_view PointerOnString() {
    return "\x1b[?1003h\x1b[?1006h";
}

std::string ResetString(std::string_view cursorReset) {
    std::string reset =
        "\x1b[?1036r"
        "\x1b[?2004l"
        "\x1b[?1003l\x1b[?1006l"
        "\x1b[0m"
        "\x1b[?25h";
    reset += cursorReset;
    return reset;
}

std::string_view CursorStyleQuery() {
    return "\x1bP$q q\x1b\\"
           "\x1b[c";
}

namespace {

// The style in a DECRQSS answer's body "1$r<n> q"; -1 for any other body.
int StyleOfAnswer(std::string_view body) {
    // Six characters is the shortest full body: of "1$r2 q" the cut below starts at 3 and takes 6
    // - 5 = 1 character, the 2.
    if (body.size() < 6 || body.substr(0, 3) != "1$r" || body.substr(body.size() - 2) != " q")
        return -1;
    std::string_view digits = body.substr(3, body.size() - 5);
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '6')
        return -1;
    return digits[0] - '0';
}

}  // namespace

TerminalAnswers ReadTerminalAnswers(std::string_view bytes) {
    TerminalAnswers answers;
    size_t i = 0;
    while (i < bytes.size() && !answers.Complete) {
        std::string_view rest = bytes.substr(i);
        if (rest.substr(0, 2) == "\x1bP") {
            // The answer runs up to its ESC backslash; when that has not come, i stays on the
            // opening ESC and the whole tail ends up in Typed.
            size_t end = rest.find("\x1b\\", 2);
            if (end == std::string_view::npos)
                break;
            if (int style = StyleOfAnswer(rest.substr(2, end - 2)); style >= 0)
                answers.CursorStyle = style;
            i += end + 2;
            continue;
        }
        if (rest.substr(0, 3) == "\x1b[?") {
            size_t end = rest.find_first_not_of("0123456789;", 3);
            if (end == std::string_view::npos)
                break;
            // A sequence with any other ending is not the device attributes: its bytes go to Typed
            // one at a time, from the ESC on.
            if (rest[end] == 'c') {
                answers.Complete = true;
                i += end + 1;
                continue;
            }
        }
        answers.Typed += bytes[i];
        ++i;
    }
    // Bytes behind the final c were typed too: "a", the attributes answer and "b" leave "ab" in
    // Typed.
    answers.Typed += bytes.substr(i);
    return answers;
}

std::string CursorStyleString(int style) {
    return "\x1b[" + std::to_string(style) + " q";
}

termios RawModes(const termios& found) {
    termios raw = found;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a field of several bits, so it is cleared before CS8 is set in it.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool SizeFits(int columns, int rows) {
    return columns >= NeededColumns && rows >= NeededRows;
}

std::string TooSmallMessage(int columns, int rows) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "tarv needs a terminal of at least %d columns and %d rows; this one has %d x %d.",
                  NeededColumns, NeededRows, columns, rows);
    return line;
}

StepList StartSteps() {
    StepList steps;
    steps.Add(TerminalStep::SaveModes);
    steps.Add(TerminalStep::InstallHandlers);
    steps.Add(TerminalStep::Claim);
    steps.Add(TerminalStep::EnterRaw);
    steps.Add(TerminalStep::WriteStart);
    return steps;
}

StepList LeaveSteps(const TerminalPhase& phase) {
    StepList steps;
    if (!phase.Ours)
        return steps;
    // Stopped and not continued in the foreground: it was put back already.
    if (phase.Applied) {
        steps.Add(TerminalStep::GoBelow);
        steps.Add(TerminalStep::WriteReset);
        if (phase.SavedModes)
            steps.Add(TerminalStep::RestoreModes);
    }
    steps.Add(TerminalStep::Release);
    return steps;
}

StepList StopSteps(const TerminalPhase& phase) {
    StepList steps;
    if (!phase.Ours || !phase.Applied)
        return steps;
    steps.Add(TerminalStep::WriteReset);
    if (phase.SavedModes)
        steps.Add(TerminalStep::RestoreModes);
    // Last, so that Applied holds until the modes are back; a second stop then gets an empty list,
    // while Ours stays set for ContinueSteps.
    steps.Add(TerminalStep::Suspend);
    return steps;
}

StepList ContinueSteps(const TerminalPhase& phase) {
    StepList steps;
    if (!phase.Ours || !phase.Foreground)
        return steps;
    // Applied is set before raw mode returns, so that a stop or a way out in between puts the
    // terminal back.
    steps.Add(TerminalStep::Resume);
    if (phase.SavedModes)
        steps.Add(TerminalStep::EnterRaw);
    steps.Add(TerminalStep::WriteStart);
    if (phase.Pointer)
        steps.Add(TerminalStep::WritePointerOn);
    steps.Add(TerminalStep::Repaint);
    return steps;
}

}  // namespace tarv::platform
