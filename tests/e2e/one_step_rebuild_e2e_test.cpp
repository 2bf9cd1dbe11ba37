// Insert and purge as one short exclusive step, and appends one at a time:
// while an insert asks its questions the table is whole and the others
// change it at once; an insert given up writes nothing; appends side by side
// each land once; an import waiting on its pipe holds nothing; an appender
// that locks politely loses nothing beside purges. Each case runs the real
// program beside real processes; the files are checked byte for byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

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
using tarv_e2e::SameBytes;
using tarv_e2e::Session;
using tarv_e2e::WaitForPrompt;
using tarv_e2e::WaitForRecordLine;

constexpr int Wait = 15000;
constexpr const char* AreaFile = "TARVREA.DAT";

std::vector<std::string> Pattern(int n, int first = 0) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(first + k));
    return records;
}

int16_t LevelAt(const std::string& table, size_t record) {
    const size_t at = record * RecordSize;
    return static_cast<int16_t>(static_cast<uint8_t>(table[at]) |
                                (static_cast<uint8_t>(table[at + 1]) << 8));
}

std::string DescriptionAt(const std::string& table, size_t record) {
    const size_t at = record * RecordSize + tarv_e2e::DescriptionAt;
    return table.substr(at + 1, static_cast<uint8_t>(table[at]));
}

// tarv without a terminal in the board's folder, started and left to run:
// standard input a pipe the test writes (or nothing), output into files.
class Background {
  public:
    bool Start(const Board& board, const std::vector<std::string>& args, bool input) {
        int in[2];
        if (pipe(in) != 0)
            return false;
        const std::string out = board.dir.File("out." + std::to_string(counter_));
        const std::string err = board.dir.File("err." + std::to_string(counter_++));
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            for (int fd : {in[0], in[1], o, e})
                close(fd);
            if (chdir(board.dir.Path().c_str()) != 0)
                _exit(126);
            setsid();
            setenv("TARV_DRIVE_C", board.Drive().c_str(), 1);
            std::vector<char*> argv = {const_cast<char*>(TARV_BINARY)};
            for (const auto& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(TARV_BINARY, argv.data());
            _exit(127);
        }
        close(in[0]);
        input_ = in[1];
        if (!input)
            CloseInput();
        errFile_ = err;
        return pid_ > 0;
    }
    bool Send(const std::string& bytes) const {
        return write(input_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    void CloseInput() {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
    }
    bool Running() const {
        siginfo_t info{};
        return pid_ > 0 &&
               waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }
    // The exit code once it has ended.
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors(const Board& board) const {
        return board.dir.Read(errFile_.substr(board.dir.Path().size() + 1));
    }
    ~Background() {
        CloseInput();
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    static inline int counter_ = 0;
    pid_t pid_ = -1;
    int input_ = -1;
    std::string errFile_;
};

// While an insert asks its questions the table stays as it was, byte for
// byte; a listing and an update beside it end well at once, and the insert
// then lands with the update kept.
TEST(OneStepRebuild, WhileAnInsertAsksTheTableIsWholeAndOthersLandAtOnce) {
    const std::vector<std::string> records = Pattern(20);
    Board board(records);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.Error();
    ASSERT_TRUE(InsertUpToTheQuestions(s, 3)) << s.ScreenText();
    ASSERT_TRUE(AnswerNewAreaQuestions(s, 2)) << s.ScreenText();
    ASSERT_TRUE(WaitForPrompt(s, "Description for New Area? ")) << s.ScreenText();
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(records)));

    PlainRun list = board.Run({"/list"});
    EXPECT_EQ(list.Code, 0) << list.Err;
    EXPECT_EQ(list.Err, "");
    // The fingerprint line, the header and the 20 areas.
    EXPECT_EQ(std::count(list.Out.begin(), list.Out.end(), '\n'), 22) << list.Out;
    PlainRun update = board.Run({"/a:20", "/s:77"});
    EXPECT_EQ(update.Code, 0) << update.Err;
    std::string updated = JoinRecords(records);
    updated[19 * RecordSize] = 77;
    updated[19 * RecordSize + 1] = 0;
    EXPECT_TRUE(SameBytes(board.Table(), updated));

    s.Send("Brand New Area\r");
    ASSERT_TRUE(WaitForPrompt(s, "Security Level for New Area? ")) << s.ScreenText();
    s.Send("45\r");
    ASSERT_TRUE(s.WaitFor(
        [&] { return board.Table().size() == 21 * RecordSize && Row(s, 16).empty(); }, Wait))
        << s.ScreenText();
    const std::string table = board.Table();
    EXPECT_EQ(DescriptionAt(table, 2), "Brand New Area");
    EXPECT_TRUE(SameBytes(table.substr(3 * RecordSize), updated.substr(2 * RecordSize)));
    EXPECT_EQ(LevelAt(table, 20), 77);
    Quit(s);
}

// An insert given up at any of its questions writes nothing: the table
// keeps its bytes, its inode and its time of change, and no backup is made.
TEST(OneStepRebuild, AnInsertGivenUpWritesNothing) {
    const std::vector<std::string> records = Pattern(12);
    for (int answered = 0; answered < 4; ++answered) {
        Board board(records);
        struct stat before {};
        ASSERT_EQ(stat(board.dir.File(AreaFile).c_str(), &before), 0);
        Session s;
        ASSERT_TRUE(board.StartAtFirst(s)) << s.Error();
        ASSERT_TRUE(InsertUpToTheQuestions(s, 5)) << s.ScreenText();
        ASSERT_TRUE(AnswerNewAreaQuestions(s, answered)) << s.ScreenText();
        s.Send("\x1b");
        ASSERT_TRUE(s.WaitFor(
            [&] { return Row(s, 7) == "Record No. 1 of 12" && Row(s, 16).empty(); }, Wait))
            << answered << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Pattern area 1");
        Quit(s);
        struct stat after {};
        ASSERT_EQ(stat(board.dir.File(AreaFile).c_str(), &after), 0);
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(records))) << answered;
        EXPECT_EQ(after.st_ino, before.st_ino) << answered;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << answered;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << answered;
        EXPECT_FALSE(board.HasScratch()) << answered;
    }
}

