// Section 1: the real program waiting for a key at the browse screen.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/report.h"
#include "bench/all/sections.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

// Columns and rows count from 1; the clock is read from here to the right edge of the screen.
constexpr int ClockColumn = 66;
constexpr int ClockRow = 25;
constexpr double CpuTarget = 0.002;
constexpr double LatenessTargetMs = 50;

// The clock's text as the screen shows it.
std::string ClockText(const tarv_e2e::Session& screen) {
    std::string text;
    for (int column = ClockColumn; column <= screen.Columns(); ++column)
        text += screen.CellGlyph(column, ClockRow);
    return text;
}

// The seconds the clock text shows ("h:mm:ss a.m."), -1 when it shows none.
int ShownSeconds(const std::string& text) {
    // Takes the two characters after the second colon, so "1:05:42 p.m." gives 42. A missing first
    // colon is passed on as npos, so the one test below covers both colons and a text too short
    // for two digits.
    size_t first = text.find(':');
    size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || second + 2 >= text.size())
        return -1;
    return std::atoi(text.substr(second + 1, 2).c_str());
}

}  // namespace

// Lets the program sit at the browse screen, notes how late each clock change arrives, and takes
// CPU, wake-ups and output as differences over the same stretch.
void MeasureIdleWait(const BenchOptions& options) {
    Section(Format("1. Waiting for a key at the browse screen, clock running (%d s, 1000 areas)",
                   options.IdleSeconds));
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(1000));
    TarvSession tarv;
    tarv_e2e::Session& screen = tarv.Screen();
    if (!tarv.Start({options.Tarv}, dir.Path()) ||
        !screen.WaitForText(7, "Record No. 1 of 1000", 10000)) {
        Skipped("idle wait", "the browse screen did not appear");
        return;
    }
    // Starting about half a second into a second keeps the first readings away from a clock
    // change.
    tarv.WaitForMoment(0.5, 0.6);

    std::string clock = ClockText(screen);
    std::vector<double> lateMs;
    // The counters are read after the screen is up, so start-up and the first drawing are not
    // charged to the wait.
    double cpuBefore = tarv.CpuSeconds();
    long wakeupsBefore = tarv.Wakeups();
    tarv.Mark();
    auto start = SteadyClock::now();
    auto end = start + std::chrono::seconds(options.IdleSeconds);
    for (auto now = start; now < end; now = SteadyClock::now()) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
        // A negative result ends the wait early; the rates below stay right because they divide by
        // the time really waited.
        if (screen.Pump(left > 0 ? left : 0) < 0)
            break;
        // Read straight after the output came in, so the work of comparing the screen does not
        // count as lateness.
        double wall = WallSeconds();
        std::string shown = ClockText(screen);
        // Output that leaves the clock's text alone is no clock change and gives no sample.
        if (shown == clock)
            continue;
        clock = shown;
        // Late by the time into the second, and by whole seconds when the
        // clock shows an earlier one.
        int wallSecond = static_cast<int>(static_cast<long long>(std::floor(wall)) % 60);
        int seconds = ShownSeconds(shown);
        double late = wall - std::floor(wall);
        // Adding 60 before the remainder handles the turn of the minute: wall second 2 with the
        // clock at 59 gives (2 - 59 + 60) % 60 = 3 whole seconds. A text without readable seconds
        // adds only the fraction.
        if (seconds >= 0)
            late += (wallSecond - seconds + 60) % 60;
        lateMs.push_back(late * 1000);
    }
    // The closing readings come before "q" is sent, so that quitting is not measured.
    double waited = std::chrono::duration<double>(SteadyClock::now() - start).count();
    double cpu = tarv.CpuSeconds() - cpuBefore;
    long wakeups = tarv.Wakeups() - wakeupsBefore;
    size_t bytes = tarv.BytesSinceMark();
    screen.Send("q");
    screen.WaitExit(5000);

    if (cpuBefore < 0) {
        Skipped("CPU per second of waiting", "/proc gives no CPU time");
    } else {
        double perSecond = cpu / waited;
        Figure("CPU per second of waiting",
               Format("%.6f (%.4f %% of a core)", perSecond, 100 * perSecond),
               Format("< %.3f", CpuTarget), perSecond < CpuTarget);
    }
    double worst = Largest(lateMs);
    // A wait of 10 s must show at least 9 changes; one is allowed for, as the window starts and
    // ends inside a second. Without this a clock that stopped after one prompt change would meet
    // the target.
    bool everySecond = static_cast<int>(lateMs.size()) >= options.IdleSeconds - 1;
    Figure("clock change after each new second (worst)",
           Format("%.1f ms (median %.1f ms)", worst, Median(lateMs)),
           Format("< %.0f ms", LatenessTargetMs), everySecond && worst < LatenessTargetMs);
    Note("clock changes seen", Format("%zu in %.1f s", lateMs.size(), waited));
    // A negative first reading means there is no count to subtract from, so the note is left out.
    if (wakeupsBefore >= 0)
        Note("wake-ups per second", Format("%.1f", static_cast<double>(wakeups) / waited));
    Note("output per second", Format("%.1f bytes", static_cast<double>(bytes) / waited));
}

}  // namespace tarv_bench
