// Whatever runs beside tarv, no area is lost, doubled or forged and no change
// is undone without a message: a second tarv, command-line updates, a purge
// or insert beside them, files planted or swapped by another user, a copy
// broken off, a kill in the middle of a rebuild. Each case runs the real
// program; the files are checked byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_census.h"
#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::AnswerNewAreaQuestions;
using tarv_e2e::Board;
using tarv_e2e::InsertUpToTheQuestions;
using tarv_e2e::JoinRecords;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::Quit;
using tarv_e2e::RecordSize;
using tarv_e2e::Row;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using tarv_e2e::WaitForPrompt;
using tarv_e2e::WaitForRecordLine;
namespace fs = std::filesystem;

constexpr int Wait = 15000;
constexpr const char* AreaFile = "TARVREA.DAT";
constexpr const char* ScratchFile = "TARVREA.$$$";
constexpr const char* MarkerFile = "TARVREA.$$J";
constexpr const char* ChangedText = "Area changed by another program - nothing written";

std::vector<std::string> Pattern(int n, int first = 0) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(first + k));
    return records;
}

std::vector<std::string> Without(std::vector<std::string> records, int area) {
    records.erase(records.begin() + (area - 1));
    return records;
}

int16_t LevelOf(const std::string& record) {
    return static_cast<int16_t>(static_cast<uint8_t>(record[0]) |
                                (static_cast<uint8_t>(record[1]) << 8));
}

// R: the area of number shown.
bool JumpTo(Session& s, int number, int count) {
    s.SendChar('r');
    if (!WaitForPrompt(s, "Find Area Number? "))
        return false;
    s.Send(std::to_string(number) + "\r");
    return WaitForRecordLine(s, tarv_e2e::RecordLine(number, count));
}

// P, the number and Y; true once the purge has shown the table again.
bool PurgeArea(Session& s, int number, int countAfter) {
    s.SendChar('p');
    if (!WaitForPrompt(s, "Area to Delete? "))
        return false;
    s.Send(std::to_string(number) + "\r");
    if (!s.WaitForScreenText("DELETE THIS AREA?", Wait))
        return false;
    s.SendChar('y');
    return s.WaitFor(
        [&] {
            return Row(s, 7) == "Record No. 1 of " + std::to_string(countAfter) &&
                   Row(s, 16).empty();
        },
        Wait);
}

// The insert's questions are answered and its table of count areas
// written; the browse screen is back.
bool InsertDone(Session& s, const Board& board, int count) {
    return s.WaitFor(
        [&] {
            return board.Table().size() == static_cast<size_t>(count) * RecordSize &&
                   Row(s, 16).empty();
        },
        Wait);
}

// An insert of position before whose rebuild a reader's record lock keeps
// waiting, with the marker noted and the backup made; true once it waits.
bool InsertUpToTheRebuild(Session& s, const Board& board, tarv_e2e::Holder& reader, int before,
                          double seconds = 3) {
    const std::string whole = board.Table();
    if (!reader.Start("record-shared=0", board.dir.File(AreaFile), seconds) ||
        !InsertUpToTheQuestions(s, before) || !AnswerNewAreaQuestions(s))
        return false;
    return s.WaitFor(
        [&] {
            const std::string marker = board.dir.Read(MarkerFile);
            return marker.size() > 4 && marker.ends_with("end\n") && board.Scratch() == whole;
        },
        Wait);
}

// A tarv killed in the middle of an insert's rebuild: the backup made and
// noted, the table left with the areas before the position only, as a kill
// between its emptying and its one write leaves it.
void KillDuringInsert(const Board& board, int before) {
    Session s;
    tarv_e2e::Holder reader;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 20")) << s.ScreenText();
    ASSERT_TRUE(InsertUpToTheRebuild(s, board, reader, before)) << s.ScreenText();
    s.Kill(SIGKILL);
    s.WaitExit(Wait);
    reader.Stop();
    ASSERT_EQ(truncate(board.dir.File(AreaFile).c_str(), (before - 1) * RecordSize), 0);
    ASSERT_EQ(board.Table().size(), static_cast<size_t>((before - 1) * RecordSize));
}