// 2 and 8 `tarv /add` started together, thirty rounds: every one ends well
// and its area is in the table once.
TEST(OneStepRebuild, AppendsSideBySideEachLandOnce) {
    for (int together : {2, 8}) {
        Board board(Pattern(3));
        std::map<std::string, int> wanted;
        for (int round = 0; round < 30; ++round) {
            std::vector<Background> runs(static_cast<size_t>(together));
            for (int k = 0; k < together; ++k) {
                const std::string name = "R" + std::to_string(round) + "K" + std::to_string(k);
                wanted[name] = 0;
                ASSERT_TRUE(runs[static_cast<size_t>(k)].Start(
                    board, {"/add", "/d:C:", "/u:C:", "/f:" + name, "/s:5"}, false));
            }
            for (Background& run : runs)
                EXPECT_EQ(run.Wait(), 0)
                    << together << " together, round " << round << ": " << run.Errors(board);
        }
        const std::string table = board.Table();
        ASSERT_EQ(table.size() % RecordSize, 0u);
        EXPECT_EQ(table.size() / RecordSize, 3u + 30u * static_cast<size_t>(together));
        for (size_t r = 3; r < table.size() / RecordSize; ++r)
            ++wanted[DescriptionAt(table, r)];
        for (const auto& [name, times] : wanted)
            EXPECT_EQ(times, 1) << together << " together: " << name;
        EXPECT_EQ(table.substr(0, 3 * RecordSize), JoinRecords(Pattern(3)));
    }
}

