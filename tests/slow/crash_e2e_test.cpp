// The real program killed with SIGKILL while it inserts or purges on a table
// of 200 areas: at its questions (which touch nothing), and at random
// moments after the key that starts its rebuild, spread over the time a
// whole one takes; and while it purges a table of 30000 areas, at random
// moments once the table on the disk has begun to change, so that kills
// land inside the one write of the new table. After every kill either
// TARVREA.DAT holds a whole table (the one before the command or the one
// after it, record for record) or TARVREA.$$$ holds the whole table as it
// was before; and the next start, a `tarv /list`, leaves and lists a whole
// table, the old or the new one, mending a cut-short one by itself. The
// seed is printed; TARV_CRASH_SEED=N runs the same kills again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::JoinRecords;
using tarv_e2e::PatternRecord;
using tarv_e2e::PutString;
using tarv_e2e::RecordSize;
using tarv_e2e::Row;
using tarv_e2e::SameBytes;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using tarv_e2e::WaitForRecordLine;
using Clock = std::chrono::steady_clock;

constexpr int Wait = 10000;
constexpr int AreaCount = 200;
// The table whose one write takes long enough to be killed in.
constexpr int BigCount = 30000;
constexpr const char* AreaFile = "TARVREA.DAT";
constexpr const char* ScratchFile = "TARVREA.$$$";
constexpr const char* MarkerFile = "TARVREA.$$J";

// How many kills, and the time they may take together.
constexpr int KillCount = 200;
constexpr auto KillBudget = std::chrono::seconds(150);

