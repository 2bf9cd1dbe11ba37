// Changes made from the browse screen while another program holds the area
// file or one of its records: each waits for the holder and lands, or, when
// the hold outlasts the retries, writes nothing over the held bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

constexpr int Wait = 10000;

const std::vector<Area> ThreeAreas = {
    {"Utilities", "C:\\FILES\\UTILS\\", "C:\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\FILES\\NEW\\", "C:\\UPLOAD\\", 20, 1, 0},
    {"Sysop Only", "C:\\SYSOP\\", "C:\\UPLOAD\\", 255, 0, 1},
};

using SteadyClock = std::chrono::steady_clock;

// tarv on the three areas, area 2 on the screen.
bool StartOnAreaTwo(Session& s, const TempDir& dir) {
    if (!StartTarv(s, dir) || !s.WaitForText(7, "Record No. 1 of 3", Wait))
        return false;
    s.SendChar('+');
    return s.WaitForText(7, "Record No. 2 of 3", Wait);
}

// The file with area 2's access rule flipped to "equal to".
std::string WithAreaTwoEqual() {
    std::vector<Area> areas = ThreeAreas;
    areas[1].AccessEqual = 1;
    return FileBytes(areas);
}

// A hold shorter than the retries: the toggle waits for it and lands, and
// not before the holder let go.
TEST(SharingE2e, ChangeWaitsForAShortHoldAndLands) {
    struct Case {
        const char* Mode;
        double Seconds;
    };
    for (const Case& c : {Case{"denywrite", 3}, Case{"denyall", 3}, Case{"record=1", 2}}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Session s;
        ASSERT_TRUE(StartOnAreaTwo(s, dir)) << c.Mode << s.ScreenText();
        Holder holder;
        ASSERT_TRUE(holder.Start(c.Mode, dir.File("TARVREA.DAT"), c.Seconds)) << c.Mode;
        SteadyClock::time_point start = SteadyClock::now();
        s.SendChar('&');
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        s.Pump(10);
        EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(ThreeAreas)) << c.Mode << " written early";
        ASSERT_TRUE(s.WaitFor([&] { return dir.Read("TARVREA.DAT") == WithAreaTwoEqual(); }, 20000))
            << c.Mode;
        EXPECT_GT(SecondsSince(start), c.Seconds - 0.5) << c.Mode;
        ASSERT_TRUE(s.WaitForText(13, "Area Access....... : Equal To User Security", Wait))
            << c.Mode << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("Runtime error")) << c.Mode;
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0) << c.Mode;
    }
}

// A record kept locked past the retries is not written over; the program
// goes on, and the record is still the holder's when it lets go.
TEST(SharingE2e, RecordHeldPastTheRetriesIsNotWrittenOver) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartOnAreaTwo(s, dir)) << s.ScreenText();
    Holder holder;
    ASSERT_TRUE(holder.Start("record=1", dir.File("TARVREA.DAT"), 14));
    s.SendChar('&');
    EXPECT_EQ(holder.Wait(), 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(ThreeAreas));
    // After its own retries the program reads the record again and goes on.
    ASSERT_TRUE(s.WaitForText(7, "Record No. 2 of 3", 25000)) << s.ScreenText();
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(25000).Code, 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(ThreeAreas));
}

// A file lease (as a file server holds) is broken for the write and waited
// out.
TEST(SharingE2e, FileLeaseIsBrokenAndWaitedOut) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartOnAreaTwo(s, dir)) << s.ScreenText();
    Holder holder;
    if (!holder.Start("lease", dir.File("TARVREA.DAT"), 30))
        GTEST_SKIP() << "leases are not available here";
    s.SendChar('&');
    ASSERT_TRUE(s.WaitFor([&] { return dir.Read("TARVREA.DAT") == WithAreaTwoEqual(); }, 20000));
    EXPECT_FALSE(s.ContainsText("Runtime error"));
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

// A read-only table: browsing works, the first change waits out its
// retries and ends the run with 103, and the file is as it was.
TEST(SharingE2e, ReadOnlyTableEndsTheFirstChangeWith103) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    ASSERT_EQ(::chmod(dir.File("TARVREA.DAT").c_str(), 0444), 0);
    Session s;
    ASSERT_TRUE(StartOnAreaTwo(s, dir)) << s.ScreenText();
    SteadyClock::time_point start = SteadyClock::now();
    s.SendChar('T');
    ExitStatus status = s.WaitExit(25000);
    EXPECT_EQ(status.Code, 103) << Describe(status);
    EXPECT_GT(SecondsSince(start), 9.5);
    EXPECT_TRUE(s.ContainsText("Runtime error 103 at ")) << s.ScreenText();
    EXPECT_EQ(dir.Read("TARVREA.DAT"), FileBytes(ThreeAreas));
}

}  // namespace
