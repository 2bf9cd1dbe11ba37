/*
 * Carries out one action repeatedly, checks how each run ended, and reduces calls and times to
 * medians. MeasureAction picks the path: tarv's browse-screen actions go through a TarvSession by
 * keys and screen text, everything else is one program run per sample in CommandRuns. The session
 * functions subtract the share's counts read before an action from those read after it, while
 * CommandRuns takes the calls RunShared hands back. Both paths fill a Samples, whose Figure
 * becomes the result. One failed wait, exit or table check clears Done for the whole action, even
 * when the other runs went well.
 */
#include "bench/all/share_actions.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/report.h"
#include "bench/all/share_runs.h"
#include "bench/all/tarv_session.h"
#include "tests/e2e/harness.h"

namespace tarv_bench {

namespace {

// These numbers are also spelled out as text further down: "Record No. 1 of 1000" and "of 999" in
// the waits, and 500, 100, 999 and 1000 in ActionName. A changed constant needs those strings
// changed with it, or the waits run to the deadline.
constexpr int Areas = 1000;
constexpr int PurgedArea = 50;
constexpr int UpdatedArea = 500;
constexpr int BulkAreas = 100;
constexpr int Deadline = 120000;
constexpr int RecordRow = 7;
constexpr int DescriptionRow = 11;
constexpr int SecurityRow = 12;
constexpr int PromptRow = 16;

// Replaces the whole content of the file. When it can't be opened the function returns without a
// sign to the caller.
void WriteBytes(const std::string& file, const std::string& bytes) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// The folders of one measurement: the table's (on the share), drive C:
// beside it, and the count file outside both.
struct ShareSetup {
    // Root must stay the first member: members are initialised in the order they are declared, and
    // Table and Share both take their paths from Root.File.
    tarv_e2e::TempDir Root;
    std::string Table;
    ShareFolder Share;
    explicit ShareSetup(int areas)
        : Table(Root.File("share")),
          Share(Root.File("share"), Root.File("drive"), Root.File("calls")) {
        // Share was given its paths before the folders existed; they are made here, and have to be
        // there before Reset can write the table.
        mkdir(Table.c_str(), 0755);
        mkdir(Root.File("drive").c_str(), 0755);
        Reset(areas);
    }
    // Puts the table back to its first state and removes TARVREA.$$$, so that nothing an earlier
    // run left behind reaches the next one. It is const because only the disk changes.
    void Reset(int areas) const {
        WriteBytes(Table + "/TARVREA.DAT", AreaTableBytes(areas));
        std::remove((Table + "/TARVREA.$$$").c_str());
    }
    // A table that can't be opened gives an empty string, which LevelIs and the size checks for
    // insert and purge then reject.
    std::string TableBytes() const {
        std::string bytes;
        FILE* in = std::fopen((Table + "/TARVREA.DAT").c_str(), "rb");
        if (in == nullptr)
            return bytes;
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, got);
        std::fclose(in);
        return bytes;
    }
};

// The microseconds the reference wrote with --time; -1 when none.
double ReadMicros(const std::string& file) {
    double micros = -1;
    FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr)
        return micros;
    if (std::fscanf(in, "%lf", &micros) != 1)
        micros = -1;
    std::fclose(in);
    return micros;
}

// The level as the record holds it: 16 bits, little-endian.
std::string LevelBytes(int level) {
    // The low byte comes first: 300 is 0x012C and gives 2C 01; 101 gives 65 00.
    return {static_cast<char>(level & 0xFF), static_cast<char>((level >> 8) & 0xFF)};
}

// Areas count from 1 and records are 256 bytes with the level in the first two, so area 500 is
// looked up at byte 127744. The size is tested first because compare throws when its start lies
// beyond the end of the string.
bool LevelIs(const std::string& table, int area, int level) {
    size_t at = static_cast<size_t>(area - 1) * 256;
    return table.size() >= at + 2 && table.compare(at, 2, LevelBytes(level)) == 0;
}

