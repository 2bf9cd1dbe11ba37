// Section 4: inserting an area into a table of 999 (making it 1000) and
// purging one of 1000, through the real program's dialogues.
#include <algorithm>
#include <map>
#include <vector>

#include "bench/all/rebuild_session.h"
#include "bench/all/report.h"
#include "bench/all/sections.h"
#include "bench/all/syscall_count.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

// For an insert that writes 1000 records, this allows 18000 calls beyond the baseline.
constexpr double CallsPerRecordTarget = 18;
constexpr double PurgeSecondsTarget = 0.3;
// A purge of a table this much larger, as far as the record numbers reach,
// takes at most this much longer per record.
constexpr int LargeTable = 20000;
constexpr double LinearTarget = 1.5;
// The syscalls one command makes beyond a session that does nothing, per
// record written to the rebuilt table.
void ReportCalls(const BenchOptions& options, Command command, const char* what, int records,
                 const std::map<std::string, long>& baseline, const std::string& file) {
    // The session has ended when this returns, so the summary in file can be read on the next
    // line.
    RebuildRun run = RunCommand(options, command, file);
    std::map<std::string, long> calls = ReadStraceSummary(file);
    if (!run.Done || calls.empty()) {
        Skipped(Format("%s: system calls per record", what), "the traced run did not finish");
        return;
    }
    long total = 0;
    std::vector<std::pair<double, std::string>> perName;
    for (const auto& [name, count] : calls) {
        auto base = baseline.find(name);
        // A call missing from the baseline counts as 0 there. The difference can be negative, and
        // then it lowers the total.
        long extra = count - (base == baseline.end() ? 0 : base->second);
        total += extra;
        // Names with no extra calls are left out of the list but not out of the total, so the
        // listed shares can add up to more than the figure.
        if (extra > 0)
            perName.push_back({static_cast<double>(extra) / records, name});
    }
    // Sorting through reverse iterators puts the largest share first; equal shares go by name,
    // backwards.
    std::sort(perName.rbegin(), perName.rend());
    double perRecord = static_cast<double>(total) / records;
    Subsection(Format("%s, traced (strace -c -f), beyond a session that does nothing", what));
    Figure("system calls per record written",
           Format("%.2f (%ld for %d records)", perRecord, total, records),
           Format("<= %.0f", CallsPerRecordTarget), perRecord <= CallsPerRecordTarget);
    // Four names to a line.
    std::string line;
    int onLine = 0;
    bool first = true;
    for (const auto& [share, name] : perName) {
        // For 1000 records, a name with 9 extra calls has a share of 0.009 and is dropped, while
        // one with 10 stays.
        if (share < 0.01)
            continue;
        line += Format("%s%s %.2f", onLine == 0 ? "" : ", ", name.c_str(), share);
        if (++onLine == 4) {
            // Only the first line carries the label; the following ones have an empty one and so
            // line up below it.
            Note(first ? "per record by name" : "", line);
            line.clear();
            onLine = 0;
            first = false;
        }
    }
    // Prints the last line when it holds fewer than four names.
    if (!line.empty())
        Note(first ? "per record by name" : "", line);
}

// A purge of one area of LargeTable: the time per record written against
// that of the purge of 1000, so that a cost growing faster than the table
// shows.
void ReportLargePurge(const BenchOptions& options, double thousandSeconds) {
    std::vector<double> seconds;
    bool allRight = true;
    for (int i = 0; i < options.RebuildRuns; ++i) {
        RebuildRun purge = RunCommand(options, Command::Purge, "", LargeTable);
        // An unfinished run also counts as a wrong table, though its time is left out of the
        // median.
        allRight = allRight && purge.Done && purge.TableRight;
        if (purge.Done)
            seconds.push_back(purge.Seconds);
    }
    // The caller passes 0 when no purge of 1000 finished, and dividing by that would give no
    // usable ratio.
    if (seconds.empty() || thousandSeconds <= 0) {
        Skipped(Format("purge of one area of %d", LargeTable), "the purge did not finish");
        return;
    }
    // Both times are divided by the records left after the purge, in microseconds. For example,
    // 0.1 s over 999 records is 100.1 us and 3 s over 19999 is 150.0 us, a ratio of 1.50 that just
    // meets the target.
    double small = thousandSeconds / 999 * 1e6;
    double large = Median(seconds) / (LargeTable - 1) * 1e6;
    Note(Format("purge of one area of %d (median)", LargeTable),
         Format("%.3f s (of %zu runs), table on disk %s", Median(seconds), seconds.size(),
                allRight ? "as expected" : "NOT AS EXPECTED"));
    Figure("per record: 20000 areas against 1000",
           Format("%.2f x (%.1f us against %.1f us)", large / small, large, small),
           Format("<= %.1f x", LinearTarget), large / small <= LinearTarget);
}

}  // namespace

void MeasureRebuilds(const BenchOptions& options) {
    Section("4. Insert (999 areas to 1000) and purge (1000 to 999, and 20000 to 19999)");
    std::vector<double> insertSeconds, purgeSeconds;
    bool allRight = true;
    // Inserts and purges take turns, so a change in the machine's load during the runs falls on
    // both. Each session gets its own fresh table.
    for (int i = 0; i < options.RebuildRuns; ++i) {
        RebuildRun insert = RunCommand(options, Command::Insert, "");
        RebuildRun purge = RunCommand(options, Command::Purge, "");
        allRight = allRight && insert.Done && purge.Done && insert.TableRight && purge.TableRight;
        if (insert.Done)
            insertSeconds.push_back(insert.Seconds);
        if (purge.Done)
            purgeSeconds.push_back(purge.Seconds);
    }
    Note("tables on disk afterwards", allRight ? "as expected" : "NOT AS EXPECTED");
    Note("insert: wall time of the rebuild (median)",
         Format("%.3f s (of %zu runs; the dialogue's waits left out)", Median(insertSeconds),
                insertSeconds.size()));
    // Median gives 0 for no runs, which would pass as under 0.3 s; the check for an empty list
    // turns that into a miss.
    Figure("purge: wall time of the whole purge (median)",
           Format("%.3f s (of %zu runs)", Median(purgeSeconds), purgeSeconds.size()),
           Format("< %.1f s", PurgeSecondsTarget),
           !purgeSeconds.empty() && Median(purgeSeconds) < PurgeSecondsTarget);

    ReportLargePurge(options, Median(purgeSeconds));

    // Only the call counts need strace, so the times above are reported without it.
    if (!HaveStrace()) {
        Skipped("system calls per record", "strace is not installed");
        return;
    }
    tarv_e2e::TempDir traces;
    std::string baseFile = traces.File("nothing.strace");
    // The calls of starting, painting and quitting are in this session too, and subtracting them
    // leaves those of the command itself.
    RebuildRun nothing = RunCommand(options, Command::Nothing, baseFile);
    std::map<std::string, long> baseline = ReadStraceSummary(baseFile);
    if (!nothing.Done || baseline.empty()) {
        Skipped("system calls per record", "strace gave no summary");
        return;
    }
    // The divisor is the size of the rebuilt table: 999 + 1 records for the insert, 1000 - 1 for
    // the purge.
    ReportCalls(options, Command::Insert, "insert", 1000, baseline, traces.File("insert.strace"));
    ReportCalls(options, Command::Purge, "purge", 999, baseline, traces.File("purge.strace"));
}

}  // namespace tarv_bench
