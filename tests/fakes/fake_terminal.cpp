// The scripted terminal: records what it is asked to show.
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
void KeepOutputForData() {
    fake::State().OutputIsTerminal = false;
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
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace tarv::platform