// Parallel lists with one entry per run; Add extends all of them together, so their lengths stay
// equal. Done starts true and is cleared by the functions that fill the lists.
struct Samples {
    std::vector<double> Calls, Opens, FileCalls, FileOpens, Micros;
    bool Done = true;
    void Add(const tarv_tools::ShareCounts& calls, double micros) {
        Calls.push_back(static_cast<double>(calls.Of(tarv_tools::ShareCall::Total)));
        Opens.push_back(static_cast<double>(calls.Of(tarv_tools::ShareCall::Open)));
        FileCalls.push_back(static_cast<double>(calls.OfFile(tarv_tools::ShareCall::Total)));
        FileOpens.push_back(static_cast<double>(calls.OfFile(tarv_tools::ShareCall::Open)));
        Micros.push_back(micros);
    }
    // Each median is taken by itself, so the calls and the time of one figure may come from
    // different runs. With no samples Done is false, whatever the flag says, and the medians are
    // 0.
    ActionFigure Figure() const {
        ActionFigure figure;
        figure.Runs = static_cast<int>(Micros.size());
        figure.Done = Done && figure.Runs > 0;
        figure.Calls = Median(Calls);
        figure.Opens = Median(Opens);
        figure.FileCalls = Median(FileCalls);
        figure.FileOpens = Median(FileOpens);
        figure.Micros = Median(Micros);
        return figure;
    }
};

// A browse session of tarv on the share, started at area 1.
bool StartSession(TarvSession& tarv, const BenchOptions& options, const ShareSetup& setup,
                  int delay, int areas) {
    if (!tarv.Start({options.Tarv}, setup.Table, setup.Share.Env(delay)))
        return false;
    bool shown =
        tarv.Screen().WaitForText(RecordRow, "Record No. 1 of " + std::to_string(areas), Deadline);
    // Lets the start's output settle before returning, so that callers who read the counts next
    // don't charge the rest of the start-up to their first action.
    tarv.WaitQuiet(30, Deadline);
    return shown;
}

// Waits for the process to end, not just for the key to be taken, so table and counts read
// afterwards include what tarv does on its way out.
bool Quit(TarvSession& tarv) {
    tarv.Screen().Send("q");
    tarv_e2e::ExitStatus end = tarv.Screen().WaitExit(Deadline);
    return end.Exited && end.Code == 0;
}

// Sends keys and waits until row shows text; the microseconds until the
// read that showed it.
double Timed(TarvSession& tarv, const std::string& keys, const std::function<bool()>& shown,
             bool& ok) {
    // The clock is read before the keys go out, so the time includes sending them.
    auto sent = SteadyClock::now();
    tarv.Screen().Send(keys);
    // WaitUntil stands before ok on purpose: with the operands swapped, an earlier failure would
    // skip the wait and the time would end at an old read.
    ok = tarv.WaitUntil(shown, Deadline) && ok;
    return Micros(sent, tarv.LastReadAt());
}

// The function returned holds a reference to tarv and a copy of text, so it may be kept in a
// variable but must not outlive the session.
std::function<bool()> RowHas(TarvSession& tarv, int row, const std::string& text) {
    return
        [&tarv, row, text] { return tarv.Screen().RowText(row).find(text) != std::string::npos; };
}

Samples TarvStartUp(const BenchOptions& options, int delay, int runs) {
    Samples samples;
    ShareSetup setup(Areas);
    for (int i = 0; i < runs; ++i) {
        tarv_tools::ShareCounts before = setup.Share.Counts();
        auto start = SteadyClock::now();
        TarvSession tarv;
        // A session that doesn't start or never shows the record line adds no sample, so Runs can
        // be smaller than the number asked for.
        if (!tarv.Start({options.Tarv}, setup.Table, setup.Share.Env(delay)) ||
            !tarv.Screen().WaitForText(RecordRow, "Record No. 1 of 1000", Deadline)) {
            samples.Done = false;
            continue;
        }
        // The time is the start's, to the read that showed the record line;
        // the calls are the whole session's, the quit's too.
        double micros = Micros(start, tarv.LastReadAt());
        samples.Done = Quit(tarv) && samples.Done;
        samples.Add(tarv_tools::CountsSince(before, setup.Share.Counts()), micros);
    }
    // Starting and quitting must leave the table byte for byte as it was written; one comparison
    // after the last run covers them all, since the table is never reset in between.
    samples.Done = samples.Done && setup.TableBytes() == AreaTableBytes(Areas);
    return samples;
}

