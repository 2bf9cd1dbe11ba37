// A minute of everything at once on one area table: two interactive tarv
// paging, editing levels and toggling flags, one of them purging and
// inserting now and then, and a command-line update loop beside them. In the
// end every area is present exactly once, none doubled or forged, and every
// change either landed (its level is the one in the file, or a later landed
// change's) or was refused with its pop-up or exit code; both are counted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::LaunchOptions;
using tarv_e2e::PatternRecord;
using tarv_e2e::RecordSize;
using tarv_e2e::Row;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int Areas = 40;
constexpr auto SoakTime = std::chrono::seconds(60);
// A write may wait about ten seconds for the file.
constexpr int ScreenWait = 25000;
constexpr const char* AreaFile = "TARVREA.DAT";
constexpr const char* JumpPrompt = "Find Area Number? ";

// What happened, shared by the drivers.
struct Ledger {
    std::mutex Lock;
    // Levels written by changes that landed, and by changes refused.
    std::set<int> Landed;
    std::set<int> Refused;
    // The areas that should be in the table in the end, by description,
    // with the level each began with.
    std::map<std::string, int> Expected;
    std::map<std::string, int> Counts;
    std::vector<std::string> Errors;
    void Count(const std::string& what) {
        std::lock_guard<std::mutex> hold(Lock);
        ++Counts[what];
    }
    void Error(const std::string& what) {
        std::lock_guard<std::mutex> hold(Lock);
        Errors.push_back(what);
    }
};

std::string Description(const std::string& record) {
    const int length = static_cast<uint8_t>(record[tarv_e2e::DescriptionAt]);
    return record.substr(tarv_e2e::DescriptionAt + 1,
                         static_cast<size_t>(length > 40 ? 40 : length));
}

int LevelOf(const std::string& record) {
    return static_cast<int16_t>(static_cast<uint8_t>(record[0]) |
                                (static_cast<uint8_t>(record[1]) << 8));
}

// The number of areas the browse screen says there are ("Record No. n of m").
int ShownCount(const Session& s) {
    const std::string line = Row(s, 7);
    const size_t of = line.rfind(" of ");
    return of == std::string::npos ? 0 : std::atoi(line.c_str() + of + 4);
}

// The number of the area on the screen.
int ShownNumber(const Session& s) {
    const std::string line = Row(s, 7);
    return line.rfind("Record No. ", 0) == 0 ? std::atoi(line.c_str() + 11) : 0;
}

bool BrowseScreen(const Session& s) {
    return Row(s, 7).rfind("Record No. ", 0) == 0 && Row(s, 15).empty() && Row(s, 16).empty() &&
           Row(s, 17).empty();
}

// Whether a pop-up has been drawn since output offset from: on the screen
// now, or among the bytes written since (a key waiting ends it early).
bool PopUpSince(const Session& s, size_t from) {
    for (const char* text : {"Area changed by another program", "being rebuilt by another"}) {
        if (s.Output().find(text, from) != std::string::npos)
            return true;
        for (int row = 14; row <= 18; ++row) {
            if (s.RowText(row).find(text) != std::string::npos)
                return true;
        }
    }
    return false;
}

// After a command's keys: the jump question comes only once the command is
// done; a pop-up (it beeps) takes the key that would have asked it. True
// when the command's change was refused with its pop-up.
bool Settle(Session& s, size_t outputBefore, bool& ok) {
    s.SendChar('r');
    bool refused = false;
    ok = s.WaitFor(
        [&] {
            refused = refused || PopUpSince(s, outputBefore);
            return s.RowText(16).rfind(JumpPrompt, 0) == 0 || (refused && BrowseScreen(s));
        },
        ScreenWait);
    if (ok && s.RowText(16).rfind(JumpPrompt, 0) == 0) {
        s.Send("\r");
        ok = s.WaitFor([&] { return BrowseScreen(s); }, ScreenWait);
    }
    return refused;
}

// The wall clock against the steady one since the soak began: a machine
// whose clock was set or stepped meanwhile (a time server's first answer on
// a fresh machine) says so with a failure.
struct ClockPair {
    std::chrono::system_clock::time_point Wall = std::chrono::system_clock::now();
    Clock::time_point Steady = Clock::now();
};
const ClockPair soakStart;

std::string ClockDrift() {
    const ClockPair now;
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.Wall - soakStart.Wall);
    const auto steady =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.Steady - soakStart.Steady);
    return "since the start: wall clock " + std::to_string(wall.count()) + " ms, steady clock " +
           std::to_string(steady.count()) + " ms";
}

