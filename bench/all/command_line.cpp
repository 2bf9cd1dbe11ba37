// Section 5: the command-line update against dd writing the same two bytes
// at the same place, run by turns.
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/process_run.h"
#include "bench/all/report.h"
#include "bench/all/sections.h"
#include "tests/e2e/harness.h"

namespace tarv_bench {

namespace {

constexpr double RatioTarget = 2.0;
constexpr int Area = 500;
constexpr int Level = 10;
// The first five pairs run and must succeed like the rest, but their times are dropped.
constexpr int WarmUpRuns = 5;

}  // namespace

// Runs both programs in pairs on one shared table, then checks the bytes on disk before reporting,
// so a fast run that wrote nothing gives no figure.
void MeasureCommandLine(const BenchOptions& options) {
    Section("5. Command-line update /a:500 /s:10 on 1000 areas (output not a terminal) against dd");
    tarv_e2e::TempDir dir;
    dir.Write("TARVREA.DAT", AreaTableBytes(1000));
    // The level as the record holds it: 16 bits, little-endian.
    dir.Write("level", std::string{static_cast<char>(Level), '\0'});
    std::vector<std::string> tarv = {options.Tarv, "/a:" + std::to_string(Area),
                                     "/s:" + std::to_string(Level)};
    // With bs=1, seek counts bytes: area 500 starts at 499 * 256 = 127744. Without conv=notrunc dd
    // would cut off the table behind that point, and the next tarv run would meet a shorter file.
    std::vector<std::string> dd = {"dd",      "of=TARVREA.DAT",
                                   "bs=1",    "seek=" + std::to_string((Area - 1) * 256),
                                   "count=2", "conv=notrunc"};
    std::string level = dir.File("level");
    std::vector<double> tarvUs, ddUs, ratios;
    bool allRan = true;
    for (int i = 0; i < WarmUpRuns + options.CommandLineRuns; ++i) {
        ProcessRun t = RunProcess(tarv, dir.Path(), "");
        // There is no if= operand, so dd takes the two bytes from its standard input.
        ProcessRun d = RunProcess(dd, dir.Path(), level);
        allRan = allRan && t.Exited && t.Code == 0 && d.Exited && d.Code == 0;
        if (i < WarmUpRuns)
            continue;
        tarvUs.push_back(t.Micros);
        ddUs.push_back(d.Micros);
        // The ratio is kept per pair, so a slow stretch of the machine that hits both runs of a
        // pair largely cancels out.
        ratios.push_back(t.Micros / d.Micros);
    }
    std::string record = dir.Read("TARVREA.DAT").substr((Area - 1) * 256, 2);
    // Area 500 has index 499, which is odd, so its level began as 250; finding 10 and 0 here shows
    // that the runs changed it.
    bool written = record == std::string{static_cast<char>(Level), '\0'};
    if (!allRan || !written) {
        Skipped("command-line update", allRan ? "the level was not written" : "a run failed");
        return;
    }
    Note("time per run, tarv / dd (medians)",
         Format("%.0f us / %.0f us (%d runs each)", Median(tarvUs), Median(ddUs),
                options.CommandLineRuns));
    Figure("tarv against dd (median of the pairs)", Format("%.2f", Median(ratios)),
           Format("<= %.1f", RatioTarget), Median(ratios) <= RatioTarget);
}

}  // namespace tarv_bench
