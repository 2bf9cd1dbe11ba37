// Section 6: peak resident memory of a browse session, an insert and a
// command-line update.
#include <string>

#include "bench/all/area_tables.h"
#include "bench/all/process_run.h"
#include "bench/all/rebuild_session.h"
#include "bench/all/report.h"
#include "bench/all/sections.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

constexpr long TargetKiB = 4096;

// A session that pages, edits a field and gives it up, measured before
// quitting.
long BrowsePeakKiB(const BenchOptions& options) {
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(1000));
    TarvSession tarv;
    tarv_e2e::Session& screen = tarv.Screen();
    // Both waits must succeed before a key is sent, since keys sent before the first record shows
    // might reach a program that isn't ready. -1 makes ReportPeak skip the figure.
    if (!tarv.Start({options.Tarv}, dir.Path()) ||
        !screen.WaitForText(7, "Record No. 1 of 1000", 10000)) {
        return -1;
    }
    // From record 1, five "+" lead to record 6 and the "-" back to 5, which is the record awaited
    // next.
    screen.Send("+++++-");
    bool ok = screen.WaitForText(7, "Record No. 5 of 1000", 10000);
    screen.Send("F");
    ok = ok && screen.WaitForText(16, "Description?", 10000);
    screen.Send("some text\x1b");
    // The hidden cursor is the sign that Esc has closed the prompt.
    ok = ok && screen.WaitFor([&] { return !screen.CursorVisible(); }, 10000);
    tarv.WaitQuiet(50, 5000);
    // /proc has these values only while the process lives, so they are read before the "q" below.
    long peak = ok ? tarv.PeakKiB() : -1;
    if (ok) {
        Note("browse session now: anonymous / file-backed",
             Format("%ld KiB / %ld KiB (program and libraries)",
                    ProcStatusValue(tarv.Pid(), "RssAnon:"),
                    ProcStatusValue(tarv.Pid(), "RssFile:")));
    }
    screen.Send("q");
    screen.WaitExit(5000);
    return peak;
}

void ReportPeak(const char* what, long kib) {
    if (kib < 0) {
        Skipped(what, "the session did not run to its end");
        return;
    }
    // The comparison is strict: exactly 4096 KiB prints as 4.00 MiB and misses the target.
    Figure(what, Format("%.2f MiB (%ld KiB)", static_cast<double>(kib) / 1024, kib),
           Format("< %.0f MiB", static_cast<double>(TargetKiB) / 1024), kib < TargetKiB);
}

}  // namespace

void MeasurePeakMemory(const BenchOptions& options) {
    Section("6. Peak resident memory (VmHWM)");
    ReportPeak("browse session (1000 areas)", BrowsePeakKiB(options));
    // An empty trace file name runs tarv without strace, and only then does RunCommand fill in
    // PeakKiB.
    RebuildRun insert = RunCommand(options, Command::Insert, "");
    ReportPeak("insert (999 areas to 1000)", insert.Done ? insert.PeakKiB : -1);
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(1000));
    ReportPeak("command-line update (/a:500 /s:10)",
               PeakKiBAtExit({options.Tarv, "/a:500", "/s:10"}, dir.Path()));
}

}  // namespace tarv_bench