struct Driver {
    Session* S;
    Ledger* L;
    const TempDir* Dir;
    std::mt19937 Rng;
    int NextLevel;
    int LastLevel;
    bool Rebuilds;
    int Inserted = 0;
    std::string Name;

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Rng); }
    void Fail(const std::string& what) {
        const std::string& out = S->Output();
        L->Error(Name + ": " + what + "\n" + S->ScreenText() + "\n" + ClockDrift() +
                 "\nlast output: " + out.substr(out.size() > 400 ? out.size() - 400 : 0));
    }

    // S with a level of this driver's own.
    bool EditLevel() {
        if (NextLevel > LastLevel)
            return true;
        const int level = NextLevel++;
        const size_t before = S->Output().size();
        S->SendChar('s');
        if (!S->WaitFor([&] { return S->RowText(16).rfind("New Security Level", 0) == 0; },
                        ScreenWait))
            return false;
        S->Send(std::to_string(level) + "\r");
        bool ok = false;
        bool refused = Settle(*S, before, ok);
        std::lock_guard<std::mutex> hold(L->Lock);
        (refused ? L->Refused : L->Landed).insert(level);
        ++L->Counts[Name + (refused ? " edits refused" : " edits landed")];
        return ok;
    }

    bool Toggle() {
        const size_t before = S->Output().size();
        S->SendChar(Between(0, 1) == 0 ? 't' : '&');
        bool ok = false;
        L->Count(Name + (Settle(*S, before, ok) ? " toggles refused" : " toggles landed"));
        return ok;
    }

    bool Page() {
        S->SendChar(Between(0, 1) == 0 ? '+' : '-');
        bool ok = false;
        Settle(*S, S->Output().size(), ok);
        return ok;
    }

    // P, a number and Y: the area confirmed goes, or the purge is refused.
    bool Purge() {
        const int count = ShownCount(*S);
        if (count < 2)
            return true;
        S->SendChar('p');
        if (!S->WaitFor([&] { return S->RowText(16).rfind("Area to Delete?", 0) == 0; },
                        ScreenWait))
            return false;
        S->Send(std::to_string(Between(1, count)) + "\r");
        if (!S->WaitForScreenText("DELETE THIS AREA?", ScreenWait))
            return false;
        const std::string confirmed = Row(*S, 11).substr(21);
        const size_t before = S->Output().size();
        S->SendChar('y');
        bool ok = false;
        bool refused = Settle(*S, before, ok);
        std::lock_guard<std::mutex> hold(L->Lock);
        if (!refused)
            L->Expected.erase(confirmed);
        ++L->Counts[refused ? "purges refused" : "purges done"];
        return ok;
    }

    // I, a position and the four answers: a new area of its own name.
    bool Insert() {
        const int count = ShownCount(*S);
        if (count < 1)
            return true;
        const std::string name = "Soak " + std::to_string(++Inserted);
        const int level = 900 + Inserted;
        S->SendChar('i');
        if (!S->WaitFor([&] { return S->RowText(16).rfind("Insert Before Which Area?", 0) == 0; },
                        ScreenWait))
            return false;
        const size_t before = S->Output().size();
        S->Send(std::to_string(Between(1, count)) + "\r");
        const std::pair<const char*, std::string> answers[] = {
            {"Download Path for New Area?", "c:\\dl\r"},
            {"Upload Path for New Area?", "c:\\ul\r"},
            {"Description for New Area?", name + "\r"},
            {"Security Level for New Area?", std::to_string(level) + "\r"},
        };
        for (const auto& [prompt, keys] : answers) {
            if (!S->WaitFor(
                    [&] { return S->RowText(16).rfind(prompt, 0) == 0 || PopUpSince(*S, before); },
                    ScreenWait))
                return false;
            if (PopUpSince(*S, before))
                break;
            S->Send(keys);
        }
        bool ok = false;
        bool refused = Settle(*S, before, ok);
        std::lock_guard<std::mutex> hold(L->Lock);
        if (!refused)
            L->Expected[name] = level;
        ++L->Counts[refused ? "inserts refused" : "inserts done"];
        return ok;
    }

    // A number past the end of a table another tarv shortened shows the
    // fields of the area before, and the editing keys do nothing there:
    // page on to one the file holds.
    bool OntoARecord() {
        for (int tries = 0; tries < 2 * Areas; ++tries) {
            std::error_code error;
            const auto size = std::filesystem::file_size(Dir->File(AreaFile), error);
            if (!error && ShownNumber(*S) >= 1 &&
                static_cast<uintmax_t>(ShownNumber(*S)) * RecordSize <= size)
                return true;
            S->SendChar('+');
            bool ok = false;
            Settle(*S, S->Output().size(), ok);
            if (!ok)
                return false;
        }
        return true;
    }

    void Run(Clock::time_point end) {
        Clock::time_point nextRebuild = Clock::now() + std::chrono::seconds(4);
        bool purgeNext = true;
        while (Clock::now() < end) {
            bool ok = true;
            if (Rebuilds && Clock::now() >= nextRebuild) {
                ok = purgeNext ? Purge() : Insert();
                purgeNext = !purgeNext;
                nextRebuild = Clock::now() + std::chrono::milliseconds(Between(3000, 7000));
            } else {
                const int what = Between(0, 9);
                ok = what < 4 ? Page() : !OntoARecord() ? false : what < 7 ? Toggle() : EditLevel();
            }
            if (!ok) {
                Fail("a screen did not come");
                return;
            }
            // A sysop's pace, not a machine's: the others get their turn.
            std::this_thread::sleep_for(std::chrono::milliseconds(Between(20, 120)));
        }
    }
};