std::vector<std::string> BeforeTable(int count = AreaCount) {
    std::vector<std::string> records;
    for (int k = 0; k < count; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

// A backup left by an earlier command: another table, and longer, so that
// a copy that did not make the scratch file anew would show.
std::string StaleScratch(int count = AreaCount) {
    std::string bytes;
    for (int k = 0; k < count + 10; ++k)
        bytes += PatternRecord(1000 + k);
    return bytes;
}

// The answers of the new-area dialogue.
const char* const NewDownload = "C:\\FILES";
const char* const NewUpload = "C:\\UP";
const char* const NewDescription = "Inserted under fire";
constexpr int16_t NewSecurity = 77;

// The table after purging area number (1-based).
std::string AfterPurge(const std::vector<std::string>& before, int area) {
    std::vector<std::string> records = before;
    records.erase(records.begin() + (area - 1));
    return JoinRecords(records);
}

// The table after inserting before area number: the new record keeps the
// unused bytes of the area before it (of area 1, the one on the screen, when
// it goes first), with the four answers, preview on and access "equal or
// greater".
std::string AfterInsert(const std::vector<std::string>& before, int area) {
    std::string record = before[area >= 2 ? area - 2 : 0];
    record[tarv_e2e::SecurityAt] = static_cast<char>(NewSecurity & 0xFF);
    record[tarv_e2e::SecurityAt + 1] = static_cast<char>((NewSecurity >> 8) & 0xFF);
    PutString(record, tarv_e2e::DescriptionAt, NewDescription);
    PutString(record, tarv_e2e::DownloadPathAt, std::string(NewDownload) + "\\");
    PutString(record, tarv_e2e::UploadPathAt, std::string(NewUpload) + "\\");
    record[tarv_e2e::PreviewAreaAt] = 1;
    record[tarv_e2e::AccessEqualAt] = 0;
    std::vector<std::string> records = before;
    records.insert(records.begin() + (area - 1), record);
    return JoinRecords(records);
}

bool IsStartOf(const std::string& part, const std::string& whole) {
    return part.size() <= whole.size() && whole.compare(0, part.size(), part) == 0;
}

// Where a kill landed, as the files on disk show it.
enum Phase {
    BeforeCopy,     // the scratch file is the earlier backup still
    DuringCopy,     // the scratch file is part of the table
    BeforeEmpty,    // the backup is whole, the table not yet rewritten
    DuringRebuild,  // the table is short (emptied, its one write cut), the backup whole
    After,          // the table is the new one
    PhaseCount
};

const char* const PhaseNames[PhaseCount] = {"before the copy", "during the copy",
                                            "backup made, table not yet rewritten",
                                            "during the write", "after the rebuild"};

// The whole check after one kill. A failure says what the files held.
::testing::AssertionResult CheckFiles(const TempDir& dir, const std::string& before,
                                      const std::string& after, const std::string& stale,
                                      Phase& phase) {
    std::string table = dir.Read(AreaFile);
    std::string scratch = dir.Read(ScratchFile);
    auto describe = [&] {
        return " (TARVREA.DAT " + std::to_string(table.size()) + " bytes, TARVREA.$$$ " +
               std::to_string(scratch.size()) + " bytes)";
    };
    // The invariant: a whole table, or a whole backup of the one before.
    if (table != before && table != after && scratch != before)
        return ::testing::AssertionFailure()
               << "neither a whole table nor a whole backup: TARVREA.DAT against the table "
                  "after: "
               << SameBytes(table, after).message() << "; TARVREA.$$$ against the table before: "
               << SameBytes(scratch, before).message();
    if (table == before) {
        if (scratch == stale) {
            phase = BeforeCopy;
        } else if (scratch == before) {
            phase = BeforeEmpty;
        } else if (IsStartOf(scratch, before)) {
            phase = DuringCopy;
        } else {
            return ::testing::AssertionFailure()
                   << "the scratch file is neither the old backup nor part of the table"
                   << describe();
        }
        return ::testing::AssertionSuccess();
    }
    if (table == after) {
        phase = After;
        if (scratch != before)
            return ::testing::AssertionFailure()
                   << "the new table stands but the backup is not the old one" << describe();
        return ::testing::AssertionSuccess();
    }
    // Short: what there is must be the start of the new table, record for
    // record, with nothing misplaced.
    phase = DuringRebuild;
    if (!IsStartOf(table, after))
        return ::testing::AssertionFailure()
               << "the short table is not the start of the new one" << describe();
    return ::testing::AssertionSuccess();
}

// What one run does before the kill.
enum class Kill {
    PurgeAfterYes,        // a random moment after Y at "DELETE THIS AREA?"
    InsertAfterSecurity,  // after the last answer of the new-area dialogue
    InsertAfterPosition,  // after the position: at the first question
    AtQuestion,           // while a question waits (purge or insert)
    BigPurgeWriting,      // a 30000-area purge, once the table begins to change
};

const char* KillName(Kill kill) {
    switch (kill) {
        case Kill::PurgeAfterYes:
            return "purge, after Y";
        case Kill::InsertAfterSecurity:
            return "insert, after the last answer";
        case Kill::InsertAfterPosition:
            return "insert, after the position";
        case Kill::AtQuestion:
            return "at a question";
        case Kill::BigPurgeWriting:
            return "big purge, in its write";
    }
    return "?";
}

// tarv in dir, drive C: there too.
bool StartWithDriveCHere(Session& s, const TempDir& dir) {
    return tarv_e2e::StartTarv(s, dir, {}, {{"TARV_DRIVE_C", dir.Path()}});
}

void SleepMicroseconds(long us) {
    timespec t{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&t, &t) != 0) {
    }
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The purge of area up to its question; false when a screen did not come.
bool PurgeUpToQuestion(Session& s, int area) {
    s.SendChar('p');
    if (!s.WaitForText(16, "Area to Delete?", Wait))
        return false;
    s.Send(std::to_string(area) + "\r");
    return s.WaitForText(16, "DELETE THIS AREA?", Wait);
}

// The insert before area: the position, then the four questions. Stops at
// question stopAt (1 = the position, 2 to 5 the dialogue) without answering
// it, or after the position's Enter when afterPosition, or else just before
// the last Enter. False when a screen did not come.
bool InsertUpTo(Session& s, int area, int stopAt, bool afterPosition) {
    s.SendChar('i');
    if (!s.WaitForText(16, "Insert Before Which Area?", Wait))
        return false;
    if (stopAt == 1)
        return true;
    s.Send(std::to_string(area) + "\r");
    if (afterPosition)
        return true;
    struct Question {
        const char* prompt;
        std::string answer;
    } questions[] = {
        {"Download Path for New Area?", std::string(NewDownload) + "\r"},
        {"Upload Path for New Area?", std::string(NewUpload) + "\r"},
        {"Description for New Area?", std::string(NewDescription) + "\r"},
        {"Security Level for New Area?", std::to_string(NewSecurity)},
    };
    for (int q = 0; q < 4; ++q) {
        if (!s.WaitForText(16, questions[q].prompt, Wait))
            return false;
        if (stopAt == q + 2)
            return true;
        s.Send(questions[q].answer);
    }
    // The typed level is on the screen before the Enter that ends it.
    return s.WaitForText(16, std::to_string(NewSecurity), Wait);
}

// Waits until the table on the disk is no longer size bytes long (the
// rebuild has emptied it); false when that does not come.
bool WaitUntilTheTableChanges(const TempDir& dir, size_t size) {
    const std::string file = dir.File(AreaFile);
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(Wait);
    struct stat st {};
    while (Clock::now() < until) {
        if (stat(file.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) != size)
            return true;
    }
    return false;
}

// Puts the table and the earlier backup in place for the next run, with no
// marker.
bool Restore(const TempDir& dir, const std::string& before, const std::string& stale) {
    unlink(dir.File(MarkerFile).c_str());
    return dir.Write(AreaFile, before) && dir.Write(ScratchFile, stale);
}

// The areas of a listing of table: its lines but the comments (the
// fingerprint first) and the header.
size_t ListedAreas(const std::string& out) {
    size_t comments = out.rfind("#", 0) == 0 ? 1 : 0;
    for (size_t at = out.find("\n#"); at != std::string::npos; at = out.find("\n#", at + 1))
        ++comments;
    return static_cast<size_t>(std::count(out.begin(), out.end(), '\n')) - comments - 1;
}

// The next start after a kill: `tarv /list` ends well and lists the table it
// leaves, which is whole, the old or the new one; the marker is gone.
// mended says whether it said it put the table back.
::testing::AssertionResult NextStartLeavesAWholeTable(const TempDir& dir, const std::string& before,
                                                      const std::string& after, Phase phase,
                                                      bool& mended) {
    tarv_e2e::PlainRun run = tarv_e2e::RunWithoutTerminal(dir, {"/list"});
    const std::string table = dir.Read(AreaFile);
    mended = run.Err.find("was undone") != std::string::npos;
    if (run.Code != 0)
        return ::testing::AssertionFailure()
               << "tarv /list ended with " << run.Code << ": " << run.Err;
    if (table != before && table != after)
        return ::testing::AssertionFailure()
               << "tarv /list left no whole table: " << SameBytes(table, before).message();
    if (ListedAreas(run.Out) * RecordSize != table.size())
        return ::testing::AssertionFailure() << "tarv /list listed " << ListedAreas(run.Out)
                                             << " areas of " << table.size() / RecordSize;
    if (dir.Exists(MarkerFile))
        return ::testing::AssertionFailure() << "the rebuild marker is still there";
    // A short table is never left for the sysop to notice.
    if (phase == DuringRebuild && !mended)
        return ::testing::AssertionFailure() << "a short table was not mended: " << run.Err;
    return ::testing::AssertionSuccess();
}

// How long a whole purge takes, from Y to the screen that follows it; the
// median of three, each checked against the table it should leave.
double MeasureRebuildMs(const TempDir& dir, const std::vector<std::string>& records,
                        const std::string& before, const std::string& stale) {
    std::vector<double> times;
    for (int area : {1, 50, 99}) {
        if (!Restore(dir, before, stale))
            return -1;
        Session s;
        if (!StartWithDriveCHere(s, dir) || !WaitForRecordLine(s, "Record No. 1 of 200") ||
            !PurgeUpToQuestion(s, area)) {
            ADD_FAILURE() << "purge of area " << area << " did not start" << s.ScreenText();
            return -1;
        }
        Clock::time_point start = Clock::now();
        s.SendChar('y');
        if (!WaitForRecordLine(s, "Record No. 1 of 199")) {
            ADD_FAILURE() << "purge of area " << area << " did not end" << s.ScreenText();
            return -1;
        }
        times.push_back(MillisecondsSince(start));
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0);
        EXPECT_TRUE(SameBytes(dir.Read(AreaFile), AfterPurge(records, area)))
            << "purge of area " << area;
        EXPECT_TRUE(SameBytes(dir.Read(ScratchFile), before)) << "purge of area " << area;
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

unsigned SeedToUse() {
    const char* given = std::getenv("TARV_CRASH_SEED");
    if (given != nullptr && *given != '\0')
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

TEST(Crash, KilledDuringInsertAndPurgeTheTableOrItsBackupStaysWhole) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    ASSERT_EQ(mkdir(dir.File("FILES").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("UP").c_str(), 0755), 0);
    const std::vector<std::string> records = BeforeTable();
    const std::string before = JoinRecords(records);
    const std::string stale = StaleScratch();

    // A whole insert, checked, so that the table it should leave is right.
    {
        ASSERT_TRUE(Restore(dir, before, stale));
        Session s;
        ASSERT_TRUE(StartWithDriveCHere(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 200")) << s.ScreenText();
        ASSERT_TRUE(InsertUpTo(s, 42, 0, false)) << s.ScreenText();
        s.Send("\r");
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 42 of 201")) << s.ScreenText();
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0);
        ASSERT_TRUE(SameBytes(dir.Read(AreaFile), AfterInsert(records, 42)));
        ASSERT_TRUE(SameBytes(dir.Read(ScratchFile), before));
    }
    const double rebuildMs = MeasureRebuildMs(dir, records, before, stale);
    ASSERT_GT(rebuildMs, 0);
    // Past the end a little, so that some kills find the rebuild done.
    const long spreadUs = static_cast<long>(rebuildMs * 1300);

    const unsigned seed = SeedToUse();
    std::cout << "crash test seed " << seed << " (TARV_CRASH_SEED=" << seed
              << " runs the same kills again, their delays scaled to the rebuild time measured); a "
                 "whole purge takes "
              << rebuildMs << " ms" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 rng(seed);

    // The big table, and the table its purges should leave, by area.
    TempDir bigDir;
    ASSERT_FALSE(bigDir.Path().empty());
    const std::vector<std::string> bigRecords = BeforeTable(BigCount);
    const std::string bigBefore = JoinRecords(bigRecords);
    const std::string bigStale = StaleScratch(BigCount);

    // Seven purges after Y, four inserts after the last answer, three after
    // the position, two at a question and four purges of the big table in
    // every twenty kills.
    std::vector<Kill> plan;
    for (int i = 0; i < KillCount; ++i) {
        int slot = i % 20;
        plan.push_back(slot < 7    ? Kill::PurgeAfterYes
                       : slot < 11 ? Kill::InsertAfterSecurity
                       : slot < 14 ? Kill::InsertAfterPosition
                       : slot < 16 ? Kill::AtQuestion
                                   : Kill::BigPurgeWriting);
    }
    std::shuffle(plan.begin(), plan.end(), rng);

    constexpr int KillKinds = 5;
    int landed[KillKinds][PhaseCount] = {};
    int done = 0;
    int mends = 0;
    int shortMended = 0;
    const Clock::time_point start = Clock::now();
    for (Kill kill : plan) {
        if (Clock::now() - start > KillBudget)
            break;
        const bool big = kill == Kill::BigPurgeWriting;
        const TempDir& here = big ? bigDir : dir;
        const std::vector<std::string>& table = big ? bigRecords : records;
        const std::string& old = big ? bigBefore : before;
        const std::string& earlier = big ? bigStale : stale;
        ASSERT_TRUE(Restore(here, old, earlier));
        const int area = std::uniform_int_distribution<int>(1, 99)(rng);
        const long delayUs = big ? std::uniform_int_distribution<long>(0, 4000)(rng)
                                 : std::uniform_int_distribution<long>(0, spreadUs)(rng);
        const bool purge =
            kill == Kill::PurgeAfterYes || big ||
            (kill == Kill::AtQuestion && std::uniform_int_distribution<int>(0, 2)(rng) == 0);
        const int question =
            kill == Kill::AtQuestion ? std::uniform_int_distribution<int>(1, 5)(rng) : 0;
        std::string what = std::string(KillName(kill)) + ": " + (purge ? "purge" : "insert") +
                           " at area " + std::to_string(area) +
                           (kill != Kill::AtQuestion ? ", " + std::to_string(delayUs) + " us after"
                            : purge                  ? ", at the confirmation"
                                    : ", at question " + std::to_string(question)) +
                           " (kill " + std::to_string(done + 1) + ", seed " + std::to_string(seed) +
                           ")";
        Session s;
        ASSERT_TRUE(StartWithDriveCHere(s, here)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of " + std::to_string(table.size())))
            << what << s.ScreenText();
        if (purge) {
            ASSERT_TRUE(PurgeUpToQuestion(s, area)) << what << s.ScreenText();
            if (kill == Kill::PurgeAfterYes || big)
                s.SendChar('y');
            if (big) {
                ASSERT_TRUE(WaitUntilTheTableChanges(here, old.size())) << what;
            }
        } else {
            ASSERT_TRUE(InsertUpTo(s, area, question, kill == Kill::InsertAfterPosition))
                << what << s.ScreenText();
            if (kill == Kill::InsertAfterSecurity)
                s.Send("\r");
        }
        if (kill != Kill::AtQuestion)
            SleepMicroseconds(delayUs);
        s.Kill(SIGKILL);
        tarv_e2e::ExitStatus status = s.WaitExit(Wait);
        ASSERT_TRUE(status.Finished && !status.Exited && status.Signal == SIGKILL)
            << what << ": " << tarv_e2e::Describe(status) << s.ScreenText();
        ++done;

        const std::string after = purge ? AfterPurge(table, area) : AfterInsert(table, area);
        Phase phase = PhaseCount;
        ASSERT_TRUE(CheckFiles(here, old, after, earlier, phase)) << what;
        ++landed[static_cast<int>(kill)][phase];
        // Nothing is touched before the last answer.
        if (kill == Kill::AtQuestion || kill == Kill::InsertAfterPosition) {
            EXPECT_EQ(phase, BeforeCopy) << what;
        }
        bool mended = false;
        ASSERT_TRUE(NextStartLeavesAWholeTable(here, old, after, phase, mended)) << what;
        mends += mended ? 1 : 0;
        shortMended += mended && phase == DuringRebuild ? 1 : 0;
    }

    std::cout << "crash test: " << done << " kills in " << MillisecondsSince(start) / 1000
              << " s, where they landed:\n";
    for (int k = 0; k < KillKinds; ++k) {
        std::cout << "  " << KillName(static_cast<Kill>(k)) << ":";
        for (int p = 0; p < PhaseCount; ++p)
            std::cout << " " << PhaseNames[p] << " " << landed[k][p] << ";";
        std::cout << "\n";
    }
    std::cout << "  the next start mended the table by itself after " << mends << " kills ("
              << shortMended << " of them had left it short)\n"
              << std::flush;
    EXPECT_GE(done, KillCount) << "too few kills in the time given";
    // Some kills land between the emptying and the end of the one write.
    EXPECT_GT(shortMended, 0);
}

}  // namespace
