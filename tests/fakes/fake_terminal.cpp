// The scripted terminal: records what it is asked to show.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/terminal.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

int FlushCount() {
    return State().Flushes;
}
int BellCount() {
    return State().Bells;
}
std::string PlainOutput() {
    return State().Plain;
}
int TerminalStarts() {
    return State().Starts;
}
int TerminalClears() {
    return State().Clears;
}
const ShownScreen& LastShownScreen() {
    return State().Shown;
}
void SetOutputIsTerminal(bool yes) {
    State().OutputIsTerminal = yes;
}
void SetHaveTerminal(bool yes) {
    State().HaveTerminal = yes;
}
void SetColourSwitchedOff(bool yes) {
    State().ColourOff = yes;
}

}  // namespace tarv::fake

namespace tarv::platform {

bool HaveTerminal() {
    return fake::State().HaveTerminal;
}
bool OutputIsTerminal() {
    return fake::State().OutputIsTerminal;
}
void StartTerminal() {
    ++fake::State().Starts;
}
void StopTerminal() {}
bool ColourSwitchedOff() {
    return fake::State().ColourOff;
}

// Keeps a copy of the image, since its cells belong to the caller.
void ShowScreen(const ScreenImage& image, bool monochrome) {
    fake::DeviceState& s = fake::State();
    ++s.Flushes;
    s.Shown.Cells.assign(image.Cells, image.Cells + 4000);
    s.Shown.StartColours.assign(image.StartColours, image.StartColours + 2000);
    s.Shown.CursorColumn = image.CursorColumn;
    s.Shown.CursorRow = image.CursorRow;
    s.Shown.CursorStart = image.CursorStart;
    s.Shown.CursorEnd = image.CursorEnd;
    s.Shown.Monochrome = monochrome;
}

void ClearTerminal() {
    ++fake::State().Clears;
}
void Bell() {
    ++fake::State().Bells;
}
void WritePlainText(std::string_view text) {
    fake::State().Plain += text;
}

// Exits without unwinding so that death tests see the exit code.
void EndProcess(int code) {
    std::fflush(stdout);
    std::fprintf(stderr, "terminal left, exit code %d\n", code);
    std::fflush(stderr);
    std::_Exit(code);
}

// Ends as the real one does: of the signal by its default action, or with
// the exit code.
void EndFor(EndCause cause) {
    EndAction action = PlanEnd(cause);
    std::fflush(stdout);
    if (action.Signal == 0) {
        std::fprintf(stderr, "terminal left, exit code %d\n", action.ExitCode);
        std::fflush(stderr);
        std::_Exit(action.ExitCode);
    }
    std::fprintf(stderr, "terminal left, signal %d\n", action.Signal);
    std::fflush(stderr);
    std::signal(action.Signal, SIG_DFL);
    std::raise(action.Signal);
    std::_Exit(128 + action.Signal);
}

}  // namespace tarv::platform