// One session serves all runs. It starts at area 1, so run 0 expects area 2 and run i area i + 2;
// with 1000 areas, runs may be at most 999.
Samples TarvNextArea(const BenchOptions& options, int delay, int runs) {
    Samples samples;
    ShareSetup setup(Areas);
    TarvSession tarv;
    if (!StartSession(tarv, options, setup, delay, Areas)) {
        samples.Done = false;
        return samples;
    }
    for (int i = 0; i < runs; ++i) {
        int area = i + 2;
        tarv_tools::ShareCounts before = setup.Share.Counts();
        bool ok = true;
        // The " of" and the colon end the number, so "Record No. 2 of" isn't found in the line of
        // area 20. Both rows must show the new area, so the time runs to the later of the two.
        auto record = RowHas(tarv, RecordRow, "Record No. " + std::to_string(area) + " of");
        auto text = RowHas(tarv, DescriptionRow, "Area " + std::to_string(area) + ":");
        double micros = Timed(
            tarv, "+", [&] { return record() && text(); }, ok);
        // Comes after the timing but before the counts are read: calls made while output is still
        // arriving are counted for this key without lengthening its time.
        tarv.WaitQuiet(30, Deadline);
        samples.Done = samples.Done && ok;
        samples.Add(tarv_tools::CountsSince(before, setup.Share.Counts()), micros);
    }
    samples.Done = Quit(tarv) && samples.Done;
    return samples;
}

// Saves a new level to area 1 in every run, all in one session. The calls are counted from before
// S and so include opening the dialogue, while the time starts only with the level and Enter.
Samples TarvSaveField(const BenchOptions& options, int delay, int runs) {
    Samples samples;
    ShareSetup setup(Areas);
    TarvSession tarv;
    if (!StartSession(tarv, options, setup, delay, Areas)) {
        samples.Done = false;
        return samples;
    }
    int level = 0;
    for (int i = 0; i < runs; ++i) {
        // Each run asks for a different level, 101, 102 and so on; a repeated one would already
        // stand in the security row and end the wait at once.
        level = 101 + i;
        tarv_tools::ShareCounts before = setup.Share.Counts();
        bool ok = true;
        tarv.Screen().Send("S");
        ok = tarv.Screen().WaitForText(PromptRow, "New Security Level for Area?", Deadline);
        tarv.WaitQuiet(30, Deadline);
        double micros = Timed(tarv, std::to_string(level) + "\r",
                              RowHas(tarv, SecurityRow, ": " + std::to_string(level)), ok);
        tarv.WaitQuiet(30, Deadline);
        samples.Done = samples.Done && ok;
        samples.Add(tarv_tools::CountsSince(before, setup.Share.Counts()), micros);
    }
    // Only the last level can be checked in the file, as each run overwrites the one before; the
    // earlier runs are vouched for by the screen alone.
    samples.Done = Quit(tarv) && samples.Done && LevelIs(setup.TableBytes(), 1, level);
    return samples;
}