// Case 1: tarv A shows area 20 of 30; tarv B purges area 5; A's toggle would
// write old area 20 over old area 21.
TEST(ComparedWrite, AToggleBesideAPurgeInAnotherTarvWritesNothingAndSaysSo) {
    const std::vector<std::string> records = Pattern(30);
    Board board(records);
    Session a, b;
    ASSERT_TRUE(board.Start(a)) << a.Error();
    ASSERT_TRUE(WaitForRecordLine(a, "Record No. 1 of 30")) << a.ScreenText();
    ASSERT_TRUE(JumpTo(a, 20, 30)) << a.ScreenText();
    ASSERT_TRUE(board.Start(b)) << b.Error();
    ASSERT_TRUE(WaitForRecordLine(b, "Record No. 1 of 30")) << b.ScreenText();
    ASSERT_TRUE(PurgeArea(b, 5, 29)) << b.ScreenText();
    Quit(b);
    const std::string purged = JoinRecords(Without(records, 5));
    ASSERT_EQ(board.Table(), purged);

    a.SendChar('t');
    ASSERT_TRUE(a.WaitForScreenText(ChangedText, Wait)) << a.ScreenText();
    EXPECT_EQ(board.Table(), purged);
    // The pop-up gone, the area now at that place is shown.
    a.SendChar(' ');
    ASSERT_TRUE(
        a.WaitFor([&] { return Row(a, 11) == "Area Description.. : Pattern area 21"; }, Wait))
        << a.ScreenText();
    // A toggle now writes the area shown.
    a.SendChar('t');
    std::string expected = purged;
    expected[19 * RecordSize + tarv_e2e::PreviewAreaAt] ^= 1;
    ASSERT_TRUE(a.WaitFor([&] { return board.Table() == expected; }, Wait));
    Quit(a);
}

// Case 1 with the command line: update loops beside purges. Every update
// either lands on a record it read or ends with a code; no area is lost or
// doubled, and every level in the end is an original one or one an update
// that ended well wrote.
TEST(ComparedWrite, UpdatesInALoopBesidePurgesLoseAndDoubleNoArea) {
    const std::vector<std::string> records = Pattern(59);
    // The purges confirm areas no update touches, so none is refused; the
    // updates work on the areas that move.
    const int purged[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    Board board(records);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 59")) << s.ScreenText();

    std::atomic<bool> stop{false};
    std::mutex lock;
    std::set<int> landed;
    std::vector<int> codes;
    std::vector<std::thread> loops;
    for (int t = 0; t < 6; ++t) {
        loops.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                const int level = 2000 + t * 5000 + i;
                PlainRun run = board.Run(
                    {"/a:" + std::to_string(16 + t * 5 + i % 5), "/s:" + std::to_string(level)});
                std::lock_guard<std::mutex> hold(lock);
                codes.push_back(run.Code);
                if (run.Code == 0)
                    landed.insert(level);
                // A loop of a script's, not a flood that keeps every other
                // program out of the file.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    int count = 59;
    bool purging = true;
    for (int area : purged) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        purging = purging && PurgeArea(s, area - (59 - count), count - 1);
        --count;
    }
    stop = true;
    for (std::thread& loop : loops)
        loop.join();
    ASSERT_TRUE(purging) << s.ScreenText();
    Quit(s);

    std::vector<std::string> kept = records;
    for (int n = static_cast<int>(std::size(purged)) - 1; n >= 0; --n)
        kept.erase(kept.begin() + (purged[n] - 1));
    const std::string table = board.Table();
    ASSERT_EQ(table.size(), kept.size() * RecordSize);
    std::vector<int> times = tarv_e2e::TimesPresent(table, records);
    for (int k = 0; k < 59; ++k) {
        const bool gone =
            std::find(std::begin(purged), std::end(purged), k + 1) != std::end(purged);
        EXPECT_EQ(times[static_cast<size_t>(k)], gone ? 0 : 1) << "area " << k + 1;
    }
    for (size_t r = 0; r < kept.size(); ++r) {
        const std::string record = table.substr(r * RecordSize, RecordSize);
        const int16_t level = LevelOf(record);
        // The area's own record at its place, with its own level or one an
        // update that ended well wrote.
        EXPECT_EQ(record.substr(2), kept[r].substr(2)) << "record " << r + 1;
        EXPECT_TRUE(level == LevelOf(kept[r]) || landed.count(level))
            << "record " << r + 1 << " has level " << level << " that no update wrote";
    }
    for (int code : codes)
        EXPECT_TRUE(code == 0 || code == 9 || code == 100) << "an update ended with " << code;
}

// Case 2: tarv shows area 7; an update sets its level; the toggle would
// write the old level back.
TEST(ComparedWrite, AStaleToggleDoesNotUndoAnUpdate) {
    const std::vector<std::string> records = Pattern(10);
    Board board(records);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 10")) << s.ScreenText();
    ASSERT_TRUE(JumpTo(s, 7, 10)) << s.ScreenText();
    PlainRun run = board.Run({"/a:7", "/s:555"});
    ASSERT_EQ(run.Code, 0) << run.Out << run.Err;
    std::string updated = board.Table();
    ASSERT_EQ(LevelOf(updated.substr(6 * RecordSize)), 555);

    s.SendChar('t');
    ASSERT_TRUE(s.WaitForScreenText(ChangedText, Wait)) << s.ScreenText();
    EXPECT_EQ(board.Table(), updated);
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 12) == "Area Security..... : 555"; }, Wait))
        << s.ScreenText();
    Quit(s);
    EXPECT_EQ(board.Table(), updated);
}