TEST(Soak, TwoEditorsARebuilderAndAnUpdateLoopLoseNothingAndUndoNothingSilently) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    std::filesystem::create_directories(dir.File("c/DL"));
    std::filesystem::create_directories(dir.File("c/UL"));
    Ledger ledger;
    std::string table;
    for (int k = 0; k < Areas; ++k) {
        const std::string record = PatternRecord(k);
        table += record;
        ledger.Expected[Description(record)] = LevelOf(record);
    }
    ASSERT_TRUE(dir.Write(AreaFile, table));

    const unsigned seed = std::random_device{}();
    std::cout << "soak seed " << seed << std::endl;
    // TARV_SOAK_SECONDS=N runs it longer (or shorter) by hand.
    const char* given = std::getenv("TARV_SOAK_SECONDS");
    const auto soakTime =
        given != nullptr && *given != '\0' ? std::chrono::seconds(std::atoi(given)) : SoakTime;
    const Clock::time_point end = Clock::now() + soakTime;

    Session a, b;
    const LaunchOptions options = tarv_e2e::TarvLaunch(dir, {}, {{"TARV_DRIVE_C", dir.File("c")}});
    ASSERT_TRUE(a.Start(options)) << a.Error();
    ASSERT_TRUE(b.Start(options)) << b.Error();
    ASSERT_TRUE(a.WaitFor([&] { return BrowseScreen(a); }, ScreenWait)) << a.ScreenText();
    ASSERT_TRUE(b.WaitFor([&] { return BrowseScreen(b); }, ScreenWait)) << b.ScreenText();

    Driver editor{&a, &ledger, &dir, std::mt19937(seed), 100, 499, false, 0, "editor"};
    Driver rebuilder{&b, &ledger, &dir, std::mt19937(seed + 1), 500, 899, true, 0, "rebuilder"};
    std::thread first([&] { editor.Run(end); });
    std::thread second([&] { rebuilder.Run(end); });
    std::thread updates([&] {
        std::mt19937 rng(seed + 2);
        for (int i = 0; Clock::now() < end; ++i) {
            const int level = 10000 + i;
            const int area = std::uniform_int_distribution<int>(1, Areas)(rng);
            tarv_e2e::PlainRun run = tarv_e2e::RunWithoutTerminal(
                dir, {"/a:" + std::to_string(area), "/s:" + std::to_string(level)});
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard<std::mutex> hold(ledger.Lock);
            if (run.Code == 0) {
                ledger.Landed.insert(level);
                ++ledger.Counts["updates landed"];
            } else if (run.Code == 9 || run.Code == 2 || run.Code == 100) {
                // Changed under it for the whole retry time, or no longer
                // there after a purge: refused, with its code.
                ledger.Refused.insert(level);
                ++ledger.Counts["updates refused (exit " + std::to_string(run.Code) + ")"];
            } else {
                ledger.Errors.push_back("an update ended with " + std::to_string(run.Code) + ": " +
                                        run.Out + run.Err);
            }
        }
    });
    first.join();
    second.join();
    updates.join();
    for (Session* s : {&a, &b}) {
        s->SendChar('q');
        tarv_e2e::ExitStatus status = s->WaitExit(ScreenWait);
        EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
    }

    std::cout << "soak: what happened in " << soakTime.count() << " s:\n";
    for (const auto& [what, n] : ledger.Counts)
        std::cout << "  " << what << ": " << n << "\n";
    std::cout << std::flush;
    for (const std::string& error : ledger.Errors)
        ADD_FAILURE() << error;

    // Every area exactly once, nothing else.
    const std::string final = dir.Read(AreaFile);
    ASSERT_EQ(final.size() % RecordSize, 0u);
    std::map<std::string, int> present;
    for (size_t at = 0; at < final.size(); at += RecordSize) {
        const std::string record = final.substr(at, RecordSize);
        const std::string name = Description(record);
        ++present[name];
        auto expected = ledger.Expected.find(name);
        if (expected == ledger.Expected.end()) {
            ADD_FAILURE() << "record " << at / RecordSize + 1 << " \"" << name
                          << "\" should not be there";
            continue;
        }
        // Its level is the one it began with or one a landed change wrote;
        // never one whose change was refused.
        const int level = LevelOf(record);
        EXPECT_TRUE(level == expected->second || ledger.Landed.count(level) != 0)
            << "\"" << name << "\" has level " << level << ", which no landed change wrote";
        EXPECT_EQ(ledger.Refused.count(level), 0u)
            << "\"" << name << "\" has level " << level << " of a refused change";
    }
    for (const auto& [name, level] : ledger.Expected)
        EXPECT_EQ(present[name], 1) << "\"" << name << "\"";
    EXPECT_EQ(final.size() / RecordSize, ledger.Expected.size());
    EXPECT_GT(ledger.Counts["updates landed"], 0);
    EXPECT_GT(ledger.Counts["purges done"] + ledger.Counts["inserts done"], 0);
}

}  // namespace
