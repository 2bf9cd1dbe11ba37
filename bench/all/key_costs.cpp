// Sections 7 and 8: what a key costs tarv beyond what it costs the echo
// program through the same pseudo-terminal driver (time from the key to its
// whole effect, CPU), and the system calls each kind of key makes.
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/report.h"
#include "bench/all/screen_look.h"
#include "bench/all/sections.h"
#include "bench/all/syscall_count.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

constexpr double AddedMedianTargetUs = 60;
constexpr double CpuRatioTarget = 1.3;
constexpr double PlusCallsTarget = 12;
constexpr double TypedCallsTarget = 4;
constexpr double TickCallsTarget = 2;
constexpr int PromptRow = 16;
constexpr int DescriptionWidth = 40;
constexpr int TypedPerField = 25;
constexpr int TracedKeys = 100;
constexpr int Deadline = 10000;

// The p-th percentile (0..100) by the nearest rank; 0 for none.
double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The screens tarv goes through, captured once, and what each key expects.
struct TarvScreens {
    ScreenLook Areas[2];  // area 1 and area 2 shown
    ScreenLook Prompt;    // the description question open over area 1
};

// Waits for a screen to settle after keys that are not timed.
bool Settle(TarvSession& tarv, const std::function<bool()>& done) {
    bool ok = tarv.WaitUntil(done, Deadline);
    tarv.WaitQuiet(30, Deadline);
    return ok;
}

bool PromptOpen(tarv_e2e::Session& screen) {
    return screen.CursorVisible() && screen.CursorPos().Row == PromptRow &&
           screen.RowText(PromptRow).find("Description?") != std::string::npos;
}

bool PromptClosed(tarv_e2e::Session& screen) {
    return !screen.CursorVisible() &&
           screen.RowText(PromptRow).find("Description?") == std::string::npos;
}

// Goes once through the screens the keys lead to and captures them; tarv
// ends on area 1 with no prompt open.
bool CaptureScreens(TarvSession& tarv, TarvScreens& screens) {
    tarv_e2e::Session& screen = tarv.Screen();
    if (!Settle(tarv,
                [&] { return screen.RowText(7).find("Record No. 1 of 2") != std::string::npos; }))
        return false;
    // The question's row keeps the question's colours once it was asked.
    screen.Send("F");
    if (!Settle(tarv, [&] { return PromptOpen(screen); }))
        return false;
    screen.Send("\x1b");
    if (!Settle(tarv, [&] { return PromptClosed(screen); }))
        return false;
    tarv.WaitForMoment(0.1, 0.75);
    screens.Areas[0] = Capture(screen);
    screen.Send("+");
    if (!Settle(tarv,
                [&] { return screen.RowText(7).find("Record No. 2 of 2") != std::string::npos; }))
        return false;
    tarv.WaitForMoment(0.1, 0.75);
    screens.Areas[1] = Capture(screen);
    screen.Send("+");
    if (!Settle(tarv, [&] { return ShowsBesideClock(screen, screens.Areas[0]); }))
        return false;
    screen.Send("F");
    if (!Settle(tarv, [&] { return PromptOpen(screen); }))
        return false;
    tarv.WaitForMoment(0.1, 0.75);
    screens.Prompt = Capture(screen);
    screen.Send("\x1b");
    return Settle(tarv, [&] { return PromptClosed(screen); });
}

// One key to the echo program: until its byte came back.
bool TimeEcho(TarvSession& echo, double& micros) {
    echo.Mark();
    auto sent = SteadyClock::now();
    echo.Screen().Send("x");
    bool back = echo.WaitUntil([&] { return echo.BytesSinceMark() >= 1; }, Deadline);
    micros = Micros(sent, echo.LastReadAt());
    return back;
}

// One key to tarv: until the screen shows expected, cursor included, with
// no clock tick meanwhile (clean false otherwise).
bool TimeTarv(TarvSession& tarv, const std::string& key, const ScreenLook& expected, double& micros,
              bool& clean) {
    tarv.WaitForMoment(0.1, 0.75);
    double wallStart = WallSeconds();
    tarv.Mark();
    auto sent = SteadyClock::now();
    tarv.Screen().Send(key);
    bool done = tarv.WaitUntil([&] { return ShowsBesideClock(tarv.Screen(), expected); }, Deadline);
    micros = Micros(sent, tarv.LastReadAt());
    tarv.WaitQuiet(20, Deadline);
    clean = done && std::floor(wallStart) == std::floor(WallSeconds());
    return done;
}

