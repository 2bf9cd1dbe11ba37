// Section 2: the bytes tarv sends for each kind of screen change, against
// ncurses painting exactly the same screens, read back from libvterm, under
// the same terminal type in the same run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/report.h"
#include "bench/all/screen_look.h"
#include "bench/all/sections.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

constexpr double StepTarget = 1.0;
constexpr double SumTarget = 0.8;
constexpr int PromptRow = 16;
constexpr const char* TerminalType = "xterm-256color";  // the harness's TERM

// One measured change: the screen before (painted by the reference but
// not counted), the screen after, and what tarv sent in between.
struct Change {
    // The index into StepNames; 0 is the first paint, which has no Before.
    int Step = 0;
    bool Repaint = false;  // after as a full repaint
    bool Clean = true;     // the clock did not tick in between
    ScreenLook Before, After;
    size_t TarvBytes = 0;
    // Filled in by RunReference once all changes are recorded.
    size_t ReferenceBytes = 0;
};

// The order must match the step numbers that MeasureRound passes to Measure, 1 to 7.
const char* const StepNames[] = {
    "first paint",          "full repaint (SIGWINCH)",
    "\"+\" to area 2",      "\"+\" back to area 1",
    "opening a prompt (F)", "a typed character",
    "Esc closing a prompt", "a clock tick",
};
constexpr int StepCount = sizeof StepNames / sizeof StepNames[0];

// Does action and waits until done holds and the output has stopped; the
// change counts as clean when the wall clock's second stayed the same.
bool Measure(TarvSession& tarv, int step, const std::function<void()>& action,
             const std::function<bool()>& done, std::vector<Change>& changes) {
    tarv_e2e::Session& screen = tarv.Screen();
    tarv.WaitForMoment(0.1, 0.6);
    Change change;
    change.Step = step;
    change.Before = Capture(screen);
    // Read after the wait above, so a tick during that wait doesn't spoil the sample. A change
    // from 12.3 to 12.9 stays in second 12 and is clean; one from 12.9 to 13.1 is not, as the
    // clock's own bytes may be among those counted.
    double second = std::floor(WallSeconds());
    tarv.Mark();
    action();
    bool shown = tarv.WaitUntil(done, 5000);
    // done can hold while output is still arriving. Without this wait the rest would be missing
    // from this change.
    tarv.WaitQuiet(40, 2000);
    change.TarvBytes = tarv.BytesSinceMark();
    change.After = Capture(screen);
    change.Clean = shown && std::floor(WallSeconds()) == second;
    // A change that never showed is recorded too, marked as not clean, so the callers can rely on
    // changes.back() after a call.
    changes.push_back(change);
    return shown;
}

bool RecordLine(tarv_e2e::Session& screen, const char* text) {
    // rfind from position 0 can match only at the start of the row, so this is a test for a
    // prefix.
    return screen.RowText(7).rfind(text, 0) == 0;
}

