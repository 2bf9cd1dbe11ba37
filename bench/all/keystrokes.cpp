// Section 3: how long one keystroke's effect takes to show, for "+" on the
// browse screen and for a character typed into a field.
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/report.h"
#include "bench/all/screen_look.h"
#include "bench/all/sections.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

constexpr double LatencyTargetUs = 1000;
constexpr int DescriptionWidth = 40;
// Kept below DescriptionWidth, so a field is closed before it fills and each key still moves the
// cursor on.
constexpr int TypedPerField = 30;
constexpr int PromptRow = 16;

// One timed key. Samples with Clean false are stored too, and Pick leaves them out of the figures.
struct KeySample {
    double Micros = 0;   // key written until the read that completed its effect
    int Reads = 0;       // reads it took until then
    bool Clean = false;  // the clock did not tick meanwhile
};

// Sends key at a moment the clock will not tick in, and waits until the
// screen looks as expect(before) says; then takes whatever else the same
// flush sent.
bool TimeKey(TarvSession& tarv, const std::string& key,
             const std::function<ScreenLook(const ScreenLook&)>& expect, KeySample& sample) {
    tarv_e2e::Session& screen = tarv.Screen();
    // The early part of a second leaves time for the key's effect before the next tick.
    tarv.WaitForMoment(0.1, 0.75);
    ScreenLook before = Capture(screen);
    // The expected screen is worked out before the key goes out, so none of that work falls inside
    // the timed stretch.
    ScreenLook expected = expect(before);
    // Must come before the send, as the pieces counted below are those read since this mark.
    tarv.Mark();
    double wallStart = WallSeconds();
    auto sent = SteadyClock::now();
    screen.Send(key);
    bool done = tarv.WaitUntil([&] { return ShowsBesideClock(screen, expected); }, 3000);
    // The time and the read count are taken before WaitQuiet, which may read more output and would
    // move both on.
    auto shown = tarv.LastReadAt();
    sample.Reads = tarv.PiecesSinceMark();
    tarv.WaitQuiet(30, 1000);
    sample.Micros = Micros(sent, shown);
    // Compares whole wall seconds: 12.3 to 12.8 is clean, while 12.9 to 13.1 crosses a tick and is
    // not.
    sample.Clean = done && std::floor(wallStart) == std::floor(WallSeconds());
    return done;
}

// Gives one value per clean sample, in the order measured; the result is empty when no sample was
// clean.
std::vector<double> Pick(const std::vector<KeySample>& samples,
                         const std::function<double(const KeySample&)> value) {
    std::vector<double> out;
    for (const KeySample& s : samples) {
        if (s.Clean)
            out.push_back(value(s));
    }
    return out;
}

