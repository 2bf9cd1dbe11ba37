/*
 * Sets several writers on one table at once and works out from what the file holds at the end
 * whether an update was lost. RunLoad writes the table, starts one thread per writer, each running
 * a program per update, and can press + in a browse session meanwhile. Every thread records its
 * updates with their start and end; after all have joined, the records are tallied by exit code
 * and handed to CheckLevels with the table before and after. The check depends on each update
 * having a level of its own, which tells whose write survived.
 */
#include "bench/all/share_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "bench/all/area_tables.h"
#include "bench/all/share_runs.h"
#include "bench/all/tarv_session.h"
#include "tests/e2e/harness.h"

namespace tarv_bench {

namespace {

constexpr int Areas = 1000;
constexpr int RecordRow = 7;
constexpr int Deadline = 60000;
// Levels no area of the bench table starts with, one per update.
constexpr int FirstLevel = 1001;

// One update as it was run: what it asked, when it began and ended, and
// how it ended.
struct Update {
    int Area = 0;
    int Level = 0;
    SteadyClock::time_point Start, End;
    bool Ran = false;
    int Code = -1;
};

// Gives -1, which no 16-bit level can equal, when the table is too short for the area.
int LevelAt(const std::string& table, int area) {
    size_t at = static_cast<size_t>(area - 1) * 256;
    if (table.size() < at + 2)
        return -1;
    // The casts matter where char is signed: level 1001 is stored as E9 03, and E9 taken as a
    // negative char would spoil the sum 233 + 768.
    return static_cast<int>(static_cast<uint8_t>(table[at]) |
                            (static_cast<uint8_t>(table[at + 1]) << 8));
}

std::string ReadFile(const std::string& file) {
    std::string bytes;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr)
        return bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, got);
    std::fclose(in);
    return bytes;
}

// The final level of an area must be that of a successful update that
// nothing successful followed: one whose end came after the start of every
// other successful update of the area (otherwise a later one would have
// overwritten it). With no successful update the level is the first one.
void CheckLevels(const std::vector<Update>& updates, const std::string& before,
                 const std::string& after, LoadFigures& figures) {
    std::map<int, std::vector<const Update*>> byArea;
    for (const Update& update : updates) {
        if (update.Ran)
            byArea[update.Area].push_back(&update);
    }
    for (const auto& [area, list] : byArea) {
        int final = LevelAt(after, area);
        SteadyClock::time_point lastStart{};
        bool anySucceeded = false;
        for (const Update* update : list) {
            // Suppose three updates succeed, running from 0 to 10, 5 to 15 and 12 to 20. lastStart
            // is 12, so the second or third level may remain, but the first ended at 10, before
            // the third began, and finding its level means an update was lost.
            if (update->Code == 0) {
                lastStart = std::max(lastStart, update->Start);
                anySucceeded = true;
            }
        }
        bool right = !anySucceeded && final == LevelAt(before, area);
        bool failedWrote = false;
        for (const Update* update : list) {
            if (update->Level != final)
                continue;
            if (update->Code == 0 && update->End >= lastStart)
                right = true;
            if (update->Code != 0)
                failedWrote = true;
        }
        // A level left by an update that reported failure is counted here and not as lost, so an
        // area adds to one of the two counts at most in this loop.
        if (failedWrote)
            ++figures.FailedButWritten;
        else if (!right)
            ++figures.Lost;
    }
    // Nothing else of the table moved: the areas no update named keep
    // their levels, and every record its other bytes.
    for (int area = 1; area <= Areas; ++area) {
        size_t at = static_cast<size_t>(area - 1) * 256;
        // The size test must come first: it keeps compare from throwing on a shorter table. A
        // table of another size, or one that couldn't be read, therefore counts all 1000 areas as
        // lost.
        bool same = after.size() == before.size() &&
                    after.compare(at + 2, 254, before, at + 2, 254) == 0 &&
                    (byArea.count(area) != 0 || LevelAt(after, area) == LevelAt(before, area));
        if (!same)
            ++figures.Lost;
    }
}

}  // namespace