// One round of the changes after the first paint; the screen ends as it
// began.
bool MeasureRound(TarvSession& tarv, std::vector<Change>& changes) {
    tarv_e2e::Session& screen = tarv.Screen();
    // A repaint leaves the same text on the screen, so its end can't be told from the rows. The
    // clear-screen sequence in the output since the mark shows that it has begun, and Measure then
    // waits for quiet.
    bool ok = Measure(
        tarv, 1, [&] { screen.Kill(SIGWINCH); },
        [&] { return tarv.OutputSinceMark().find("\x1b[2J") != std::string::npos; }, changes);
    changes.back().Repaint = true;
    // From here on, a failed step keeps the later ones from running, since each starts from the
    // screen the one before left behind.
    ok = ok && Measure(
                   tarv, 2, [&] { screen.Send("+"); },
                   [&] { return RecordLine(screen, "Record No. 2 of 2"); }, changes);
    // The table has two areas, so "+" on the last one comes round to the first.
    ok = ok && Measure(
                   tarv, 3, [&] { screen.Send("+"); },
                   [&] { return RecordLine(screen, "Record No. 1 of 2"); }, changes);
    ok = ok && Measure(
                   tarv, 4, [&] { screen.Send("F"); },
                   [&] {
                       return screen.CursorVisible() && screen.CursorPos().Row == PromptRow &&
                              screen.RowText(PromptRow).find("Description?") != std::string::npos;
                   },
                   changes);
    // The character will appear where the cursor stands now; typing it moves the cursor, so the
    // position is kept beforehand.
    tarv_e2e::Position at = screen.CursorPos();
    ok = ok && Measure(
                   tarv, 5, [&] { screen.Send("x"); },
                   [&] { return screen.CellGlyph(at.Column, at.Row) == "x"; }, changes);
    ok = ok && Measure(
                   tarv, 6, [&] { screen.Send("\x1b"); }, [&] { return !screen.CursorVisible(); },
                   changes);
    // The clock is looked for from offset 65 of row 25. The row's text must be at least that long,
    // or substr throws.
    std::string clock = screen.RowText(25).substr(65);
    // Nothing is sent: the step just waits until that part of the row differs from the text kept
    // above.
    ok = ok && Measure(
                   tarv, 7, [] {}, [&] { return screen.RowText(25).substr(65) != clock; }, changes);
    changes.back().Clean = true;  // the tick is the change itself
    return ok;
}

// A colour as the reference reads it: the palette index, -1 the default.
int ColourIndex(const tarv_e2e::Colour& colour) {
    // A colour that is neither the default nor indexed also becomes -1.
    return colour.Default ? -1 : colour.Indexed ? colour.Index : -1;
}

// Writes one header line with the flags and the cursor's position, then a line per cell: the glyph
// in hex, foreground, background and blink. An "A" in colour 7 on 1 without blinking becomes "41 7
// 1 0", and an empty cell in default colours "20 -1 -1 0".
void WriteScreen(std::ofstream& out, const ScreenLook& look, bool repaint, bool counted) {
    out << "screen " << (repaint ? 1 : 0) << ' ' << (counted ? 1 : 0) << ' '
        << (look.CursorVisible ? 1 : 0) << ' '
        << (look.CursorShape == tarv_e2e::Shape::Underline ? 1 : 0) << ' ' << look.Cursor.Column
        << ' ' << look.Cursor.Row << '\n';
    for (const CellLook& cell : look.Cells) {
        static const char hex[] = "0123456789abcdef";
        std::string glyph = cell.Glyph.empty() ? " " : cell.Glyph;
        // Hex keeps a space glyph from being taken for a separator. The bytes are read as
        // unsigned, since those of a UTF-8 glyph could otherwise be negative and index outside the
        // digits.
        for (unsigned char b : glyph)
            out << hex[b >> 4] << hex[b & 15];
        out << ' ' << ColourIndex(cell.Colours.Fg) << ' ' << ColourIndex(cell.Colours.Bg) << ' '
            << (cell.Blink ? 1 : 0) << '\n';
    }
}

// Runs the reference over every change; false when it could not be run.
bool RunReference(const std::string& dir, std::vector<Change>& changes) {
#ifndef NCURSES_REPLAY
    (void)dir;
    (void)changes;
    return false;
#else
    std::string screens = dir + "/screens.txt";
    std::string counts = dir + "/counts.txt";
    {
        std::ofstream out(screens);
        for (const Change& change : changes) {
            // The earlier screen is written as not counted, so the reference starts from the same
            // state as tarv did and each change still yields one count.
            if (change.Step > 0)
                WriteScreen(out, change.Before, false, false);
            WriteScreen(out, change.After, change.Repaint || change.Step == 0, true);
        }
    }
    // The quotes keep paths with spaces in one piece for the shell.
    std::string command = std::string("'") + NCURSES_REPLAY + "' " + TerminalType + " '" + screens +
                          "' > '" + counts + "'";
    if (std::system(command.c_str()) != 0)
        return false;
    std::ifstream in(counts);
    for (Change& change : changes) {
        // The counts are matched to the changes by order alone, so a missing or unreadable number
        // fails the whole comparison.
        if (!(in >> change.ReferenceBytes))
            return false;
    }
    return true;
#endif
}

}  // namespace