// An insert before area 1 of 999 or a purge of area 50 of 1000 through the
// dialogues; the time is the rebuild's, without the dialogue's waits for
// keys.
Samples TarvRebuild(const BenchOptions& options, bool insert, int delay, int runs) {
    Samples samples;
    int areas = insert ? Areas - 1 : Areas;
    for (int i = 0; i < runs; ++i) {
        // Every run gets its own folders and table, because a rebuild changes the number of areas
        // and the next run must begin with the same count.
        ShareSetup setup(areas);
        std::string table = setup.TableBytes();
        TarvSession tarv;
        if (!StartSession(tarv, options, setup, delay, areas)) {
            samples.Done = false;
            continue;
        }
        // Taken after the start, and matched by a second reading before Quit, so the calls are
        // those of the dialogue and the rebuild without start or quit.
        tarv_tools::ShareCounts before = setup.Share.Counts();
        bool ok = true;
        double micros = 0;
        if (insert) {
            tarv.Screen().Send("I");
            ok = tarv.Screen().WaitForText(PromptRow, "Insert Before Which Area?", Deadline);
            tarv.WaitQuiet(30, Deadline);
            // The insert's time is the sum of two waits: from the area number to the first
            // question about the new area, and from the last answer to its level on the screen.
            // The three answers between them are not timed.
            micros = Timed(tarv, "1\r", RowHas(tarv, PromptRow, "Download Path for New Area?"), ok);
            for (const auto& [answer, next] : std::vector<std::pair<std::string, std::string>>{
                     {"C:\\BENCH\r", "Upload Path for New Area?"},
                     {"C:\\BENCH\r", "Description for New Area?"},
                     {"Benchmark area\r", "Security Level for New Area?"}}) {
                tarv.Screen().Send(answer);
                ok = tarv.Screen().WaitForText(PromptRow, next, Deadline) && ok;
            }
            tarv.WaitQuiet(30, Deadline);
            micros += Timed(tarv, "77\r", RowHas(tarv, SecurityRow, ": 77"), ok);
        } else {
            tarv.Screen().Send("P");
            ok = tarv.Screen().WaitForText(PromptRow, "Area to Delete?", Deadline);
            tarv.Screen().Send(std::to_string(PurgedArea) + "\r");
            ok = tarv.Screen().WaitForText(PromptRow, "DELETE THIS AREA?", Deadline) && ok;
            tarv.WaitQuiet(30, Deadline);
            micros = Timed(tarv, "Y", RowHas(tarv, RecordRow, "of 999"), ok);
        }
        tarv.WaitQuiet(30, Deadline);
        tarv_tools::ShareCounts calls = tarv_tools::CountsSince(before, setup.Share.Counts());
        ok = Quit(tarv) && ok;
        std::string now = setup.TableBytes();
        if (insert) {
            // The table must have grown by one record, with the old content unchanged behind it
            // from byte 256 on. The new record's own bytes aren't compared.
            ok = ok && now.size() == table.size() + 256 &&
                 now.compare(256, table.size(), table) == 0;
        } else {
            std::string expected = table;
            // Area 50 takes up bytes 12544 to 12799; cutting them out of the old table gives
            // exactly what the purge must leave.
            expected.erase(static_cast<size_t>(PurgedArea - 1) * 256, 256);
            ok = ok && now == expected;
        }
        samples.Done = samples.Done && ok;
        samples.Add(calls, micros);
    }
    return samples;
}

