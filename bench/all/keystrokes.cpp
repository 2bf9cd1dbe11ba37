// Sections 2 and 3: what one keystroke costs on the terminal line and how
// long its effect takes to show, for "+" on the browse screen and for a
// character typed into a field.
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

constexpr double MinimalRatioTarget = 1.25;
constexpr double RepaintShareTarget = 1.0 / 3;
constexpr double LatencyTargetUs = 1000;
constexpr int DescriptionWidth = 40;
constexpr int TypedPerField = 30;
constexpr int PromptRow = 16;

struct KeySample {
    double Micros = 0;   // key written until the read that completed its effect
    size_t Bytes = 0;    // everything the key brought
    size_t Minimal = 0;  // what a minimal rendering of the change needs
    size_t Repaint = 0;  // a full repaint of the screen that results
    int Reads = 0;       // reads it took until then
    bool Clean = false;  // the clock did not tick meanwhile
};

// Sends key at a moment the clock will not tick in, and waits until the
// screen looks as expect(before) says; then takes whatever else the same
// flush sent.
bool TimeKey(TarvSession& tarv, const std::string& key,
             const std::function<ScreenLook(const ScreenLook&)>& expect, KeySample& sample) {
    tarv_e2e::Session& screen = tarv.Screen();
    tarv.WaitForMoment(0.1, 0.75);
    ScreenLook before = Capture(screen);
    ScreenLook expected = expect(before);
    tarv.Mark();
    double wallStart = WallSeconds();
    auto sent = SteadyClock::now();
    screen.Send(key);
    bool done = tarv.WaitUntil([&] { return ShowsBesideClock(screen, expected); }, 3000);
    auto shown = tarv.LastReadAt();
    sample.Reads = tarv.PiecesSinceMark();
    tarv.WaitQuiet(30, 1000);
    sample.Micros = Micros(sent, shown);
    sample.Bytes = tarv.BytesSinceMark();
    sample.Minimal = MinimalBytes(before, Capture(screen));
    sample.Clean = done && std::floor(wallStart) == std::floor(WallSeconds());
    return done;
}

// The bytes of a full repaint of the screen as it stands: what a size
// change makes the program send.
size_t RepaintBytes(TarvSession& tarv) {
    tarv.WaitForMoment(0.1, 0.75);
    tarv.Mark();
    tarv.Screen().Kill(SIGWINCH);
    tarv.WaitQuiet(50, 2000);
    return tarv.BytesSinceMark();
}

std::vector<double> Pick(const std::vector<KeySample>& samples,
                         const std::function<double(const KeySample&)> value) {
    std::vector<double> out;
    for (const KeySample& s : samples) {
        if (s.Clean)
            out.push_back(value(s));
    }
    return out;
}

void ReportBytes(const char* what, const std::vector<KeySample>& samples) {
    auto bytes = Pick(samples, [](const KeySample& s) { return static_cast<double>(s.Bytes); });
    auto minimal = Pick(samples, [](const KeySample& s) { return static_cast<double>(s.Minimal); });
    auto repaint = Pick(samples, [](const KeySample& s) { return static_cast<double>(s.Repaint); });
    auto ratio = Pick(samples, [](const KeySample& s) {
        return s.Minimal > 0 ? static_cast<double>(s.Bytes) / static_cast<double>(s.Minimal) : 0;
    });
    auto share = Pick(samples, [](const KeySample& s) {
        return s.Repaint > 0 ? static_cast<double>(s.Bytes) / static_cast<double>(s.Repaint) : 1;
    });
    Subsection(what);
    if (bytes.empty()) {
        Skipped("bytes", "no keystroke could be measured");
        return;
    }
    Note("bytes sent / minimal / full repaint",
         Format("%.0f / %.0f / %.0f (medians of %zu keys)", Median(bytes), Median(minimal),
                Median(repaint), bytes.size()));
    Figure("sent against the minimal", Format("%.3f", Median(ratio)),
           Format("<= %.2f", MinimalRatioTarget), Median(ratio) <= MinimalRatioTarget);
    Figure("sent against a full repaint", Format("%.4f", Median(share)),
           Format("<= %.3f", RepaintShareTarget), Median(share) <= RepaintShareTarget);
}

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
    size_t repaints[2];
    for (int area = 0; area < 2; ++area) {
        tarv.WaitForMoment(0.1, 0.75);
        looks[area] = Capture(screen);
        repaints[area] = RepaintBytes(tarv);
        screen.Send("+");
        if (!screen.WaitForText(7, area == 0 ? "Record No. 2 of 2" : "Record No. 1 of 2", 5000))
            return false;
        tarv.WaitQuiet(50, 3000);
    }
    for (int k = 0; k < options.KeySamples; ++k) {
        int next = (k + 1) % 2;
        KeySample sample;
        if (!TimeKey(
                tarv, "+", [&](const ScreenLook&) { return looks[next]; }, sample))
            return false;
        sample.Repaint = repaints[next];
        samples.push_back(sample);
    }
    return true;
}