// While a rebuild is live (an insert held up by a reader's record lock),
// every other tarv waits for it like for a held file, then lists the new
// table whole; it never lists the table cut short.
TEST(Recovery, ALiveRebuildIsWaitedForThenTheNewTableIsListed) {
    const std::vector<std::string> records = Pattern(20);
    Board board(records);
    Session s;
    tarv_e2e::Holder reader;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 20")) << s.ScreenText();
    ASSERT_TRUE(InsertUpToTheRebuild(s, board, reader, 3)) << s.ScreenText();
    PlainRun list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 0) << list.Err;
    EXPECT_EQ(list.Err, "");
    // The fingerprint line, the header and the 21 areas.
    EXPECT_EQ(std::count(list.Out.begin(), list.Out.end(), '\n'), 23) << list.Out;
    EXPECT_NE(list.Out.find("Brand New Area"), std::string::npos) << list.Out;
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 21")) << s.ScreenText();
    Quit(s);
    EXPECT_EQ(board.Table().size(), 21u * RecordSize);
}

// Case 3: a kill in the middle of an insert leaves a short table; the next
// start, in every mode, puts it back by itself and says so.
TEST(Recovery, TheNextStartMendsATableAKillLeftShort) {
    const std::vector<std::string> records = Pattern(20);
    Board board(records);
    KillDuringInsert(board, 3);
    ASSERT_TRUE(board.dir.Exists(MarkerFile));

    PlainRun list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 0) << list.Err;
    // The fingerprint line, the header and the 20 areas.
    EXPECT_EQ(std::count(list.Out.begin(), list.Out.end(), '\n'), 22) << list.Out;
    EXPECT_NE(list.Err.find("An unfinished insert was undone: TARVREA.DAT was put back from "
                            "TARVREA.$$$."),
              std::string::npos)
        << list.Err;
    EXPECT_EQ(board.Table(), JoinRecords(records));
    EXPECT_FALSE(board.dir.Exists(MarkerFile));
    // Nothing left to say the next time.
    EXPECT_EQ(board.Run({"/list"}).Err, "");

    // The browse screen says it in a pop-up, then shows the whole table.
    KillDuringInsert(board, 5);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("An unfinished insert was undone:", Wait)) << s.ScreenText();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 20")) << s.ScreenText();
    EXPECT_EQ(board.Table(), JoinRecords(records));
    Quit(s);

    // So does the command-line update, on standard error, and lands.
    KillDuringInsert(board, 2);
    PlainRun update = board.Run({"/a:20", "/s:77"});
    EXPECT_EQ(update.Code, 0) << update.Out << update.Err;
    EXPECT_NE(update.Err.find("was undone"), std::string::npos) << update.Err;
    std::string expected = JoinRecords(records);
    expected[19 * RecordSize] = 77;
    expected[19 * RecordSize + 1] = 0;
    EXPECT_EQ(board.Table(), expected);
}

