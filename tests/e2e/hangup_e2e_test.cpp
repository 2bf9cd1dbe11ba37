// The terminal hanging up under the real program: at the browse screen, in a
// prompt, and at an insertion's questions, which have not touched the table
// (an area another program appends meanwhile stays). The program ends
// within a second, as a hang-up, with the table whole.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

constexpr int Wait = 10000;

std::vector<Area> FiveAreas() {
    std::vector<Area> areas;
    for (int i = 1; i <= 5; ++i)
        areas.push_back({"Area " + std::to_string(i), "C:\\DL\\", "C:\\UL\\",
                         static_cast<int16_t>(10 * i), 0, 0});
    return areas;
}

struct Moment {
    const char* Name;
    const char* Keys;         // sent after the browse screen shows
    const char* WaitForText;  // on row 16 once the keys are taken
};

class HangUp : public ::testing::TestWithParam<Moment> {};

TEST_P(HangUp, EndsWithinASecondWithTheTableWhole) {
    const Moment& m = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.File("c/DL"));
    const std::string table = FileBytes(FiveAreas());
    ASSERT_TRUE(dir.Write("TARVREA.DAT", table));
    Session s;
    const LaunchOptions options = TarvLaunch(dir, {}, {{"TARV_DRIVE_C", dir.File("c")}});
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(s.WaitForText(7, "Record No. 1 of 5", Wait)) << s.ScreenText();
    s.Send(m.Keys);
    if (m.WaitForText[0] != '\0') {
        ASSERT_TRUE(s.WaitForText(16, m.WaitForText, Wait)) << m.Name << s.ScreenText();
    }
    std::string expected = table;
    if (std::string(m.Name) == "Insertion") {
        ASSERT_EQ(dir.Read("TARVREA.DAT"), table) << "touched before the answers";
        expected += FileBytes({{"Appended", "C:\\DL\\", "C:\\UL\\", 70, 0, 0}});
        ASSERT_TRUE(dir.Write("TARVREA.DAT", expected));
    }

    auto start = std::chrono::steady_clock::now();
    s.CloseTerminal();
    ExitStatus status = s.WaitExit(Wait);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(status.Finished) << Describe(status);
    EXPECT_LT(took, 1.0) << m.Name;
    EXPECT_TRUE((status.Exited && status.Code == 128 + SIGHUP) ||
                (!status.Exited && status.Signal == SIGHUP))
        << m.Name << " " << Describe(status);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), expected) << m.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HangUp,
    ::testing::Values(Moment{"Browse", "", ""}, Moment{"Prompt", "F", "New Area Description? "},
                      Moment{"Insertion", "I3\rC:\\DL\r", "Upload Path for New Area? "}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
