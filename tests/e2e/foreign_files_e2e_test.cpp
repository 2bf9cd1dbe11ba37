// Only the table's own files are acted on, and every path to the table meets
// them: a marker and backup planted by another user of the table's group, a
// FIFO under the marker's or the backup's name, a marker on a file system
// mounted read-only, and the sysop's table a symbolic link to the board's in
// another folder. Each case runs the real program; the files are checked
// byte for byte.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_census.h"
#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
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
using tarv_e2e::SameBytes;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using tarv_e2e::WaitForPrompt;
using tarv_e2e::WaitForRecordLine;

constexpr int Wait = 15000;
constexpr const char* AreaFile = "TARVREA.DAT";
constexpr const char* ScratchFile = "TARVREA.$$$";
constexpr const char* MarkerFile = "TARVREA.$$J";
constexpr const char* ChangedText = "Area changed by another program - nothing written";
constexpr const char* WaitLine =
    "Nothing changed; insert and purge wait until TARVREA.$$J is gone.";
// A spare user and a group of the board's that the test makes up.
constexpr uid_t Neighbour = 65534;
constexpr gid_t BoardGroup = 4242;

std::vector<std::string> Pattern(int n, int first = 0) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(first + k));
    return records;
}

// The CRC-32 of zip and PNG, as the marker's note gives it.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A whole note of a dead insert whose backup holds backup.
std::string NoteFor(const std::string& backup) {
    char text[128];
    std::snprintf(text, sizeof text, "tarv rebuild\ncommand insert\nsize %zu\nchecksum %08x\nend\n",
                  backup.size(), Crc32(backup));
    return text;
}

size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Runs work in a child as user uid with group gid alone; true when it
// ended well.
bool AsUser(uid_t uid, gid_t gid, const std::function<bool()>& work) {
    pid_t pid = fork();
    if (pid == 0) {
        bool ok = setgroups(1, &gid) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
        umask(002);
        _exit(ok && work() ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return out != nullptr && std::fclose(out) == 0 && ok;
}

// A member of the board's group who may not write the table, in the
// group-writable folder, plants a backup of forged areas and a marker that
// matches it. The sysop's update from cron, /list and the browse screen
// each leave the table as it is and say why; insert and purge are refused.
TEST(ForeignFiles, AMarkerAndBackupPlantedByAGroupMemberChangeNothing) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make files as another user of the board's group";
    const std::vector<std::string> records = Pattern(20);
    Board board(records);
    const std::string folder = board.Folder().string();
    ASSERT_EQ(chown(folder.c_str(), 0, BoardGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), 02775), 0);
    ASSERT_EQ(chown(board.dir.File(AreaFile).c_str(), 0, BoardGroup), 0);
    ASSERT_EQ(chmod(board.dir.File(AreaFile).c_str(), 0644), 0);
    const std::string forged = JoinRecords(Pattern(20, 300));
    ASSERT_TRUE(AsUser(Neighbour, BoardGroup,
                       [&] {
                           return WriteFile(board.dir.File(ScratchFile), forged) &&
                                  WriteFile(board.dir.File(MarkerFile), NoteFor(forged));
                       }))
        << "the neighbour could not write in " << folder;

    PlainRun update = board.Run({"/a:1", "/s:20"});
    EXPECT_EQ(update.Code, 0) << update.Err;
    EXPECT_TRUE(Contains(update.Err, "TARVREA.$$J is not trusted: it belongs to another user. " +
                                         std::string(WaitLine)))
        << update.Err;
    std::string expected = JoinRecords(records);
    expected[0] = 20;
    expected[1] = 0;
    EXPECT_TRUE(SameBytes(board.Table(), expected));
    EXPECT_EQ(board.Scratch(), forged);
    EXPECT_TRUE(board.dir.Exists(MarkerFile));

    PlainRun list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 10);
    EXPECT_EQ(list.Out, "");
    EXPECT_TRUE(Contains(list.Err, "TARVREA.$$J is not trusted")) << list.Err;

    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(
        s.WaitForScreenText("TARVREA.$$J is not trusted: it belongs to another user.", Wait))
        << s.ScreenText();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 20")) << s.ScreenText();
    s.SendChar('p');
    ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? ")) << s.ScreenText();
    s.Send("2\r");
    ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", Wait)) << s.ScreenText();
    s.SendChar('y');
    ASSERT_TRUE(s.WaitForScreenText(WaitLine, Wait)) << s.ScreenText();
    s.SendChar(' ');
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 16).empty(); }, Wait)) << s.ScreenText();
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), expected));
    EXPECT_EQ(board.Scratch(), forged);
}

