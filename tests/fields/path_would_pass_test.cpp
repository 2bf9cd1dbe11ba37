// The path check asked without making anything: the same answers as the
// check itself, and no folder made.
#include "editor/fields/path_would_pass.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/unit/file_test_support.h"

namespace {

namespace fs = std::filesystem;
using tarv::editor::ParentPath;
using tarv::editor::PathWouldPass;
using tarv::platform::ShortString;

TEST(PathWouldPass, TheFolderAboveTheLastLevel) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"C:\\A\\B", "C:\\A"}, {"C:\\A", "C:\\"},  {"C:A", "C:"},
        {"C:", "C:"},          {"C:/A/B", "C:/A"}, {"C:\\A\\B\\C", "C:\\A\\B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParentPath(c.path).str(), c.parent) << c.path;
}

TEST(PathWouldPass, PassesWhatTheCheckWouldMakeAndMakesNothing) {
    tarv::filetest::TempDir dir;
    fs::path here = fs::current_path();
    // BBS is the one folder made on drive C, and drive D is given no folder at all.
    fs::create_directories(here / "c" / "BBS");
    ::setenv("TARV_DRIVE_C", (here / "c").c_str(), 1);
    ::unsetenv("TARV_DRIVE_D");
    // The last level may be missing, but the one above it must exist: C:\NEW passes, C:\NO\NEW
    // does not. Case is ignored, as bbs finds BBS.
    const struct {
        const char* path;
        bool passes;
    } cases[] = {
        {"C:\\BBS", true}, {"C:\\bbs\\NEW", true}, {"C:\\NEW", true},
        {"C:", true},      {"C:\\NO\\NEW", false}, {"D:\\BBS", false},
        {"\\BBS", false},  {"BBS", false},         {"C:\\BBS:X", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathWouldPass(ShortString(c.path)), c.passes) << c.path;
    // Both of these paths passed above, so a check that made its folder would have left it here.
    EXPECT_FALSE(fs::exists(here / "c" / "NEW"));
    EXPECT_FALSE(fs::exists(here / "c" / "BBS" / "NEW"));
    ::unsetenv("TARV_DRIVE_C");
}

}  // namespace