// An import whose input comes slowly down a pipe holds nothing while it
// waits: an update beside it ends well at once, and the import then lands
// after it.
TEST(OneStepRebuild, AnImportWaitingOnItsPipeHoldsNothing) {
    const std::vector<tarv_e2e::Area> areas = {{"First", "C:\\", "C:\\", 10, 0, 0},
                                               {"Second", "C:\\", "C:\\", 20, 0, 0}};
    Board board(areas);
    PlainRun list = board.Run({"/list"});
    ASSERT_EQ(list.Code, 0) << list.Err;
    // The fingerprint line and the header line.
    const std::string header = list.Out.substr(0, list.Out.find('\n', list.Out.find("Area\t")) + 1);
    const std::string line =
        list.Out.substr(header.size(), list.Out.find('\n', header.size()) - header.size() + 1);
    Background import;
    ASSERT_TRUE(import.Start(board, {"/import:-"}, true));
    ASSERT_TRUE(import.Send(header));
    // The line a byte at a time, never silent for long, until the update
    // has ended.
    std::atomic<bool> updated{false};
    size_t sent = 0;
    std::thread trickle([&] {
        while (!updated && sent + 1 < line.size()) {
            import.Send(line.substr(sent++, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PlainRun update = board.Run({"/a:1", "/s:77"});
    const bool waiting = import.Running();
    updated = true;
    trickle.join();
    EXPECT_EQ(update.Code, 0) << update.Err;
    EXPECT_TRUE(waiting) << "the import ended before the update: " << import.Errors(board);
    ASSERT_TRUE(import.Send(line.substr(sent)));
    import.CloseInput();
    EXPECT_EQ(import.Wait(), 0) << import.Errors(board);
    const std::string table = board.Table();
    ASSERT_EQ(table.size(), 3 * RecordSize);
    EXPECT_EQ(LevelAt(table, 0), 77);
    EXPECT_EQ(DescriptionAt(table, 2), "First");
    EXPECT_EQ(LevelAt(table, 2), 10);
}

// Another program that appends under a whole-file lockf every millisecond,
// beside thirty purges of area 1: each purge takes an original area, and
// every appended area is in the table once, in the order it came.
TEST(OneStepRebuild, AnAppenderThatLocksLosesNothingBesidePurges) {
    const std::vector<std::string> records = Pattern(40);
    Board board(records);
    int stop[2], told[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(told), 0);
    const std::string file = board.dir.File(AreaFile);
    pid_t appender = fork();
    if (appender == 0) {
        close(stop[1]);
        close(told[0]);
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        int appended = 0;
        char byte = 0;
        while (read(stop[0], &byte, 1) < 0) {
            int fd = open(file.c_str(), O_RDWR);
            struct stat st {};
            if (fd < 0 || lockf(fd, F_LOCK, 0) != 0 || fstat(fd, &st) != 0)
                _exit(3);
            const std::string record = PatternRecord(500 + appended);
            const off_t at = st.st_size / static_cast<off_t>(RecordSize) * RecordSize;
            if (pwrite(fd, record.data(), RecordSize, at) != static_cast<ssize_t>(RecordSize))
                _exit(4);
            ++appended;
            close(fd);
            usleep(1000);
        }
        _exit(write(told[1], &appended, sizeof appended) == sizeof appended ? 0 : 5);
    }
    close(stop[0]);
    close(told[1]);

    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 7).rfind("Record No. 1 of ", 0) == 0; }, Wait))
        << s.ScreenText();
    for (int purge = 0; purge < 30; ++purge) {
        s.SendChar('p');
        ASSERT_TRUE(WaitForPrompt(s, "Area to Delete? ")) << purge << s.ScreenText();
        s.Send("1\r");
        ASSERT_TRUE(s.WaitForScreenText("DELETE THIS AREA?", Wait)) << purge << s.ScreenText();
        s.SendChar('y');
        ASSERT_TRUE(s.WaitFor(
            [&] { return Row(s, 16).empty() && Row(s, 7).rfind("Record No. 1 of ", 0) == 0; },
            Wait))
            << purge << s.ScreenText();
    }
    Quit(s);
    close(stop[1]);
    int appended = -1;
    ASSERT_EQ(read(told[0], &appended, sizeof appended), static_cast<ssize_t>(sizeof appended));
    close(told[0]);
    int status = 0;
    waitpid(appender, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_GT(appended, 0);

    std::vector<std::string> expected(records.begin() + 30, records.end());
    for (int k = 0; k < appended; ++k)
        expected.push_back(PatternRecord(500 + k));
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(expected))) << appended << " appended";
}

}  // namespace