// The times of one kind of key, tarv's and the echo program's taken by
// turns, and the CPU both used over them.
struct KeyTimes {
    std::vector<double> Tarv, Echo;
    double TarvCpu = 0, EchoCpu = 0;  // seconds over the keys, idle left out
    int TarvKeys = 0, EchoKeys = 0;
};

// CPU of a process over a stretch, less what it uses idle at idleRate
// (seconds per second) over the same time.
struct CpuWindow {
    const TarvSession& Session;
    double IdleRate;
    double CpuStart = Session.CpuSeconds();
    SteadyClock::time_point Start = SteadyClock::now();
    double Used() const {
        double seconds = Micros(Start, SteadyClock::now()) / 1e6;
        return Session.CpuSeconds() - CpuStart - IdleRate * seconds;
    }
};

// CPU seconds per second of a process left waiting for seconds.
double IdleRate(TarvSession& session, double seconds) {
    double cpu = session.CpuSeconds();
    auto start = SteadyClock::now();
    session.WaitQuiet(static_cast<int>(seconds * 1000), static_cast<int>(seconds * 1000));
    double elapsed = Micros(start, SteadyClock::now()) / 1e6;
    return (session.CpuSeconds() - cpu) / elapsed;
}

// One key to the echo program, its time and CPU added to times.
bool TimeEchoKey(TarvSession& echo, double idleRate, KeyTimes& times) {
    CpuWindow window{echo, idleRate};
    double micros = 0;
    if (!TimeEcho(echo, micros))
        return false;
    echo.WaitQuiet(5, Deadline);
    times.EchoCpu += window.Used();
    times.Echo.push_back(micros);
    ++times.EchoKeys;
    return true;
}

// One key to tarv, its time and CPU added to times where the clock did not
// tick meanwhile.
bool TimeTarvKey(TarvSession& tarv, double idleRate, const std::string& key,
                 const ScreenLook& expected, KeyTimes& times) {
    tarv.WaitForMoment(0.1, 0.75);
    CpuWindow window{tarv, idleRate};
    double micros = 0;
    bool clean = false;
    if (!TimeTarv(tarv, key, expected, micros, clean))
        return false;
    if (clean) {
        times.TarvCpu += window.Used();
        times.Tarv.push_back(micros);
        ++times.TarvKeys;
    }
    return true;
}

// Runs count keys of one kind: before(k) readies tarv and gives the key
// and the screen it leads to; after(k) puts tarv back where the next needs.
bool TimeKind(TarvSession& tarv, TarvSession& echo, int count, double tarvIdle, double echoIdle,
              const std::function<bool(int, std::string&, ScreenLook&)>& before,
              const std::function<bool(int)>& after, KeyTimes& times) {
    for (int k = 0; k < count; ++k) {
        std::string key;
        ScreenLook expected;
        if (!before(k, key, expected))
            return false;
        // By turns which goes first, so that neither always meets a machine
        // the other just woke.
        bool echoFirst = k % 2 == 0;
        if (echoFirst && !TimeEchoKey(echo, echoIdle, times))
            return false;
        if (!TimeTarvKey(tarv, tarvIdle, key, expected, times))
            return false;
        if (!echoFirst && !TimeEchoKey(echo, echoIdle, times))
            return false;
        if (!after(k))
            return false;
    }
    return true;
}

void ReportAdded(const char* what, const KeyTimes& times, bool withTarget) {
    Subsection(what);
    if (times.Tarv.empty() || times.Echo.empty()) {
        Skipped("added time", "no key could be measured");
        return;
    }
    double median = Median(times.Tarv) - Median(times.Echo);
    double p99 = Percentile(times.Tarv, 99) - Percentile(times.Echo, 99);
    Note("key to its whole effect: tarv / echo",
         Format("median %.0f / %.0f us, p99 %.0f / %.0f us (n %zu / %zu)", Median(times.Tarv),
                Median(times.Echo), Percentile(times.Tarv, 99), Percentile(times.Echo, 99),
                times.Tarv.size(), times.Echo.size()));
    std::string value = Format("median %.0f us, p99 %.0f us", median, p99);
    if (withTarget)
        Figure("tarv's added time over the echo", value, Format("<= %.0f us", AddedMedianTargetUs),
               median <= AddedMedianTargetUs);
    else
        Note("tarv's added time over the echo", value);
}