// A backup that is not the one the dead rebuild made is never copied over
// the table: nothing changes, the start says what it found, the listing is
// refused and insert and purge wait until the marker is gone.
TEST(Recovery, ABackupThatDoesNotMatchChangesNothingAndStopsInsertAndPurge) {
    const std::vector<std::string> records = Pattern(20);
    Board board(records);
    KillDuringInsert(board, 3);
    const std::string other = JoinRecords(Pattern(20, 100));
    ASSERT_TRUE(board.dir.Write(ScratchFile, other));
    const std::string shortTable = board.Table();

    PlainRun list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 10);
    EXPECT_EQ(list.Out, "");
    EXPECT_NE(list.Err.find("An unfinished insert was found, but TARVREA.$$$ does not match it."),
              std::string::npos)
        << list.Err;
    EXPECT_EQ(board.Table(), shortTable);
    EXPECT_EQ(board.Scratch(), other);

    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("does not match it.", Wait)) << s.ScreenText();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 2")) << s.ScreenText();
    // Refused at the key, before any question is asked.
    for (char key : {'i', 'p'}) {
        const size_t before = s.Output().size();
        s.SendChar(key);
        ASSERT_TRUE(s.WaitForScreenText("insert and purge wait until TARVREA.$$J is gone.", Wait))
            << key << s.ScreenText();
        for (const char* question : {"Insert Before Which Area?", "Area to Delete?"})
            EXPECT_EQ(s.Output().find(question, before), std::string::npos) << key << question;
        s.SendChar(' ');
        ASSERT_TRUE(s.WaitFor([&] { return Row(s, 16).empty(); }, Wait)) << s.ScreenText();
        EXPECT_EQ(board.Table(), shortTable) << key;
        EXPECT_EQ(board.Scratch(), other) << key;
    }
    Quit(s);
    // Once the sysop has put the table back and removed the marker, all is
    // as before.
    ASSERT_TRUE(board.dir.Write(AreaFile, JoinRecords(records)));
    ASSERT_EQ(unlink(board.dir.File(MarkerFile).c_str()), 0);
    list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 0);
    EXPECT_EQ(list.Err, "");
}

// Case 4: TARVREA.$$$ that is the table itself, by a hard link or with the
// table a link to it: the purge would empty both.
TEST(Backup, ABackupNameThatLeadsToTheTableIsRefused) {
    const std::vector<std::string> records = Pattern(6);
    for (int way = 0; way < 3; ++way) {
        Board board(records);
        const std::string table = board.dir.File(AreaFile);
        const std::string scratch = board.dir.File(ScratchFile);
        if (way == 0) {
            ASSERT_EQ(link(table.c_str(), scratch.c_str()), 0);
        } else if (way == 1) {
            ASSERT_EQ(rename(table.c_str(), scratch.c_str()), 0);
            ASSERT_EQ(symlink(ScratchFile, table.c_str()), 0);
        } else {
            ASSERT_EQ(symlink(AreaFile, scratch.c_str()), 0);
        }
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 6")) << s.ScreenText();
        s.SendChar('p');
        ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? "));
        s.Send("2\r");
        ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", Wait));
        s.SendChar('y');
        tarv_e2e::ExitStatus status = s.WaitExit(Wait);
        EXPECT_TRUE(status.Exited && status.Code == 1) << way << tarv_e2e::Describe(status);
        EXPECT_TRUE(s.ContainsText("Unable to create backup file!")) << way << s.ScreenText();
        EXPECT_EQ(board.Table(), JoinRecords(records)) << way;
        EXPECT_FALSE(board.dir.Exists(MarkerFile)) << way;
    }
}

