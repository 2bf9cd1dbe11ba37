// The scripted terminal: records what it is asked to show.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
// The reference is to the shared state: the next ShowScreen or Reset changes what it shows, so
// copy it to compare two screens.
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
void ReportDevicesAtEnd(bool yes) {
    State().ReportAtEnd = yes;
}

namespace {

// Text with every byte below 32 as <XX>.
std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Where plain char is signed, bytes from 128 up would be negative and pass the test below
        // 32; the unsigned value keeps them as they are.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
            char code[8];
            std::snprintf(code, sizeof code, "<%02X>", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Row (1-based) of the last shown screen, trailing blanks dropped.
std::string ShownRow(int row) {
    const std::vector<uint8_t>& cells = State().Shown.Cells;
    std::string text;
    // Cells is empty until the first ShowScreen, and indexing it then would read out of bounds.
    if (cells.size() < 4000) {
        return text;
    }
    for (int column = 0; column < 80; ++column) {
        // Each cell is two bytes, character then attribute, so row 2 starts at index (1 * 80 + 0)
        // * 2 = 160 and the attributes are skipped.
        text += static_cast<char>(cells[((row - 1) * 80 + column) * 2]);
    }
    // On a row of blanks find_last_not_of returns npos, and adding 1 wraps it to 0, which gives an
    // empty text.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The line ReportDevicesAtEnd promises.
void WriteDeviceReport() {
    const DeviceState& s = State();
    std::string tones;
    // Tones are joined by commas without one in front: (440, 100) and (880, 50) become
    // "440/100,880/50".
    for (auto [hertz, ms] : s.Tones) {
        tones += (tones.empty() ? "" : ",") + std::to_string(hertz) + "/" + std::to_string(ms);
    }
    // Recorded text goes through Visible so that a line feed in it can't split the report, which
    // has to stay on one line.
    std::string line = "devices: bells=" + std::to_string(s.Bells) + " tones=" + tones +
                       " plain=" + Visible(s.Plain) + " last=" + Visible(s.LastLines) +
                       " cursor=" + std::to_string(s.Shown.CursorColumn) + "," +
                       std::to_string(s.Shown.CursorRow) + " row1=" + Visible(ShownRow(1)) +
                       " row2=" + Visible(ShownRow(2)) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

}  // namespace tarv::fake

namespace tarv::platform {

bool HaveTerminal() {
    return fake::State().HaveTerminal;
}
bool OutputIsTerminal() {
    return fake::State().OutputIsTerminal;
}
// Clears the same flag SetOutputIsTerminal sets, so OutputIsTerminal and ScreenFitsTerminal both
// turn false until a test sets it again or calls Reset. HaveTerminal has its own flag and is
// unaffected.
void KeepOutputForData() {
    fake::State().OutputIsTerminal = false;
}
bool ScreenFitsTerminal() {
    return fake::State().OutputIsTerminal;
}
void DrawNothingOnTerminal() {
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
    // The lengths are fixed at 80 x 25 cells, two bytes each, and one start colour flag per cell,
    // so the image's arrays must be at least that long.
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
// Kept apart from Plain, so PlainOutput doesn't include these lines; the device report gives them
// as "last=".
void WriteLastLine(std::string_view text) {
    fake::State().LastLines += std::string(text) + "\n";
}

// Exits without unwinding so that death tests see the exit code.
void EndProcess(int code) {
    // The report is written ahead of the exit line. EndFor writes none.
    if (fake::State().ReportAtEnd) {
        fake::WriteDeviceReport();
    }
    // _Exit runs no destructors or atexit handlers and need not flush streams, so pending output
    // is pushed out first.
    std::fflush(stdout);
    std::fprintf(stderr, "terminal left, exit code %d\n", code);
    std::fflush(stderr);
    std::_Exit(code);
}

// Ends as the real one does: of the signal by its default action, or with
// the exit code.
void EndFor(EndCause cause) {
    // PlanEnd decides between the two ways out; a Signal of 0 means a plain exit with ExitCode.
    EndAction action = PlanEnd(cause);
    std::fflush(stdout);
    if (action.Signal == 0) {
        std::fprintf(stderr, "terminal left, exit code %d\n", action.ExitCode);
        std::fflush(stderr);
        std::_Exit(action.ExitCode);
    }
    std::fprintf(stderr, "terminal left, signal %d\n", action.Signal);
    std::fflush(stderr);
    // The default action is restored first, as a handler still installed would run instead of
    // ending the process.
    std::signal(action.Signal, SIG_DFL);
    std::raise(action.Signal);
    // Reached only if the raised signal did not end the process, for example because it is
    // blocked; signal 15 would then give exit code 143.
    std::_Exit(128 + action.Signal);
}

}  // namespace tarv::platform