LoadFigures RunLoad(const BenchOptions& options, const LoadPlan& plan) {
    LoadFigures figures;
    figures.Planned = plan.Writers * plan.UpdatesEach;
    tarv_e2e::TempDir root;
    std::string folder = root.File("share");
    mkdir(folder.c_str(), 0755);
    mkdir(root.File("drive").c_str(), 0755);
    ShareFolder share(folder, root.File("drive"), root.File("calls"));
    std::string before = AreaTableBytes(Areas);
    {
        FILE* out = std::fopen((folder + "/TARVREA.DAT").c_str(), "wb");
        if (out == nullptr)
            return figures;
        std::fwrite(before.data(), 1, before.size(), out);
        std::fclose(out);
    }
    // With a negative delay share.Env is left out and the programs get only the setting for drive
    // C:.
    Environment env = plan.DelayMicros >= 0 ? share.Env(plan.DelayMicros)
                                            : Environment{{"TARV_DRIVE_C", root.File("drive")}};

    TarvSession tarv;
    if (plan.Interactive) {
        if (!tarv.Start({options.Tarv}, folder, env) ||
            !tarv.Screen().WaitForText(RecordRow, "Record No. 1 of 1000", Deadline))
            return figures;
    }

    // Sized before the threads start, and each thread appends to its own list only, so no lock is
    // needed; the lists are read after the joins.
    std::vector<std::vector<Update>> done(static_cast<size_t>(plan.Writers));
    std::atomic<int> running{plan.Writers};
    auto start = SteadyClock::now();
    auto budgetEnd =
        start + std::chrono::milliseconds(static_cast<long>(plan.BudgetSeconds * 1000));
    std::vector<std::thread> writers;
    for (int w = 0; w < plan.Writers; ++w) {
        writers.emplace_back([&, w] {
            // A fixed seed per writer gives it the same sequence of areas in every run with the
            // same library.
            std::mt19937 random(static_cast<unsigned>(2026 + w));
            std::uniform_int_distribution<int> area(1, Areas);
            for (int i = 0; i < plan.UpdatesEach; ++i) {
                // The budget is looked at only between updates: one already begun runs to its end,
                // and a budget of 0 or less sets no limit.
                if (plan.BudgetSeconds > 0 && SteadyClock::now() > budgetEnd)
                    break;
                Update update;
                update.Area = area(random);
                // Unique across all writers: with 10 updates each, writer 2's update 3 gets 1001 +
                // 20 + 3 = 1024. The level has 16 bits, so Writers * UpdatesEach must not exceed
                // 64535.
                update.Level = FirstLevel + w * plan.UpdatesEach + i;
                std::string a = std::to_string(update.Area), s = std::to_string(update.Level);
                std::vector<std::string> argv =
                    plan.Floor ? std::vector<std::string>{options.Floor, "writer", a, s}
                               : std::vector<std::string>{options.Tarv, "/a:" + a, "/s:" + s};
                update.Start = SteadyClock::now();
                SharedRun run = RunShared(share, argv, env);
                update.End = SteadyClock::now();
                update.Ran = true;
                // A run that didn't exit by itself is recorded as -1, and so counts as a failure
                // under that code.
                update.Code = run.Exited ? run.Code : -1;
                done[static_cast<size_t>(w)].push_back(update);
            }
            --running;
        });
    }
    // Meanwhile + is pressed at the browse screen, each once the last is
    // answered.
    if (plan.Interactive) {
        int shown = 1;
        while (running.load() > 0) {
            // Wraps from the last area to the first: 1 gives 2, and 1000 gives 1.
            int next = shown % Areas + 1;
            std::string line = "Record No. " + std::to_string(next) + " of";
            tarv.Screen().Send("+");
            bool answered = tarv.WaitUntil(
                [&] {
                    // The end of output also ends the wait, so a session that dies is noticed at
                    // once and not only at the deadline.
                    return tarv.Screen().RowText(RecordRow).find(line) != std::string::npos ||
                           tarv.Screen().OutputEnded();
                },
                Deadline);
            if (tarv.Screen().OutputEnded()) {
                figures.InteractiveEnded = true;
                break;
            }
            // An unanswered press isn't counted and leaves shown alone, so the next press waits
            // for the same record line.
            if (answered) {
                shown = next;
                ++figures.Presses;
            }
        }
    }
    for (std::thread& writer : writers)
        writer.join();
    figures.Seconds = Micros(start, SteadyClock::now()) / 1e6;
    if (plan.Interactive) {
        if (figures.InteractiveEnded) {
            tarv_e2e::ExitStatus end = tarv.Screen().WaitExit(Deadline);
            std::string error;
            for (const std::string& line : tarv.Screen().TextLines()) {
                if (size_t at = line.find("Runtime error"); at != std::string::npos)
                    error = line.substr(at, line.find('.', at) + 1 - at);
            }
            // Only a session that ended while + was being pressed gets the runtime error from its
            // screen added to the exit status.
            figures.InteractiveEnd = tarv_e2e::Describe(end) + (error.empty() ? "" : ": " + error);
        } else {
            tarv.Screen().Send("q");
            tarv_e2e::ExitStatus end = tarv.Screen().WaitExit(Deadline);
            // A session that lasted until q but didn't exit with 0 is reported as ended too.
            if (!end.Exited || end.Code != 0) {
                figures.InteractiveEnded = true;
                figures.InteractiveEnd = tarv_e2e::Describe(end);
            }
        }
    }

    std::vector<Update> all;
    for (const auto& list : done)
        all.insert(all.end(), list.begin(), list.end());
    for (const Update& update : all) {
        ++figures.Started;
        if (update.Code == 0)
            ++figures.Succeeded;
        else if (update.Code == 103)
            ++figures.Ended103;
        else {
            ++figures.OtherFailures;
            ++figures.OtherCodes[update.Code];
        }
    }
    CheckLevels(all, before, ReadFile(folder + "/TARVREA.DAT"), figures);
    figures.UpdatesPerSecond = figures.Seconds > 0 ? figures.Succeeded / figures.Seconds : 0;
    // Set only after the table has been checked; the early returns above leave it untouched.
    figures.Ran = true;
    return figures;
}

}  // namespace tarv_bench