// Case 5: a TARVREA.$$$ planted by another user, who keeps it open and
// writes forged records into it while the insert's questions are open: the
// backup is a new file made from the table, so the forged records are
// never read and never become the backup.
TEST(Backup, APlantedScratchFileIsReplacedAndNeverRead) {
    const std::vector<std::string> records = Pattern(8);
    Board board(records);
    const std::string forged = JoinRecords(Pattern(8, 50));
    ASSERT_TRUE(board.dir.Write(ScratchFile, JoinRecords(Pattern(3, 70))));
    int planted = open(board.dir.File(ScratchFile).c_str(), O_RDWR);
    ASSERT_GE(planted, 0);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 8")) << s.ScreenText();
    ASSERT_TRUE(InsertUpToTheQuestions(s, 4)) << s.ScreenText();
    ASSERT_EQ(pwrite(planted, forged.data(), forged.size(), 0),
              static_cast<ssize_t>(forged.size()));
    ASSERT_TRUE(AnswerNewAreaQuestions(s));
    ASSERT_TRUE(InsertDone(s, board, 9)) << s.ScreenText();
    // Written through the planted descriptor after the rebuild: not the backup.
    ASSERT_EQ(pwrite(planted, forged.data(), forged.size(), 0),
              static_cast<ssize_t>(forged.size()));
    close(planted);
    const std::string table = board.Table();
    ASSERT_EQ(table.size(), 9u * RecordSize);
    EXPECT_EQ(table.substr(0, 3 * RecordSize), JoinRecords(Pattern(3)));
    EXPECT_EQ(table.substr(4 * RecordSize), JoinRecords(Pattern(5, 3)));
    EXPECT_EQ(board.Scratch(), JoinRecords(records));
    Quit(s);
}

// The same user swaps a file of forged records in under the name while the
// questions are open: the insert makes its backup anew from the table and
// never reads the file that had the name.
TEST(Backup, AScratchFileSwappedInDuringTheQuestionsIsReplaced) {
    const std::vector<std::string> records = Pattern(8);
    Board board(records);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 8")) << s.ScreenText();
    ASSERT_TRUE(InsertUpToTheQuestions(s, 4)) << s.ScreenText();
    ASSERT_TRUE(board.dir.Write("FORGED", JoinRecords(Pattern(8, 50))));
    ASSERT_EQ(rename(board.dir.File("FORGED").c_str(), board.dir.File(ScratchFile).c_str()), 0);
    ASSERT_TRUE(AnswerNewAreaQuestions(s));
    ASSERT_TRUE(InsertDone(s, board, 9)) << s.ScreenText();
    const std::string table = board.Table();
    ASSERT_EQ(table.size(), 9u * RecordSize);
    EXPECT_EQ(table.substr(0, 3 * RecordSize), JoinRecords(Pattern(3)));
    EXPECT_EQ(table.substr(4 * RecordSize), JoinRecords(Pattern(5, 3)));
    EXPECT_EQ(board.Scratch(), JoinRecords(records));
    EXPECT_FALSE(board.dir.Exists(MarkerFile));
    Quit(s);
}