// A FIFO under the marker's name, or under the backup's beside a dead
// marker (with a writer that never writes): /list and an update end at once
// and say what they found.
TEST(ForeignFiles, AFifoUnderTheNamesHangsNobody) {
    const std::vector<std::string> records = Pattern(6);
    for (const char* name : {MarkerFile, ScratchFile}) {
        Board board(records);
        ASSERT_EQ(mkfifo(board.dir.File(name).c_str(), 0644), 0);
        if (std::string(name) == ScratchFile) {
            ASSERT_TRUE(board.dir.Write(MarkerFile, NoteFor(JoinRecords(records))));
        }
        int writer = open(board.dir.File(name).c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        const std::string said = std::string(name) + " is not trusted: it is not a plain file.";

        PlainRun list = board.Run({"/list"}, 8000);
        EXPECT_EQ(list.Code, 10) << name << " (-2: still running at the deadline)";
        EXPECT_EQ(list.Out, "") << name;
        EXPECT_TRUE(Contains(list.Err, said)) << name << ": " << list.Err;

        PlainRun update = board.Run({"/a:2", "/s:33"}, 8000);
        EXPECT_EQ(update.Code, 0) << name << ": " << update.Err;
        std::string expected = JoinRecords(records);
        expected[RecordSize] = 33;
        expected[RecordSize + 1] = 0;
        EXPECT_TRUE(SameBytes(board.Table(), expected)) << name;
        close(writer);
    }
}

// A dead insert left on a file system that is now mounted read-only: the
// marker is read as it is (it cannot be removed, nor the table put back),
// so /list does not list the cut table as whole.
TEST(ForeignFiles, ADeadMarkerOnAReadOnlyMountIsReadAsItIs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to mount a file system";
    TempDir dir;
    const std::string folder = dir.Path();
    if (mount("tarv-test", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting is not allowed here";
    const std::vector<std::string> records = Pattern(20);
    const std::string whole = JoinRecords(records);
    ASSERT_TRUE(dir.Write(AreaFile, whole.substr(0, 2 * RecordSize)));
    ASSERT_TRUE(dir.Write(ScratchFile, whole));
    ASSERT_TRUE(dir.Write(MarkerFile, NoteFor(whole)));
    const bool readOnly =
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    PlainRun list;
    if (readOnly)
        list = RunWithoutTerminal(dir, {"/list"});
    const std::string table = dir.Read(AreaFile);
    umount2(folder.c_str(), MNT_DETACH);
    ASSERT_TRUE(readOnly) << "the tmpfs could not be made read-only";
    EXPECT_EQ(list.Code, 10) << list.Out << list.Err;
    EXPECT_EQ(list.Out, "");
    EXPECT_TRUE(Contains(list.Err,
                         "An unfinished insert was found, but TARVREA.$$J is "
                         "read-only here. " +
                             std::string(WaitLine)))
        << list.Err;
    EXPECT_EQ(table, whole.substr(0, 2 * RecordSize));
}

// The README's set-up: the board's table in its folder, and the sysop's
// TARVREA.DAT in another a symbolic link to it. An insert from either side
// and a /list and an update from the other meet the same marker: they wait
// for the rebuild (or find the table whole), and never list or change the
// table cut short.
TEST(ForeignFiles, EveryPathToTheTableMeetsTheSameMarker) {
    const std::vector<std::string> records = Pattern(20);
    for (bool insertFromTheLink : {true, false}) {
        Board board(records);
        TempDir sysop;
        ASSERT_EQ(symlink(board.dir.File(AreaFile).c_str(), sysop.File(AreaFile).c_str()), 0);
        const TempDir& inserting = insertFromTheLink ? sysop : board.dir;
        const TempDir& other = insertFromTheLink ? board.dir : sysop;
        const std::string side = insertFromTheLink ? "insert from the link" : "insert beside it";

        Session s;
        ASSERT_TRUE(
            tarv_e2e::StartTarv(s, inserting, {}, {{"TARV_DRIVE_C", board.Drive().string()}}))
            << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 20")) << s.ScreenText();
        ASSERT_TRUE(InsertUpToTheQuestions(s, 3)) << side << s.ScreenText();
        PlainRun list, update;
        std::thread listing([&] { list = RunWithoutTerminal(other, {"/list"}); });
        std::thread updating([&] { update = RunWithoutTerminal(other, {"/a:15", "/s:77"}); });
        // Both are under way (or done) before the questions are answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(AnswerNewAreaQuestions(s)) << side << s.ScreenText();
        listing.join();
        updating.join();
        // The insert lands, or (where the update found the table first and
        // landed while the questions were open) finds the table changed and
        // does nothing.
        bool inserted = false;
        ASSERT_TRUE(s.WaitFor(
            [&] {
                inserted = Row(s, 7) == "Record No. 3 of 21";
                return inserted || s.ContainsText(ChangedText);
            },
            Wait))
            << side << s.ScreenText();
        if (!inserted) {
            s.SendChar(' ');
            ASSERT_TRUE(s.WaitFor([&] { return !s.ContainsText(ChangedText); }, Wait));
        }
        Quit(s);

        // The listing is of the whole table, before or after the insert.
        EXPECT_EQ(list.Code, 0) << side << ": " << list.Err;
        // The fingerprint line, the header and 20 or 21 areas.
        EXPECT_TRUE(Lines(list.Out) == 22 || Lines(list.Out) == 23)
            << side << ": " << Lines(list.Out) - 2 << " areas listed\n"
            << list.Out;
        // The update landed on one whole area, and every area is there once
        // (area 2 twice once inserted: the new area is made from it).
        EXPECT_EQ(update.Code, 0) << side << ": " << update.Err;
        const std::string table = board.Table();
        ASSERT_EQ(table.size(), (inserted ? 21u : 20u) * RecordSize) << side;
        std::vector<int> times = tarv_e2e::TimesPresent(table, records);
        for (size_t k = 0; k < times.size(); ++k)
            EXPECT_EQ(times[k], k == 1 && inserted ? 2 : 1) << side << ", area " << k + 1;
        int set = 0;
        for (size_t at = 0; at < table.size(); at += RecordSize)
            set += table[at] == 77 && table[at + 1] == 0;
        EXPECT_EQ(set, 1) << side;
        EXPECT_FALSE(sysop.Exists(MarkerFile)) << side;
        EXPECT_FALSE(sysop.Exists(ScratchFile)) << side;
        if (inserted) {
            EXPECT_TRUE(board.dir.Exists(ScratchFile)) << side;
        }
    }
}

}  // namespace