// The actions that are one run of a program without a terminal.
Samples CommandRuns(const BenchOptions& options, ShareAction action, Doer doer, int delay,
                    int runs) {
    // One setup serves all runs. MeasureAction sends tarv here only for Update, BulkUpdate, List
    // and Check, so the other cases build the reference's command without asking who the doer is.
    Samples samples;
    int areas = action == ShareAction::Insert ? Areas - 1 : Areas;
    ShareSetup setup(areas);
    std::string levelFile = setup.Root.File("level");
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> argv;
        std::string input;
        std::string level = std::to_string(101 + i);
        bool rebuild = action == ShareAction::Insert || action == ShareAction::Purge;
        // A rebuild leaves one area more or less, so the table is put back before each later run;
        // the constructor has already written it for the first.
        if (rebuild && i > 0)
            setup.Reset(areas);
        switch (action) {
            case ShareAction::StartUp:
                argv = {options.Floor, "read", "1"};
                break;
            case ShareAction::NextArea:
                argv = {options.Floor, "read", std::to_string(i + 2)};
                break;
            case ShareAction::SaveField:
                argv = {options.Floor, "update", "1", level};
                break;
            case ShareAction::Insert:
                argv = {options.Floor, "insert", "1"};
                break;
            case ShareAction::Purge:
                argv = {options.Floor, "purge", std::to_string(PurgedArea)};
                break;
            case ShareAction::Update:
                if (doer == Doer::Tarv) {
                    argv = {options.Tarv, "/a:" + std::to_string(UpdatedArea), "/s:" + level};
                } else if (doer == Doer::Floor) {
                    argv = {options.Floor, "update", std::to_string(UpdatedArea), level};
                } else {
                    // dd copies the two level bytes from its standard input. With bs=1 the seek is
                    // in bytes, 499 * 256 = 127744, and notrunc keeps the rest of the table, which
                    // dd would otherwise cut off.
                    WriteBytes(levelFile, LevelBytes(101 + i));
                    argv = {"dd",         "of=TARVREA.DAT",
                            "bs=1",       "seek=" + std::to_string((UpdatedArea - 1) * 256),
                            "count=2",    "conv=notrunc",
                            "status=none"};
                    input = levelFile;
                }
                break;
            case ShareAction::BulkUpdate:
                argv = doer == Doer::Tarv
                           ? std::vector<std::string>{options.Tarv,
                                                      "/a:1.." + std::to_string(BulkAreas),
                                                      "/s:" + level}
                           : std::vector<std::string>{options.Floor, "bulk", "1",
                                                      std::to_string(BulkAreas), level};
                break;
            case ShareAction::List:
                argv = doer == Doer::Tarv ? std::vector<std::string>{options.Tarv, "/list"}
                                          : std::vector<std::string>{options.Floor, "list"};
                break;
            case ShareAction::Check:
                argv = doer == Doer::Tarv ? std::vector<std::string>{options.Tarv, "/check"}
                                          : std::vector<std::string>{options.Floor, "list"};
                break;
        }
        // A key of a tarv already running is set against the reference's
        // action alone, without its start.
        bool inSession = action == ShareAction::NextArea || action == ShareAction::SaveField ||
                         action == ShareAction::Insert || action == ShareAction::Purge;
        std::string timeFile = setup.Root.File("took");
        // The option goes right behind the program name, giving for instance: reference, --time,
        // file, read, 2.
        if (doer == Doer::Floor && inSession)
            argv.insert(argv.begin() + 1, {"--time", timeFile});
        // Removes the time of the run before, so that a reference that writes none yields -1 from
        // ReadMicros, which clears Done below, instead of an old figure.
        std::remove(timeFile.c_str());
        SharedRun run = RunShared(setup.Share, argv, setup.Share.Env(delay), input);
        if (doer == Doer::Floor && inSession)
            run.Micros = ReadMicros(timeFile);
        // /check finds the bench table's paths missing: 12 is its answer.
        bool ended = run.Exited && (run.Code == 0 || (action == ShareAction::Check &&
                                                      doer == Doer::Tarv && run.Code == 12));
        std::string table = setup.TableBytes();
        if (action == ShareAction::Update || action == ShareAction::SaveField)
            ended =
                ended && LevelIs(table, action == ShareAction::Update ? UpdatedArea : 1, 101 + i);
        // Only the two ends of the range, areas 1 and 100, are looked at.
        if (action == ShareAction::BulkUpdate)
            ended = ended && LevelIs(table, 1, 101 + i) && LevelIs(table, BulkAreas, 101 + i);
        // Insert and purge are judged here by size alone: 256000 bytes after an insert, 255744
        // after a purge.
        if (action == ShareAction::Insert)
            ended = ended && table.size() == static_cast<size_t>(Areas) * 256;
        if (action == ShareAction::Purge)
            ended = ended && table.size() == static_cast<size_t>(Areas - 1) * 256;
        samples.Done = samples.Done && ended && run.Micros >= 0;
        // A run that failed is still added; its effect on the result is that Done is false.
        samples.Add(run.Calls, run.Micros);
    }
    return samples;
}

}  // namespace

const char* ActionName(ShareAction action) {
    switch (action) {
        case ShareAction::StartUp:
            return "start-up and quit";
        case ShareAction::NextArea:
            return "+";
        case ShareAction::SaveField:
            return "save one field (S)";
        case ShareAction::Insert:
            return "insert (999 areas to 1000)";
        case ShareAction::Purge:
            return "purge of one area";
        case ShareAction::Update:
            return "tarv /a:500 /s:N";
        case ShareAction::BulkUpdate:
            return "tarv /a:1..100 /s:N";
        case ShareAction::List:
            return "tarv /list";
        case ShareAction::Check:
            return "tarv /check";
    }
    return "";
}

// The switch names the actions that need tarv's browse screen; its default covers those that are a
// plain command line for tarv too.
ActionFigure MeasureAction(const BenchOptions& options, ShareAction action, Doer doer,
                           int delayMicros, int runs) {
    if (doer != Doer::Tarv)
        return CommandRuns(options, action, doer, delayMicros, runs).Figure();
    switch (action) {
        case ShareAction::StartUp:
            return TarvStartUp(options, delayMicros, runs).Figure();
        case ShareAction::NextArea:
            return TarvNextArea(options, delayMicros, runs).Figure();
        case ShareAction::SaveField:
            return TarvSaveField(options, delayMicros, runs).Figure();
        case ShareAction::Insert:
            return TarvRebuild(options, true, delayMicros, runs).Figure();
        case ShareAction::Purge:
            return TarvRebuild(options, false, delayMicros, runs).Figure();
        default:
            return CommandRuns(options, action, doer, delayMicros, runs).Figure();
    }
}

}  // namespace tarv_bench
