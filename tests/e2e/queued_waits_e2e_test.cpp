// Writers that meet a held table wait on the holder itself: a dozen
// command-line updates started beside a program that holds the table all
// land once it lets go, none given up, one after the other as fast as each
// can write; and a browse screen sent many moves at once reads only the
// screen they end on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Board;
using tarv_e2e::Holder;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::RecordLine;
using tarv_e2e::Session;
using Clock = std::chrono::steady_clock;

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

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// How long one update takes here and now with nobody in the way: the
// median of a few, as the yardstick for the handovers below.
double SoloUpdateMs(const Board& board) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        PlainRun run = board.Run({"/a:1", "/s:" + std::to_string(500 + i)});
        times.push_back(Ms(Clock::now() - start));
        EXPECT_EQ(run.Code, 0) << run.Err;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Landing {
    int Code = -1;
    std::string Err;
    Clock::time_point At;
};

// Each way another program can hold the whole table: through the sharing
// scheme, as a whole-file lock, as a backup script's flock.
class QueuedWaits : public ::testing::TestWithParam<const char*> {};

TEST_P(QueuedWaits, WritersBesideAHolderAllLandOneAfterAnotherOnceItLetsGo) {
    const Board board(Records(Areas));
    const double solo = SoloUpdateMs(board);
    Holder holder;
    const std::string file = (board.Folder() / "TARVREA.DAT").string();
    ASSERT_TRUE(holder.Start(GetParam(), file, 1.5));

    std::vector<Landing> landings(Writers);
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            PlainRun run =
                board.Run({"/a:" + std::to_string(w + 2), "/s:" + std::to_string(w + 600)});
            landings[w] = {run.Code, run.Err, Clock::now()};
        });
    }
    EXPECT_EQ(holder.Wait(), 0);
    const Clock::time_point released = Clock::now();
    for (std::thread& writer : writers)
        writer.join();

    const std::string table = board.Table();
    Clock::time_point last = released;
    for (int w = 0; w < Writers; ++w) {
        EXPECT_EQ(landings[w].Code, 0) << "writer " << w << ": " << landings[w].Err;
        EXPECT_EQ(LevelOf(table, w + 2), w + 600) << "writer " << w;
        last = std::max(last, landings[w].At);
    }
    // Every writer was kept out until the release, then they went in turn:
    // the last one is in after no more than the dozen updates themselves
    // would take one after another (twice over, for a busy machine). A poll
    // that comes back at fixed intervals misses that by most of an interval.
    const double afterRelease = Ms(last - released);
    EXPECT_LT(afterRelease, 2.0 * Writers * solo)
        << "the last writer landed " << afterRelease
        << " ms after the release; one update alone takes " << solo << " ms";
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

}  // namespace
