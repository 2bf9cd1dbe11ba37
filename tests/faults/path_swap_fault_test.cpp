// A level of a path swapped for a link to a folder outside the drive at
// each step of the path check, between the system calls that walk the path
// and the one that makes its last level: nothing is ever made outside the
// drive, and the current directory stays the one it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>

#include "editor/fields/check_path.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "tests/fakes/fake_platform.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/file_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarv;
using faults::Call;

// Every entry below folder, as paths relative to it.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(entry.path().lexically_relative(folder).string());
    return entries;
}

// Drive C's folder "c" holds BBS/Files; "outside", beside it, holds a
// Files of its own, so that a path led through a link would find its
// levels there.
class PathSwapFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        base_ = fs::current_path();
        fs::create_directories(base_ / "c" / "BBS" / "Files");
        fs::create_directories(base_ / "outside" / "Files");
        ::setenv("TARV_DRIVE_C", (base_ / "c").c_str(), 1);
    }
    void TearDown() override {
        faults::DisarmAll();
        ::unsetenv("TARV_DRIVE_C");
    }
    // What another user does in the middle: BBS moved aside to OLD and a
    // link to the outside folder put in its place.
    void SwapBbs() {
        fs::rename(base_ / "c" / "BBS", base_ / "c" / "OLD");
        fs::create_directory_symlink(base_ / "outside", base_ / "c" / "BBS");
    }

    filetest::TempDir dir_;
    fs::path base_;
};

TEST_F(PathSwapFaultTest, ALevelSwappedForALinkNeverLeadsOutOfTheDrive) {
    struct Case {
        const char* step;
        Call kind;
        const char* suffix;  // of the name the call is given
        const char* path;
        int result;
        const char* made;  // relative to the drive's folder; nullptr: nothing
    } cases[] = {
        // The directory made is the one the walk stood in, wherever it went.
        {"before the last level is made", Call::MakeDirectory, "NEW", "C:\\BBS\\Files\\NEW",
         platform::FileOk, "OLD/Files/NEW"},
        {"before the level below is opened", Call::Open, "Files", "C:\\BBS\\Files\\NEW",
         platform::FileOk, "OLD/Files/NEW"},
        // A level not yet opened is the link itself, which leads out.
        {"before the level is opened", Call::Open, "BBS", "C:\\BBS\\Files\\NEW",
         platform::PathNotFound, nullptr},
        {"before a level is looked for in another case", Call::Open, ".", "C:\\bbs\\files\\NEW",
         platform::PathNotFound, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        fs::remove_all(base_ / "c");
        fs::create_directories(base_ / "c" / "BBS" / "Files");
        std::set<std::string> outsideBefore = Tree(base_ / "outside");
        faults::Before(c.kind, c.suffix, [&] { SwapBbs(); });
        EXPECT_EQ(platform::MakeDirectory(c.path), c.result);
        EXPECT_FALSE(faults::BeforePending()) << "the swap never came";
        faults::DisarmAll();
        EXPECT_EQ(Tree(base_ / "outside"), outsideBefore);
        if (c.made != nullptr) {
            EXPECT_TRUE(fs::is_directory(base_ / "c" / c.made));
        }
        EXPECT_EQ(fs::current_path(), base_);
    }
}

// The same through the editor's check: the path is accepted, the directory
// is made inside the drive, and the current directory comes back.
TEST_F(PathSwapFaultTest, PathCheckMakesTheDirectoryInsideTheDrive) {
    faults::Before(Call::MakeDirectory, "UTILS", [&] { SwapBbs(); });
    EXPECT_TRUE(editor::CheckPath("C:\\BBS\\Files\\UTILS"));
    EXPECT_FALSE(faults::BeforePending());
    EXPECT_TRUE(fs::is_directory(base_ / "c" / "OLD" / "Files" / "UTILS"));
    EXPECT_EQ(Tree(base_ / "outside"), (std::set<std::string>{"Files"}));
    EXPECT_EQ(fs::current_path(), base_);
}

}  // namespace