// Case 6: the backup takes the table's permission bits, never more, also
// under a umask that would give more.
TEST(Backup, TakesTheTablesPermissionBits) {
    const mode_t saved = umask(0);
    for (mode_t mode : {mode_t(0640), mode_t(0600), mode_t(0664)}) {
        Board board(Pattern(4));
        ASSERT_EQ(chmod(board.dir.File(AreaFile).c_str(), mode), 0);
        ASSERT_TRUE(board.dir.Write(ScratchFile, "old"));
        ASSERT_EQ(chmod(board.dir.File(ScratchFile).c_str(), 0666), 0);
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 4")) << s.ScreenText();
        ASSERT_TRUE(PurgeArea(s, 2, 3)) << s.ScreenText();
        Quit(s);
        struct stat st {};
        ASSERT_EQ(stat(board.dir.File(ScratchFile).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(board.Scratch(), JoinRecords(Pattern(4)));
    }
    umask(saved);
}

// Case 7: a copy broken off (a record lock held past the retries) leaves
// the previous backup whole, and no part of the new one.
TEST(Backup, ACopyBrokenOffLeavesThePreviousBackupWhole) {
    const std::vector<std::string> records = Pattern(12);
    Board board(records);
    const std::string previous = JoinRecords(Pattern(15, 40));
    ASSERT_TRUE(board.dir.Write(ScratchFile, previous));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 12")) << s.ScreenText();
    tarv_e2e::Holder host;
    ASSERT_TRUE(host.Start("record=9", board.dir.File(AreaFile), 13));
    s.SendChar('p');
    ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? "));
    s.Send("2\r");
    ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", Wait));
    s.SendChar('y');
    tarv_e2e::ExitStatus status = s.WaitExit(20000);
    EXPECT_TRUE(status.Exited && status.Code == 33) << tarv_e2e::Describe(status);
    EXPECT_TRUE(s.ContainsText("Runtime error 033 at 0000:0201.")) << s.ScreenText();
    EXPECT_EQ(board.Scratch(), previous);
    EXPECT_EQ(board.Table(), JoinRecords(records));
    EXPECT_FALSE(board.dir.Exists("TARVREA.$$N"));
    EXPECT_FALSE(board.dir.Exists(MarkerFile));
}

// Case 8: an area another program appends while the insert's questions are
// open is kept, after the rest of the table: the insert answered, or given
// up (the table put back, the appended area after it).
TEST(Insert, KeepsAnAreaAppendedWhileItsQuestionsAreOpen) {
    const std::vector<std::string> records = Pattern(5);
    const std::string appended = PatternRecord(90);
    for (bool answered : {true, false}) {
        Board board(records);
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
        ASSERT_TRUE(InsertUpToTheQuestions(s, 3)) << s.ScreenText();
        {
            std::ofstream out(board.dir.File(AreaFile), std::ios::binary | std::ios::app);
            out.write(appended.data(), RecordSize);
        }
        if (answered) {
            ASSERT_TRUE(AnswerNewAreaQuestions(s));
            ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 7")) << s.ScreenText();
        } else {
            s.Send("\r");
            ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 6")) << s.ScreenText();
        }
        Quit(s);
        const std::string table = board.Table();
        if (!answered) {
            EXPECT_EQ(table, JoinRecords(records) + appended);
            continue;
        }
        ASSERT_EQ(table.size(), 7u * RecordSize);
        EXPECT_EQ(table.substr(0, 2 * RecordSize), JoinRecords({records[0], records[1]}));
        EXPECT_EQ(table.substr(2 * RecordSize + 3, 14), "Brand New Area");
        EXPECT_EQ(table.substr(3 * RecordSize),
                  JoinRecords({records[2], records[3], records[4], appended}));
    }
}

// The dialogue counts the file as it is: an area appended after the start
// is counted.
TEST(Add, TheDialoguesCountIsTheFilesNow) {
    Board board(Pattern(3));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    {
        std::ofstream out(board.dir.File(AreaFile), std::ios::binary | std::ios::app);
        out.write(PatternRecord(9).data(), RecordSize);
    }
    s.SendChar('a');
    ASSERT_TRUE(WaitForPrompt(s, "Download Path for New Area? ")) << s.ScreenText();
    EXPECT_EQ(Row(s, 7), "Record No. 5 of 5");
    s.Send("\r");
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 4")) << s.ScreenText();
    Quit(s);
}

// Case 10: more records than a record number reaches: insert and purge are
// refused at the key, before any copy.
TEST(Limit, TablesBeyond32767RecordsRefuseInsertAndPurgeAtTheKey) {
    std::string table;
    table.reserve(32768u * RecordSize);
    const std::string one = PatternRecord(1);
    for (int i = 0; i < 32768; ++i)
        table += one;
    Board board(std::vector<std::string>{});
    ASSERT_TRUE(board.dir.Write(AreaFile, table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 32767")) << s.ScreenText();
    for (char key : {'p', 'i'}) {
        s.SendChar(key);
        ASSERT_TRUE(s.WaitForScreenText("More than 32767 areas", Wait)) << key << s.ScreenText();
        s.SendChar(' ');
        ASSERT_TRUE(s.WaitFor([&] { return Row(s, 16).empty(); }, Wait)) << s.ScreenText();
    }
    Quit(s);
    EXPECT_FALSE(board.dir.Exists(ScratchFile));
    EXPECT_EQ(board.Table().size(), table.size());
}

}  // namespace
