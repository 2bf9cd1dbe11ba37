// The path check on scripted devices: which paths pass, the two-tone beep,
// the pop-up's wait and the key that ends it, the screen put back, and the
// current directory the same afterwards.
#include "editor/fields/check_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "console/window.h"
#include "editor/screens/prompt_row.h"
#include "editor/screens/two_tone_beep.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"
#include "tests/unit/file_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace fake = tarv::fake;
using namespace tarv::console;
using namespace tarv::console::testing;
// The check as a path given at the prompt row meets it: a refusal also
// shows the pop-up.
constexpr auto CheckPath = tarv::editor::CheckEnteredPath;

const std::vector<std::pair<int, int>> TwoTones = {{800, 150}, {600, 100}};

// A working folder with drive C's folder "c" (holding BBS) beside it.
class CheckPathTest : public ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        StartWindows();
        here_ = fs::current_path();
        fs::create_directories(here_ / "c" / "BBS");
        ::setenv("TARV_DRIVE_C", (here_ / "c").c_str(), 1);
        ::unsetenv("TARV_DRIVE_D");
        ::unsetenv("TARV_DRIVE_d");
    }
    void TearDown() override { ::unsetenv("TARV_DRIVE_C"); }

    tarv::filetest::TempDir dir_;
    fs::path here_;
};

TEST_F(CheckPathTest, AcceptedPathsMakeOrFindTheDirectoryAndBeepNot) {
    const char* accepted[] = {"C:\\NEW", "C:", "C:\\BBS", "c:\\bbs\\Sub", "C:/BBS/SUB/..", "C:\\."};
    for (const char* path : accepted) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(CheckPath(path));
        EXPECT_EQ(fs::current_path(), here_);
    }
    EXPECT_TRUE(fs::is_directory(here_ / "c" / "NEW"));
    EXPECT_TRUE(fs::is_directory(here_ / "c" / "BBS" / "Sub"));
    EXPECT_TRUE(fake::Tones().empty());
    EXPECT_EQ(fake::TotalSleptMs(), 0);
    EXPECT_EQ(CharAt(30, 16), Marker);
}

TEST_F(CheckPathTest, RefusedPathsBeepTwiceEach) {
    const char* refused[] = {
        "\\BBS", "BBS",         "C:\\A:B", "CC:\\BBS", ":",       "",
        "D:\\X", "C:\\NO\\SUB", "C:\\..",  "C:\\A?B",  "C\\:BBS", "C:\\BBS\\..\\..\\c",
    };
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(CheckPath(path));
        EXPECT_EQ(fs::current_path(), here_);
        EXPECT_EQ(windowCount, 0);
    }
    std::vector<std::pair<int, int>> tones;
    for (size_t i = 0; i < std::size(refused); ++i)
        tones.insert(tones.end(), TwoTones.begin(), TwoTones.end());
    EXPECT_EQ(fake::Tones(), tones);
    EXPECT_FALSE(fs::exists(here_ / "c" / "NO"));
}

// The pop-up waits 2.9 seconds in 100 ms steps; rows 15 and 17 come back as
// they were and the prompt row is left blank.
TEST_F(CheckPathTest, PopUpWaitsItsTimeAndPutsTheScreenBack) {
    EXPECT_FALSE(CheckPath("FILES"));
    EXPECT_EQ(fake::Tones(), TwoTones);
    EXPECT_EQ(fake::TotalSleptMs(), 2900);
    EXPECT_EQ(RowText(15), std::string(80, Marker));
    EXPECT_EQ(RowText(17), std::string(80, Marker));
    EXPECT_EQ(RowText(16), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column)
        EXPECT_EQ(AttrAt(column, 16), MakeAttr(Magenta, Black)) << column;
}

TEST_F(CheckPathTest, AKeyEndsThePopUpAndIsUsedUp) {
    fake::PushPause(450);
    fake::PushChar('q');
    EXPECT_FALSE(CheckPath("C:\\A:B"));
    EXPECT_EQ(fake::KeysLeft(), 0);
    EXPECT_EQ(fake::TotalSleptMs(), 500);  // to the end of the running step
    EXPECT_EQ(windowCount, 0);
}

// The check itself shows nothing and waits for nothing, refusing or not.
TEST_F(CheckPathTest, TheCheckAloneIsSilent) {
    EXPECT_FALSE(tarv::editor::CheckPath("FILES"));
    EXPECT_TRUE(tarv::editor::CheckPath("C:\\BBS"));
    EXPECT_TRUE(fake::Tones().empty());
    EXPECT_EQ(fake::TotalSleptMs(), 0);
    EXPECT_EQ(windowCount, 0);
    EXPECT_EQ(RowText(16), std::string(80, Marker));
}

TEST(TwoToneBeep, HighThenLow) {
    fake::Reset();
    tarv::editor::TwoToneBeep();
    EXPECT_EQ(fake::Tones(), TwoTones);
}

}  // namespace