// The target is judged on the median, so a few slow keys do not fail it; the spread goes into a
// note without a target.
void ReportLatency(const char* what, const std::vector<KeySample>& samples) {
    auto micros = Pick(samples, [](const KeySample& s) { return s.Micros; });
    Subsection(what);
    if (micros.empty()) {
        Skipped("key to screen", "no keystroke could be measured");
        return;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    Figure("key to its whole effect read back",
           Format("%.0f us median (n %zu)", Median(micros), micros.size()),
           Format("< %.0f us", LatencyTargetUs), Median(micros) < LatencyTargetUs);
    Note("reads until then (median)", Format("%.0f", Median(Pick(samples, [](const KeySample& s) {
                                                 return static_cast<double>(s.Reads);
                                             }))));
    // The index stays inside the list for any size above 0: 101 samples give 101 * 9 / 10 = 90,
    // and a single one gives 0.
    Note("fastest / 90th percentile / slowest",
         Format("%.0f / %.0f / %.0f us", sorted.front(), sorted[sorted.size() * 9 / 10],
                sorted.back()));
}

// "+" between the two areas of a table, back and forth.
bool MeasureNextArea(const BenchOptions& options, TarvSession& tarv,
                     std::vector<KeySample>& samples) {
    tarv_e2e::Session& screen = tarv.Screen();
    if (!screen.WaitForText(7, "Record No. 1 of 2", 10000))
        return false;
    tarv.WaitQuiet(100, 3000);
    ScreenLook looks[2];
    // Captures area 1, moves on, captures area 2, and moves on again. That leaves area 1 showing,
    // which the timed loop relies on.
    for (int area = 0; area < 2; ++area) {
        tarv.WaitForMoment(0.1, 0.75);
        looks[area] = Capture(screen);
        screen.Send("+");
        if (!screen.WaitForText(7, area == 0 ? "Record No. 2 of 2" : "Record No. 1 of 2", 5000))
            return false;
        // The record number can appear before the rest of the screen, so the next capture waits
        // until output has stopped.
        tarv.WaitQuiet(50, 3000);
    }
    for (int k = 0; k < options.KeySamples; ++k) {
        // Key 0 leaves area 1 and expects looks[1], key 1 expects looks[0], and so on. The turn
        // follows the keys sent, so a sample that is not clean does not upset it.
        int next = (k + 1) % 2;
        KeySample sample;
        if (!TimeKey(
                tarv, "+", [&](const ScreenLook&) { return looks[next]; }, sample))
            return false;
        samples.push_back(sample);
    }
    return true;
}

// Opens the description field; false when it did not come.
bool OpenDescriptionField(TarvSession& tarv) {
    tarv_e2e::Session& screen = tarv.Screen();
    screen.Send("F");
    // The cursor is checked as well as the text, because typing is measured from the cursor's
    // position.
    bool open = screen.WaitFor(
        [&] {
            return screen.CursorVisible() && screen.CursorPos().Row == PromptRow &&
                   screen.RowText(PromptRow).find("Description?") != std::string::npos;
        },
        5000);
    tarv.WaitQuiet(50, 3000);
    return open;
}

// Characters typed into the description field, a new field every thirty.
bool MeasureTyping(const BenchOptions& options, TarvSession& tarv,
                   std::vector<KeySample>& samples) {
    tarv_e2e::Session& screen = tarv.Screen();
    // Runs on across fields, so the letters continue through the alphabet instead of starting at
    // "a" in each field.
    int typed = 0;
    // With 101 samples this opens four fields, taking 30, 30, 30 and 11 keys.
    while (static_cast<int>(samples.size()) < options.KeySamples) {
        if (!OpenDescriptionField(tarv))
            return false;
        tarv_e2e::Position start = screen.CursorPos();
        for (int k = 0; k < TypedPerField && static_cast<int>(samples.size()) < options.KeySamples;
             ++k, ++typed) {
            std::string key(1, static_cast<char>('a' + typed % 26));
            // The screen must stay as it was but for one glyph and the cursor, so a stray change
            // elsewhere beside the clock keeps the key from counting as shown.
            auto expect = [&](const ScreenLook& before) {
                ScreenLook after = before;
                // Turns a position counted from 1 into an index from 0: on 80 columns, row 16,
                // start column 20 and k = 2 give 15 * 80 + 20 + 2 - 1 = 1221.
                size_t at =
                    static_cast<size_t>((start.Row - 1) * before.Columns + start.Column + k - 1);
                after.Cells[at].Glyph = key;
                // On the field's last cell the cursor is expected to stay where it is.
                if (k + 1 < DescriptionWidth)
                    after.Cursor.Column = start.Column + k + 1;
                return after;
            };
            KeySample sample;
            if (!TimeKey(tarv, key, expect, sample))
                return false;
            samples.push_back(sample);
        }
        screen.Send("\x1b");
        // The cursor is hidden again once the field has closed; the next "F" must not go out
        // before that, or it could land in the field as text.
        if (!screen.WaitFor([&] { return !screen.CursorVisible(); }, 5000))
            return false;
        tarv.WaitQuiet(50, 3000);
    }
    return true;
}

}  // namespace

// Runs both measurements in one session, ends it, and only then reports.
void MeasureKeystrokes(const BenchOptions& options) {
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(2));
    TarvSession tarv;
    std::vector<KeySample> next, typing;
    bool started = tarv.Start({options.Tarv}, dir.Path());
    // Each step runs only if the one before it succeeded. After an odd number of "+" keys area 2
    // is showing, which suits the typing as well, since its expected screens are built from what
    // is on screen.
    bool nextDone = started && MeasureNextArea(options, tarv, next);
    bool typingDone = nextDone && MeasureTyping(options, tarv, typing);
    tarv.Screen().Send("q");
    tarv.Screen().WaitExit(5000);

    const char* plus = "\"+\" to the next area";
    const char* typed = "a character typed into a field";
    Section("3. Keystroke to screen (pseudo-terminal, no retry or timed wait)");
    Note("measured", "from writing the key to the read that completes its screen");
    // The samples taken before a break are still reported below, so this note tells the reader
    // that they are incomplete.
    if (!nextDone || !typingDone)
        Note("measurement broken off", nextDone ? "while typing" : "at \"+\"");
    ReportLatency(plus, next);
    ReportLatency(typed, typing);
}

}  // namespace tarv_bench