void ReportCpu(const KeyTimes& times, bool withTarget) {
    if (times.TarvKeys == 0 || times.EchoKeys == 0 || times.EchoCpu <= 0) {
        Skipped("CPU per key against the echo", "no CPU could be measured");
        return;
    }
    double tarv = times.TarvCpu / times.TarvKeys * 1e6;
    double echo = times.EchoCpu / times.EchoKeys * 1e6;
    std::string value = Format("%.2f x (%.1f us against %.1f us)", tarv / echo, tarv, echo);
    if (withTarget)
        Figure("CPU per key (schedstat, idle left out)", value, Format("<= %.1f x", CpuRatioTarget),
               tarv / echo <= CpuRatioTarget);
    else
        Note("CPU per key (schedstat, idle left out)", value);
}

// Types into the description field, a new field every TypedPerField keys:
// the key and what it shows, from what the screen shows now.
bool NextTyped(TarvSession& tarv, const TarvScreens& screens, int k, std::string& key,
               ScreenLook& expected) {
    tarv_e2e::Session& screen = tarv.Screen();
    int inField = k % TypedPerField;
    if (inField == 0) {
        screen.Send("F");
        if (!Settle(tarv, [&] { return ShowsBesideClock(screen, screens.Prompt); }))
            return false;
    }
    key = std::string(1, static_cast<char>('a' + k % 26));
    expected = Capture(screen);
    tarv_e2e::Position at = expected.Cursor;
    expected.Cells[static_cast<size_t>((at.Row - 1) * expected.Columns + at.Column - 1)].Glyph =
        key;
    if (inField + 1 < DescriptionWidth)
        expected.Cursor.Column = at.Column + 1;
    return true;
}

// Closes the field once it had its keys.
bool CloseFieldAfter(TarvSession& tarv, int k) {
    if (k % TypedPerField != TypedPerField - 1)
        return true;
    tarv.Screen().Send("\x1b");
    return Settle(tarv, [&] { return PromptClosed(tarv.Screen()); });
}

void MeasureAgainstEcho(const BenchOptions& options) {
    Section("7. A key against the echo program (raw mode, same pseudo-terminal driver)");
    Note("measured", "tarv and the echo program by turns, each key until its whole effect");
    Note("", "was read; CPU from schedstat over the keys less the idle rate of each");
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(2));
    TarvSession tarv, echo;
    TarvScreens screens;
    if (!tarv.Start({options.Tarv}, dir.Path()) || !echo.Start({options.Echo}, dir.Path())) {
        Skipped("against the echo program", "the sessions did not start");
        return;
    }
    if (!CaptureScreens(tarv, screens)) {
        Skipped("against the echo program", "tarv's screens did not come");
        return;
    }
    echo.WaitQuiet(100, Deadline);
    double tarvIdle = IdleRate(tarv, 3);
    double echoIdle = IdleRate(echo, 1);
    int count = options.KeySamples;
    KeyTimes plus, typed, prompt;
    bool ok = TimeKind(
        tarv, echo, count, tarvIdle, echoIdle,
        [&](int k, std::string& key, ScreenLook& expected) {
            key = "+";
            expected = screens.Areas[(k + 1) % 2];
            return true;
        },
        [](int) { return true; }, plus);
    // Back on area 1 for the prompt.
    if (ok && count % 2 == 1) {
        tarv.Screen().Send("+");
        ok = Settle(tarv, [&] { return ShowsBesideClock(tarv.Screen(), screens.Areas[0]); });
    }
    ok = ok && TimeKind(
                   tarv, echo, count, tarvIdle, echoIdle,
                   [&](int, std::string& key, ScreenLook& expected) {
                       key = "F";
                       expected = screens.Prompt;
                       return true;
                   },
                   [&](int) {
                       tarv.Screen().Send("\x1b");
                       return Settle(tarv, [&] { return PromptClosed(tarv.Screen()); });
                   },
                   prompt);
    ok = ok && TimeKind(
                   tarv, echo, count, tarvIdle, echoIdle,
                   [&](int k, std::string& key, ScreenLook& expected) {
                       return NextTyped(tarv, screens, k, key, expected);
                   },
                   [&](int k) { return CloseFieldAfter(tarv, k); }, typed);
    if (!ok)
        Note("measurement broken off", "a screen did not come");
    tarv.Screen().Send("\x1b");
    tarv.Screen().Send("q");
    tarv.Screen().WaitExit(Deadline);
    echo.Screen().Kill(SIGHUP);
    echo.Screen().WaitExit(Deadline);

    ReportAdded("\"+\" to the next area", plus, true);
    ReportCpu(plus, true);
    ReportAdded("\"F\" opening the description question", prompt, false);
    ReportCpu(prompt, false);
    ReportAdded("a character typed into a field", typed, false);
    ReportCpu(typed, false);
}