void MeasureScreenBytes(const BenchOptions& options) {
    Section("2. Terminal output per screen change, against ncurses (TERM=" +
            std::string(TerminalType) + ")");
    Note("reference", "ncurses painting the same screens, read back from libvterm, on a");
    Note("", "pseudo-terminal of its own; each change from the screen before it");
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(2));
    TarvSession tarv;
    std::vector<Change> changes;
    bool ok = tarv.Start({options.Tarv}, dir.Path());
    tarv_e2e::Session& screen = tarv.Screen();
    ok = ok && screen.WaitFor(
                   [&] {
                       return RecordLine(screen, "Record No. 1 of 2") &&
                              screen.RowText(25).find("m.") != std::string::npos;
                   },
                   10000);
    tarv.WaitQuiet(100, 3000);
    if (ok) {
        // Step 0 and Clean are the defaults. The first paint isn't held to a single clock second
        // as the later changes are.
        Change first;
        first.TarvBytes = tarv.BytesSinceMark();
        first.After = Capture(screen);
        changes.push_back(first);
    }
    // Below 5 key samples one round is enough; otherwise there are 5, however many samples are
    // asked for.
    int rounds = options.KeySamples < 5 ? 1 : 5;
    for (int round = 0; ok && round < rounds; ++round)
        ok = MeasureRound(tarv, changes);
    screen.Send("q");
    screen.WaitExit(5000);
    // The changes measured before the break are still compared below.
    if (!ok)
        Note("measurement broken off", Format("after %zu changes", changes.size()));
    if (changes.empty()) {
        Skipped("bytes", "tarv did not show its browse screen");
        return;
    }
    if (!RunReference(dir.Path(), changes)) {
        Skipped("bytes against ncurses", "the ncurses reference is not built or failed");
        return;
    }
    double tarvSum = 0, referenceSum = 0;
    for (int step = 0; step < StepCount; ++step) {
        std::vector<double> tarvBytes, referenceBytes;
        for (const Change& change : changes) {
            if (change.Step == step && change.Clean) {
                tarvBytes.push_back(static_cast<double>(change.TarvBytes));
                referenceBytes.push_back(static_cast<double>(change.ReferenceBytes));
            }
        }
        // A step without a clean sample is left out of both sums, so the total compares the same
        // steps on each side.
        if (tarvBytes.empty()) {
            Skipped(StepNames[step], "no clean sample");
            continue;
        }
        double ours = Median(tarvBytes), theirs = Median(referenceBytes);
        // The sums add medians, so each step weighs the same however many clean samples it has.
        tarvSum += ours;
        referenceSum += theirs;
        // A reference count of 0 gives ratio 0, which would look like a pass; the test for theirs
        // > 0 below makes it a miss.
        double ratio = theirs > 0 ? ours / theirs : 0;
        Figure(StepNames[step],
               Format("%.0f / %.0f bytes = %.3f (n %zu)", ours, theirs, ratio, tarvBytes.size()),
               Format("<= %.1f x ncurses", StepTarget), theirs > 0 && ratio <= StepTarget);
    }
    // For example, 390 bytes against 500 is 0.78 and meets the target of 0.8. The total can miss
    // it even when every single step meets its own limit of 1.0.
    double sumRatio = referenceSum > 0 ? tarvSum / referenceSum : 0;
    Figure("all the changes above",
           Format("%.0f / %.0f bytes = %.3f", tarvSum, referenceSum, sumRatio),
           Format("<= %.1f x ncurses", SumTarget), referenceSum > 0 && sumRatio <= SumTarget);
}

}  // namespace tarv_bench
