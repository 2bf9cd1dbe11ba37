#include "bench/all/rebuild_session.h"

#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/tarv_session.h"

namespace tarv_bench {

namespace {

constexpr int PurgedArea = 50;
constexpr int Deadline = 60000;

// Sends keys and waits until text shows on row; false when it does not.
bool Answer(TarvSession& tarv, const std::string& keys, int row, const std::string& text) {
    tarv.Screen().Send(keys);
    return tarv.Screen().WaitForText(row, text, Deadline);
}

// Waits for text on row and then for a quiet screen.
bool Await(TarvSession& tarv, int row, const std::string& text) {
    bool shown = tarv.Screen().WaitForText(row, text, Deadline);
    tarv.WaitQuiet(50, Deadline);
    return shown;
}

// Sends keys and returns the seconds until text shows on row.
double Timed(TarvSession& tarv, const std::string& keys, int row, const std::string& text,
             bool& ok) {
    auto sent = SteadyClock::now();
    ok = Answer(tarv, keys, row, text) && ok;
    return Micros(sent, tarv.LastReadAt()) / 1e6;
}

}  // namespace

RebuildRun RunCommand(const BenchOptions& options, Command command, const std::string& straceFile,
                      int areas) {
    RebuildRun run;
    if (areas == 0)
        areas = command == Command::Insert ? 999 : 1000;
    tarv_e2e::TempDir dir;
    std::string table = AreaTableBytes(areas);
    dir.Write("TARVREA.DAT", table);
    std::vector<std::string> argv = {options.Tarv};
    if (!straceFile.empty())
        argv = {"strace", "-f", "-c", "-o", straceFile, options.Tarv};
    TarvSession tarv;
    if (!tarv.Start(argv, dir.Path()))
        return run;
    bool ok = Await(tarv, 7, "Record No. 1 of " + std::to_string(areas));
    if (command == Command::Purge) {
        ok = ok && Answer(tarv, "P", 16, "Area to Delete?");
        ok = ok && Answer(tarv, std::to_string(PurgedArea) + "\r", 16, "DELETE THIS AREA?");
        tarv.WaitQuiet(50, Deadline);
        run.Seconds = Timed(tarv, "Y", 7, "of " + std::to_string(areas - 1), ok);
    } else if (command == Command::Insert) {
        ok = ok && Answer(tarv, "I", 16, "Insert Before Which Area?");
        tarv.WaitQuiet(50, Deadline);
        run.Seconds = Timed(tarv, "1\r", 16, "Download Path for New Area?", ok);
        ok = ok && Answer(tarv, "C:\\BENCH\r", 16, "Upload Path for New Area?");
        ok = ok && Answer(tarv, "C:\\BENCH\r", 16, "Description for New Area?");
        ok = ok && Answer(tarv, "Benchmark area\r", 16, "Security Level for New Area?");
        tarv.WaitQuiet(50, Deadline);
        // The record line shows the new count during the dialogue already;
        // the level shows only once the rebuild is done.
        run.Seconds += Timed(tarv, "77\r", 12, "Area Security..... : 77", ok);
    } else {
        // The same start and end with nothing between, for the calls every
        // session makes.
        ok = ok && Answer(tarv, "P", 16, "Area to Delete?");
        ok = ok && Answer(tarv, "\r", 7, "Record No. 1 of");
    }
    tarv.WaitQuiet(50, Deadline);
    run.PeakKiB = straceFile.empty() ? tarv.PeakKiB() : -1;
    tarv.Screen().Send("q");
    tarv_e2e::ExitStatus end = tarv.Screen().WaitExit(Deadline);
    run.Done = ok && end.Exited && end.Code == 0;

    std::string now = dir.Read("TARVREA.DAT");
    if (command == Command::Purge) {
        std::string expected = table;
        expected.erase(static_cast<size_t>(PurgedArea - 1) * 256, 256);
        run.TableRight = now == expected;
    } else if (command == Command::Insert) {
        run.TableRight =
            now.size() == table.size() + 256 && now.compare(256, table.size(), table) == 0;
    } else {
        run.TableRight = now == table;
    }
    return run;
}

}  // namespace tarv_bench