// One traced session: what keys(tarv) does, between the browse screen and
// the quit, counted by strace -c -f; empty when it did not run through.
std::map<std::string, long> TracedRun(const BenchOptions& options, const std::string& file,
                                      const std::function<bool(TarvSession&)>& keys) {
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(2));
    TarvSession tarv;
    if (!tarv.Start({"strace", "-f", "-c", "-o", file, options.Tarv}, dir.Path()))
        return {};
    tarv_e2e::Session& screen = tarv.Screen();
    bool ok = Settle(
        tarv, [&] { return screen.RowText(7).find("Record No. 1 of 2") != std::string::npos; });
    ok = ok && keys(tarv);
    screen.Send("q");
    tarv_e2e::ExitStatus end = screen.WaitExit(Deadline * 3);
    if (!ok || !end.Exited || end.Code != 0)
        return {};
    return ReadStraceSummary(file);
}

long Total(const std::map<std::string, long>& calls) {
    long total = 0;
    for (const auto& [name, count] : calls)
        total += count;
    return total;
}

// The names whose counts differ by a tenth of a call per key or more.
std::string PerName(const std::map<std::string, long>& with,
                    const std::map<std::string, long>& without, int keys) {
    std::string line;
    for (const auto& [name, count] : with) {
        auto base = without.find(name);
        double per = static_cast<double>(count - (base == without.end() ? 0 : base->second)) / keys;
        if (per >= 0.1)
            line += Format("%s%s %.1f", line.empty() ? "" : ", ", name.c_str(), per);
    }
    return line;
}

// Waits on the browse screen until the clock ticked ticks times.
bool WaitTicks(TarvSession& tarv, int ticks) {
    for (int t = 0; t < ticks; ++t) {
        tarv.Mark();
        if (!tarv.WaitUntil([&] { return tarv.BytesSinceMark() > 0; }, 3000))
            return false;
    }
    return true;
}

// Lets tarv go back to sleep after a key's screen came, so that the next
// key wakes it as a person's key does rather than finding it still awake.
bool Asleep(TarvSession& tarv) {
    tarv.WaitQuiet(20, Deadline);
    return true;
}

// "+" pressed count times, each once the last one's screen is complete.
bool PressPlus(TarvSession& tarv, int count) {
    for (int k = 0; k < count; ++k) {
        std::string want = k % 2 == 0 ? "Record No. 2 of 2" : "Record No. 1 of 2";
        tarv.Screen().Send("+");
        if (!tarv.WaitUntil(
                [&] { return tarv.Screen().RowText(7).find(want) != std::string::npos; }, Deadline))
            return false;
        Asleep(tarv);
    }
    return true;
}

