// Writers that meet a held table wait on the holder itself: a dozen
// command-line updates started beside a program that holds the table all
// land once it lets go, none given up, without coming back to the table
// again and again meanwhile; and a browse screen sent many moves at once reads only the
// screen they end on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/slow_share_run.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Board;
using tarv_e2e::Holder;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::RecordLine;
using tarv_e2e::Session;

constexpr int Areas = 16;
constexpr int Writers = 12;

std::vector<std::string> Records(int count) {
    std::vector<std::string> records;
    for (int k = 0; k < count; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

int LevelOf(const std::string& table, int area) {
    const size_t at = static_cast<size_t>(area - 1) * tarv_e2e::RecordSize;
    return static_cast<int16_t>(static_cast<uint8_t>(table[at]) |
                                static_cast<uint8_t>(table[at + 1]) << 8);
}

// The shim of the slow share (by default without a delay), counting the
// calls on the board's folder of every tarv started while it is in place.
class CountedCalls {
  public:
    CountedCalls(const Board& board, const std::string& countFile, int delayMicros = 0)
        : share_{board.Folder().string(), delayMicros, countFile} {
        for (const auto& [name, value] : tarv_e2e::SlowShareEnv(share_))
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~CountedCalls() {
        for (const auto& setting : tarv_e2e::SlowShareEnv(share_))
            unsetenv(setting.first.c_str());
    }
    CountedCalls(const CountedCalls&) = delete;
    CountedCalls& operator=(const CountedCalls&) = delete;
    // The opens of TARVREA.DAT so far.
    uint64_t TableOpens() const {
        return tarv_tools::ReadShareCounts(share_.CountFile).OfFile(tarv_tools::ShareCall::Open);
    }

  private:
    tarv_e2e::SlowShare share_;
};

// How many times one update opens the table with nobody in the way.
uint64_t SoloUpdateOpens(const Board& board, const tarv_e2e::TempDir& counts) {
    CountedCalls counted(board, counts.File("solo"));
    PlainRun run = board.Run({"/a:1", "/s:500"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    return counted.TableOpens();
}

struct Landing {
    int Code = -1;
    std::string Err;
};

// Each way another program can hold the whole table: through the sharing
// scheme, as a whole-file lock, as a backup script's flock.
class QueuedWaits : public ::testing::TestWithParam<const char*> {};

TEST_P(QueuedWaits, WritersBesideAHolderAllLandOneAfterAnotherOnceItLetsGo) {
    const Board board(Records(Areas));
    tarv_e2e::TempDir counts;
    const uint64_t solo = SoloUpdateOpens(board, counts);
    ASSERT_GT(solo, 0u);
    Holder holder;
    const std::string file = (board.Folder() / "TARVREA.DAT").string();
    ASSERT_TRUE(holder.Start(GetParam(), file, 3.0));

    std::vector<Landing> landings(Writers);
    uint64_t opens = 0;
    {
        CountedCalls counted(board, counts.File("writers"));
        std::vector<std::thread> writers;
        for (int w = 0; w < Writers; ++w) {
            writers.emplace_back([&, w] {
                PlainRun run =
                    board.Run({"/a:" + std::to_string(w + 2), "/s:" + std::to_string(w + 600)});
                landings[w] = {run.Code, run.Err};
            });
        }
        EXPECT_EQ(holder.Wait(), 0);
        for (std::thread& writer : writers)
            writer.join();
        opens = counted.TableOpens();
    }

    const std::string table = board.Table();
    for (int w = 0; w < Writers; ++w) {
        EXPECT_EQ(landings[w].Code, 0) << "writer " << w << ": " << landings[w].Err;
        EXPECT_EQ(LevelOf(table, w + 2), w + 600) << "writer " << w;
    }
    // Each writer was kept out and then waited on the holder itself: an
    // open or two more than an update alone makes (the second where others
    // woken by the same release got in first). A wait that polls opens the
    // table again at every try of the holder's three seconds.
    EXPECT_LE(opens, Writers * (solo + 2))
        << "the writers opened the table " << opens << " times; one update alone opens it " << solo
        << " times";
}

INSTANTIATE_TEST_SUITE_P(Holders, QueuedWaits, ::testing::Values("denyall", "lockf", "flock"),
                         [](const auto& info) { return std::string(info.param); });

std::string ClockText(const Session& s) {
    const std::string row = s.RowText(25);
    return row.size() > 65 ? row.substr(65) : std::string();
}

// A change that waits for a holder leaves the screen alive: the clock goes
// on while the holder still holds, a key typed meanwhile is taken once the
// change is in, and the change lands when the holder lets go.
TEST(QueuedWaitsOnScreen, TheClockRunsAndKeysCountWhileAChangeWaits) {
    constexpr int Count = 3;
    const Board board(Records(Count));
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", (board.Folder() / "TARVREA.DAT").string(), 3.0));
    const std::string before = ClockText(s);
    s.SendChar('t');
    ASSERT_TRUE(s.WaitFor([&] { return ClockText(s) != before; }, 2500)) << s.ScreenText();
    EXPECT_TRUE(holder.Running()) << "the clock moved only once the holder had gone";
    s.SendChar('+');
    EXPECT_EQ(holder.Wait(), 0);
    ASSERT_TRUE(tarv_e2e::WaitForRecordLine(s, RecordLine(2, Count))) << s.ScreenText();
    tarv_e2e::Quit(s);
    const std::string first = PatternRecord(0);
    EXPECT_EQ(board.Table()[tarv_e2e::PreviewAreaAt], first[tarv_e2e::PreviewAreaAt] == 1 ? 0 : 1);
}

// The number of reads of whole records of TARVREA.DAT in an strace log.
int RecordReads(const std::string& log) {
    std::ifstream in(log);
    std::string line;
    int reads = 0;
    while (std::getline(in, line)) {
        if (line.find("pread64(") != std::string::npos &&
            line.find("TARVREA.DAT>") != std::string::npos)
            ++reads;
    }
    return reads;
}

bool HaveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

// Moves typed faster than the screen can follow are taken together: the
// screen ends on the right area, and far fewer records are read than keys
// were sent (each read shows a screen, so none fell behind by more than
// one).
TEST(HeldKey, ManyMovesAtOnceEndOnTheRightAreaWithFewerRereadsThanKeys) {
    if (!HaveStrace())
        GTEST_SKIP() << "strace is not installed";
    constexpr int Count = 7;
    constexpr int Moves = 60;
    const Board board(Records(Count));
    const std::string log = (board.Folder() / "strace.log").string();
    tarv_e2e::LaunchOptions options;
    options.Argv = {"strace", "-f", "-y", "-e", "trace=pread64", "-o", log, TARV_BINARY};
    options.WorkDir = board.Folder().string();
    // The leak check of a sanitizer build cannot run under a tracer.
    options.Env = {{"TARV_DRIVE_C", board.Drive().string()}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    Session s;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(tarv_e2e::WaitForRecordLine(s, RecordLine(1, Count))) << s.ScreenText();
    const int atStart = RecordReads(log);
    // The question of R comes only once every move before it is taken.
    s.Send(std::string(Moves, '+') + "---R");
    ASSERT_TRUE(tarv_e2e::WaitForPrompt(s, "Find Area Number? ")) << s.ScreenText();
    const int expected = ((Moves - 3) % Count) + 1;
    EXPECT_EQ(tarv_e2e::Row(s, tarv_e2e::RecordLineRow), RecordLine(expected, Count));
    s.SendKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(s.WaitFor(
        [&] { return s.RowText(tarv_e2e::PromptLineRow).find("Find") == std::string::npos; },
        tarv_e2e::ScreenWaitMs));
    tarv_e2e::Quit(s);
    const int rereads = RecordReads(log) - atStart;
    EXPECT_GE(rereads, 1);
    EXPECT_LT(rereads, (Moves + 3) / 2) << rereads << " rereads for " << Moves + 3 << " keys";
}

// On a share where every call takes a millisecond, a chain of writers hands
// the table on from one to the next without a gap; a browsing tarv's
// rereads queue among them and get their turn, so it never gives up with a
// runtime error, and every writer lands.
TEST(QueuedWaitsOnAShare, ABrowsingTarvBesideAChainOfWritersIsNeverStarved) {
    constexpr int Chain = 32;
    constexpr int Moves = 12;
    const Board board(Records(Areas));
    const tarv_e2e::SlowShare share{board.Folder().string(), 1000, ""};
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s, tarv_e2e::SlowShareEnv(share))) << s.ScreenText();

    std::atomic<bool> stop{false};
    std::atomic<int> landed{0};
    std::vector<Landing> refused;
    std::mutex refusedLock;
    {
        tarv_e2e::TempDir counts;
        CountedCalls slow(board, counts.File("calls"), 1000);
        std::vector<std::thread> writers;
        for (int w = 0; w < Chain; ++w) {
            writers.emplace_back([&, w] {
                for (int n = 0; !stop; ++n) {
                    PlainRun run = board.Run(
                        {"/a:" + std::to_string(w % Areas + 1), "/s:" + std::to_string(100 + n)});
                    if (run.Code == 0) {
                        ++landed;
                    } else {
                        std::lock_guard<std::mutex> hold(refusedLock);
                        refused.push_back({run.Code, run.Err});
                    }
                }
            });
        }
        for (int move = 1; move <= Moves; ++move) {
            s.SendChar('+');
            ASSERT_TRUE(tarv_e2e::WaitForRecordLine(s, RecordLine(move % Areas + 1, Areas), 20000))
                << "move " << move << "\n"
                << s.ScreenText();
        }
        stop = true;
        for (std::thread& writer : writers)
            writer.join();
    }
    EXPECT_FALSE(s.ContainsText("Runtime error")) << s.ScreenText();
    EXPECT_GT(landed.load(), Chain);
    for (const Landing& r : refused)
        ADD_FAILURE() << "an update ended with " << r.Code << ": " << r.Err;
    tarv_e2e::Quit(s);
}

}  // namespace
