// Section 9: tarv on a simulated slow share (every call on the table's
// folder delayed, tests/tools/slow_share.h) against a reference program
// that does the same actions under the same sharing rules in one open; then
// many writers at once on the share and on the local disk.
#include <map>
#include <vector>

#include "bench/all/report.h"
#include "bench/all/sections.h"
#include "bench/all/share_actions.h"
#include "bench/all/share_load.h"

namespace tarv_bench {

namespace {

constexpr int Slow = 1000;  // the share's delay per call, in microseconds
// 32 writers with 100 updates each ask for 3200 updates on the share; 8 with 100 each ask for 800
// on the local disk.
constexpr int LoadWriters = 32;
constexpr int LoadUpdates = 100;
constexpr int LocalWriters = 8;

const ShareAction Actions[] = {
    ShareAction::StartUp,    ShareAction::NextArea, ShareAction::SaveField,
    ShareAction::Insert,     ShareAction::Purge,    ShareAction::Update,
    ShareAction::BulkUpdate, ShareAction::List,     ShareAction::Check};

// The actions that Runs repeats less often, 3 times or once instead of 11 or 5.
bool Heavy(ShareAction action) {
    return action == ShareAction::Insert || action == ShareAction::Purge ||
           action == ShareAction::BulkUpdate || action == ShareAction::List ||
           action == ShareAction::Check;
}

// Runs of each action: fewer where one run on the share takes seconds (as
// its calls at no delay tell).
int Runs(ShareAction action, int delay, double calls) {
    if (!Heavy(action))
        return delay == 0 ? 11 : 5;
    // calls * delay is the delay in microseconds that one run gathers: 1200 calls at 1000 make 1.2
    // s and give a single run, 60 calls make 0.06 s and give three. At no delay the calls do not
    // matter, so they need not be known yet.
    return delay == 0 || calls * delay < 1e6 ? 3 : 1;
}

// Takes microseconds and changes unit at 100 ms: 15000 gives "15.0 ms", 300000 gives "0.30 s".
std::string Milliseconds(double micros) {
    return micros >= 100000 ? Format("%.2f s", micros / 1e6) : Format("%.1f ms", micros / 1000);
}

// A zero b, as from a figure that holds no measurement, gives "-" instead of a division by zero.
std::string Ratio(double a, double b) {
    return b > 0 ? Format("%.1f x", a / b) : std::string("-");
}

struct Measured {
    ActionFigure Tarv[2], Floor[2];  // at 0 ms and at the slow share's delay
};

// A calls target: the figure with what it is set against.
void CallsFigure(const std::string& what, const Measured& m, double target) {
    // Calls are judged on the runs without delay, index 0. Only tarv's figure decides the outcome;
    // the reference's is printed for comparison.
    const ActionFigure& t = m.Tarv[0];
    if (!t.Done) {
        Skipped(what, "the runs did not finish as they should");
        return;
    }
    Figure(what, Format("%.0f (one-open reference %.0f)", t.Calls, m.Floor[0].Calls),
           Format("<= %.0f", target), t.Calls <= target);
}

// A target on TARVREA.DAT itself: its calls, or its opens.
void FileFigure(const std::string& what, const Measured& m, bool opens, double target) {
    const ActionFigure& t = m.Tarv[0];
    if (!t.Done) {
        Skipped(what, "the runs did not finish as they should");
        return;
    }
    // The same choice by opens is made again for the reference below, so that both numbers count
    // the same thing.
    double value = opens ? t.FileOpens : t.FileCalls;
    Figure(what,
           Format("%.0f (one-open reference %.0f)", value,
                  opens ? m.Floor[0].FileOpens : m.Floor[0].FileCalls),
           Format("<= %.0f", target), value <= target);
}

void TimeFigure(const std::string& what, const Measured& m, double targetMicros) {
    // Times are judged on the delayed runs, index 1, and the limit itself does not pass: 15000
    // against a target of 15000 is a miss.
    const ActionFigure& t = m.Tarv[1];
    if (!t.Done) {
        Skipped(what, "the runs did not finish as they should");
        return;
    }
    Figure(
        what,
        Format("%s (reference %s, %s)", Milliseconds(t.Micros).c_str(),
               Milliseconds(m.Floor[1].Micros).c_str(), Ratio(t.Micros, m.Floor[1].Micros).c_str()),
        "< " + Milliseconds(targetMicros), t.Micros < targetMicros);
}

void Describe(ShareAction action, const Measured& m) {
    Subsection(ActionName(action));
    const ActionFigure& t0 = m.Tarv[0];
    const ActionFigure& f0 = m.Floor[0];
    // One unfinished set of runs out of the four is enough for this note. The figures are still
    // printed after it, so they have to be read together with it.
    if (!t0.Done || !f0.Done || !m.Tarv[1].Done || !m.Floor[1].Done) {
        Note("", Format("NOT AS EXPECTED: runs done tarv %s/%s, reference %s/%s",
                        t0.Done ? "yes" : "no", m.Tarv[1].Done ? "yes" : "no",
                        f0.Done ? "yes" : "no", m.Floor[1].Done ? "yes" : "no"));
    }
    Note("calls on the table: tarv / reference",
         Format("%.0f / %.0f = %s (opens %.0f / %.0f)", t0.Calls, f0.Calls,
                Ratio(t0.Calls, f0.Calls).c_str(), t0.Opens, f0.Opens));
    Note("of them on TARVREA.DAT itself", Format("%.0f / %.0f (opens %.0f / %.0f)", t0.FileCalls,
                                                 f0.FileCalls, t0.FileOpens, f0.FileOpens));
    for (int d = 0; d < 2; ++d) {
        Note(Format("wall time at %s: tarv / reference", d == 0 ? "0 ms" : "1 ms"),
             Format("%s / %s = %s (medians of %d and %d runs)",
                    Milliseconds(m.Tarv[d].Micros).c_str(), Milliseconds(m.Floor[d].Micros).c_str(),
                    Ratio(m.Tarv[d].Micros, m.Floor[d].Micros).c_str(), m.Tarv[d].Runs,
                    m.Floor[d].Runs));
    }
}

void ReportLoad(const LoadFigures& f) {
    if (!f.Ran) {
        Skipped("32 writers on the share", "the run could not be set up");
        return;
    }
    Note("updates started / planned",
         Format("%d / %d in %.1f s%s", f.Started, f.Planned, f.Seconds,
                f.Started < f.Planned ? " (the rest cut off by --share-load-seconds)" : ""));
    // Collects the other exit codes as text: 3 runs ending with 1 and 2 with 5 give " (3 with 1, 2
    // with 5". The closing bracket is added only when the text is not empty, so no codes leave no
    // brackets.
    std::string others;
    for (const auto& [code, count] : f.OtherCodes)
        others += Format("%s%d with %d", others.empty() ? " (" : ", ", count, code);
    Note("ended 0 / 103 / other", Format("%d / %d / %d%s", f.Succeeded, f.Ended103, f.OtherFailures,
                                         others.empty() ? "" : (others + ")").c_str()));
    Figure("updates that ended with 103", Format("%d of %d", f.Ended103, f.Started), "0",
           f.Ended103 == 0);
    Figure(Format("interactive tarv pressing + (%d answered)", f.Presses),
           f.InteractiveEnded ? "ENDED: " + f.InteractiveEnd : "still running at the end",
           "never ends", !f.InteractiveEnded);
    // Two different errors have to be absent here: an area that does not hold a last successful
    // write, and an area that holds the level of an update reported as failed.
    Figure("updates lost (areas not at a last write)",
           Format("%d (and %d at a failed update's level)", f.Lost, f.FailedButWritten), "0",
           f.Lost == 0 && f.FailedButWritten == 0);
    // At the required rate of 40 per second, 3200 successful updates take 80 s.
    Figure("successful updates per second", Format("%.1f", f.UpdatesPerSecond), ">= 40",
           f.UpdatesPerSecond >= 40);
}

}  // namespace

void MeasureSlowShare(const BenchOptions& options) {
    Section(
        "9. On a simulated slow share (1 ms added to every call on the table's folder), "
        "1000 areas, against a one-open reference");
    // Every action looked up in the targets below is also in Actions, so m[...] finds a measured
    // entry there. An action taken out of Actions would get an empty entry instead.
    std::map<ShareAction, Measured> m;
    for (ShareAction action : Actions) {
        Measured& measured = m[action];
        // The pass without delay has to come first, because its calls decide how many runs the
        // delayed pass gets. In the first pass Calls is not measured yet, but Runs does not use it
        // at delay 0.
        for (int d = 0; d < 2; ++d) {
            int delay = d == 0 ? 0 : Slow;
            measured.Tarv[d] = MeasureAction(options, action, Doer::Tarv, delay,
                                             Runs(action, delay, measured.Tarv[0].Calls));
            measured.Floor[d] = MeasureAction(options, action, Doer::Floor, delay,
                                              Runs(action, delay, measured.Floor[0].Calls));
        }
        Describe(action, measured);
        // dd is measured for the one-area update alone, with 11 runs at either delay. Its ratio
        // sets tarv's delayed time against dd's delayed time.
        if (action == ShareAction::Update) {
            ActionFigure dd[2];
            for (int d = 0; d < 2; ++d)
                dd[d] = MeasureAction(options, action, Doer::Dd, d == 0 ? 0 : Slow, 11);
            Note("dd writing the same two bytes",
                 Format("%.0f calls; %s at 0 ms, %s at 1 ms (tarv %s of it at 1 ms)%s", dd[0].Calls,
                        Milliseconds(dd[0].Micros).c_str(), Milliseconds(dd[1].Micros).c_str(),
                        Ratio(measured.Tarv[1].Micros, dd[1].Micros).c_str(),
                        dd[0].Done && dd[1].Done ? "" : " NOT AS EXPECTED"));
        }
    }

    Subsection("targets: calls on the table's folder (counted at 0 ms)");
    CallsFigure("one-area update (/a:500 /s:N)", m[ShareAction::Update], 14);
    CallsFigure("save one field", m[ShareAction::SaveField], 14);
    CallsFigure("/list of 1000", m[ShareAction::List], 20);
    CallsFigure("/check of 1000", m[ShareAction::Check], 20);
    CallsFigure("purge of 1 of 1000", m[ShareAction::Purge], 60);
    CallsFigure("insert into 999", m[ShareAction::Insert], 60);
    CallsFigure("bulk update of 100 areas", m[ShareAction::BulkUpdate], 120);
    // The flag picks what is counted on TARVREA.DAT: false takes the calls, true the opens.
    FileFigure("purge: calls naming TARVREA.DAT", m[ShareAction::Purge], false, 200);
    FileFigure("purge: opens of TARVREA.DAT", m[ShareAction::Purge], true, 12);

    Subsection("targets: wall time at 1 ms per call");
    TimeFigure("/list of 1000", m[ShareAction::List], 50000);
    // Purge and the one-area update are each held to two limits, reported as separate figures. A
    // purge of 0.4 s misses the 0.3 s limit and meets the 0.5 s one.
    TimeFigure("purge of 1 of 1000", m[ShareAction::Purge], 300000);
    TimeFigure("purge of 1 of 1000", m[ShareAction::Purge], 500000);
    TimeFigure("one-area update", m[ShareAction::Update], 20000);
    TimeFigure("one-area update", m[ShareAction::Update], 15000);
    TimeFigure("+", m[ShareAction::NextArea], 15000);

    Subsection(
        Format("%d command-line writers x %d updates of random areas on the 1 ms share, "
               "an interactive tarv pressing + beside them",
               LoadWriters, LoadUpdates));
    LoadPlan load;
    load.Writers = LoadWriters;
    load.UpdatesEach = LoadUpdates;
    load.DelayMicros = Slow;
    load.Interactive = true;
    load.BudgetSeconds = options.ShareLoadSeconds;
    ReportLoad(RunLoad(options, load));

    Subsection(
        Format("%d writers x %d updates on the local disk against the reference writer "
               "(open, record lock, read, compare, write, close)",
               LocalWriters, LoadUpdates));
    // DelayMicros stays at -1 and Interactive at false, which selects the local disk without the
    // shim and no tarv at the browse screen.
    LoadPlan local;
    local.Writers = LocalWriters;
    local.UpdatesEach = LoadUpdates;
    local.BudgetSeconds = options.ShareLoadSeconds;
    LoadFigures tarv = RunLoad(options, local);
    // The reference gets the same plan with only the writer changed, and runs after tarv's load
    // has returned, so the two do not compete for the disk.
    local.Floor = true;
    LoadFigures floor = RunLoad(options, local);
    // The check for a rate above zero also protects the division by floor.UpdatesPerSecond further
    // down.
    if (!tarv.Ran || !floor.Ran || floor.UpdatesPerSecond <= 0) {
        Skipped("local writers", "the runs could not be set up");
        return;
    }
    // Both kinds of wrong final level are added into one number here, unlike in ReportLoad.
    Note("tarv: ended 0 / 103 / other, lost",
         Format("%d / %d / %d, %d lost", tarv.Succeeded, tarv.Ended103, tarv.OtherFailures,
                tarv.Lost + tarv.FailedButWritten));
    // The reference's line has no column for 103, so such ends are added to the other failures.
    Note("reference: ended 0 / other, lost",
         Format("%d / %d, %d lost", floor.Succeeded, floor.Ended103 + floor.OtherFailures,
                floor.Lost + floor.FailedButWritten));
    // 300 updates per second against 500 give 0.60 and pass; 200 against 500 give 0.40 and miss.
    Figure("updates per second against the reference",
           Format("%.2f (%.0f and %.0f per second)", tarv.UpdatesPerSecond / floor.UpdatesPerSecond,
                  tarv.UpdatesPerSecond, floor.UpdatesPerSecond),
           ">= 0.5", tarv.UpdatesPerSecond >= 0.5 * floor.UpdatesPerSecond);
}

}  // namespace tarv_bench