// The description field opened and closed fields times, with typed
// characters typed in each (none for the baseline).
bool TypeInFields(TarvSession& tarv, int fields, int typed) {
    tarv_e2e::Session& screen = tarv.Screen();
    for (int f = 0; f < fields; ++f) {
        screen.Send("F");
        if (!tarv.WaitUntil([&] { return PromptOpen(screen); }, Deadline) || !Asleep(tarv))
            return false;
        tarv_e2e::Position start = screen.CursorPos();
        for (int k = 0; k < typed; ++k) {
            screen.Send(std::string(1, static_cast<char>('a' + k % 26)));
            if (!tarv.WaitUntil(
                    [&] {
                        return screen.CursorPos().Column == start.Column + k + 1 ||
                               k + 1 == DescriptionWidth;
                    },
                    Deadline) ||
                !Asleep(tarv))
                return false;
        }
        screen.Send("\x1b");
        if (!tarv.WaitUntil([&] { return PromptClosed(screen); }, Deadline) || !Asleep(tarv))
            return false;
    }
    return true;
}

// Calls per key: a session with the keys less one that waits as long on the
// same screens without them, so that the clock's ticks cancel out.
void ReportKeyCalls(const BenchOptions& options, const tarv_e2e::TempDir& traces, const char* what,
                    const std::string& file, double target,
                    const std::function<bool(TarvSession&)>& withKeys,
                    const std::function<bool(TarvSession&)>& withoutKeys) {
    double seconds = 0;
    auto with = TracedRun(options, traces.File(file + ".strace"), [&](TarvSession& t) {
        auto start = SteadyClock::now();
        bool ok = withKeys(t);
        seconds = Micros(start, SteadyClock::now()) / 1e6;
        return ok;
    });
    auto without = TracedRun(options, traces.File(file + "-base.strace"), [&](TarvSession& t) {
        auto start = SteadyClock::now();
        bool ok = withoutKeys(t);
        double left = seconds - Micros(start, SteadyClock::now()) / 1e6;
        if (left > 0)
            t.WaitQuiet(static_cast<int>(left * 1000), static_cast<int>(left * 1000));
        return ok;
    });
    if (with.empty() || without.empty()) {
        Skipped(Format("%s: system calls per key", what), "a traced run did not finish");
        return;
    }
    double per = static_cast<double>(Total(with) - Total(without)) / TracedKeys;
    Figure(Format("%s: system calls per key", what),
           Format("%.2f (over %d keys, %.1f s each run)", per, TracedKeys, seconds),
           Format("<= %.0f", target), per <= target);
    Note("  by name", PerName(with, without, TracedKeys));
}

void MeasureKeyCalls(const BenchOptions& options) {
    Section("8. System calls per key (strace -c -f, less a run as long without the keys)");
    if (!HaveStrace()) {
        Skipped("system calls per key", "strace is not installed");
        return;
    }
    tarv_e2e::TempDir traces;
    constexpr int IdleTicks = 8;
    auto ticks = TracedRun(options, traces.File("ticks.strace"),
                           [&](TarvSession& t) { return WaitTicks(t, IdleTicks); });
    auto none = TracedRun(options, traces.File("none.strace"), [](TarvSession&) { return true; });
    if (ticks.empty() || none.empty()) {
        Skipped("clock tick: system calls", "a traced run did not finish");
    } else {
        double per = static_cast<double>(Total(ticks) - Total(none)) / IdleTicks;
        Figure("clock tick: system calls per tick", Format("%.2f (over %d ticks)", per, IdleTicks),
               Format("<= %.0f", TickCallsTarget), per <= TickCallsTarget);
        Note("  by name", PerName(ticks, none, IdleTicks));
    }
    ReportKeyCalls(
        options, traces, "\"+\"", "plus", PlusCallsTarget,
        [](TarvSession& t) { return PressPlus(t, TracedKeys); }, [](TarvSession&) { return true; });
    constexpr int Fields = TracedKeys / TypedPerField;
    ReportKeyCalls(
        options, traces, "typed character", "typed", TypedCallsTarget,
        [](TarvSession& t) { return TypeInFields(t, Fields, TypedPerField); },
        [](TarvSession& t) { return TypeInFields(t, Fields, 0); });
}

}  // namespace

void MeasureKeyCosts(const BenchOptions& options) {
    if (options.Wanted(7))
        MeasureAgainstEcho(options);
    if (options.Wanted(8))
        MeasureKeyCalls(options);
}

}  // namespace tarv_bench