// Opens the description field; false when it did not come.
bool OpenDescriptionField(TarvSession& tarv) {
    tarv_e2e::Session& screen = tarv.Screen();
    screen.Send("F");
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
    int typed = 0;
    while (static_cast<int>(samples.size()) < options.KeySamples) {
        if (!OpenDescriptionField(tarv))
            return false;
        tarv_e2e::Position start = screen.CursorPos();
        size_t repaint = RepaintBytes(tarv);
        for (int k = 0; k < TypedPerField && static_cast<int>(samples.size()) < options.KeySamples;
             ++k, ++typed) {
            std::string key(1, static_cast<char>('a' + typed % 26));
            auto expect = [&](const ScreenLook& before) {
                ScreenLook after = before;
                size_t at =
                    static_cast<size_t>((start.Row - 1) * before.Columns + start.Column + k - 1);
                after.Cells[at].Glyph = key;
                if (k + 1 < DescriptionWidth)
                    after.Cursor.Column = start.Column + k + 1;
                return after;
            };
            KeySample sample;
            if (!TimeKey(tarv, key, expect, sample))
                return false;
            sample.Repaint = repaint;
            samples.push_back(sample);
        }
        screen.Send("\x1b");
        if (!screen.WaitFor([&] { return !screen.CursorVisible(); }, 5000))
            return false;
        tarv.WaitQuiet(50, 3000);
    }
    return true;
}

}  // namespace

void MeasureKeystrokes(const BenchOptions& options) {
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(2));
    TarvSession tarv;
    std::vector<KeySample> next, typing;
    bool started = tarv.Start({options.Tarv}, dir.Path());
    bool nextDone = started && MeasureNextArea(options, tarv, next);
    bool typingDone = nextDone && MeasureTyping(options, tarv, typing);
    tarv.Screen().Send("q");
    tarv.Screen().WaitExit(5000);

    const char* plus = "\"+\" to the next area";
    const char* typed = "a character typed into a field";
    if (options.Wanted(2)) {
        Section("2. Terminal output per keystroke (a table of 2 areas whose fields all differ)");
        Note("minimal rendering",
             "per run of changed cells a CUP unless the cursor is there (or the unchanged");
        Note("", "cells between when shorter), a self-contained SGR where the attribute");
        Note("", "changes, the UTF-8 glyphs; then the cursor's place, visibility, shape");
        Note("full repaint", "what a size change (SIGWINCH) makes the program send");
        if (!nextDone || !typingDone)
            Note("measurement broken off", nextDone ? "while typing" : "at \"+\"");
        ReportBytes(plus, next);
        ReportBytes(typed, typing);
    }
    if (options.Wanted(3)) {
        Section("3. Keystroke to screen (pseudo-terminal, no retry or timed wait)");
        Note("measured", "from writing the key to the read that completes its screen");
        ReportLatency(plus, next);
        ReportLatency(typed, typing);
    }
}

}  // namespace tarv_bench
