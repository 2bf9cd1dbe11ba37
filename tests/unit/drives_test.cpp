// Drive-letter paths against real folders: the settings, the case-blind
// walk, what is made and where, the refusals, and the current directory
// saved and made current again.
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/unit/file_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarv::platform;

// Every entry below folder, as paths relative to it.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        entries.insert(it->path().lexically_relative(folder).string());
    }
    return entries;
}

// How many descriptors the process holds.
size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// A temporary working folder holding drive C's folder "c" (BBS, BBS/Files,
// a file and links) and, beside it, a folder outside every drive.
class DrivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            ::unsetenv((std::string("TARV_DRIVE_") + letter).c_str());
            ::unsetenv((std::string("TARV_DRIVE_") + static_cast<char>(letter + 32)).c_str());
        }
        base_ = fs::current_path();
        root_ = base_ / "c";
        outside_ = base_ / "outside";
        fs::create_directories(root_ / "BBS" / "Files");
        fs::create_directory(outside_);
        tarv::filetest::WriteWholeFile((root_ / "file.txt").string(), {'x'});
        fs::create_directory_symlink(outside_, root_ / "Link");
        fs::create_directory_symlink(outside_ / "made", root_ / "Dangle");
        fs::create_directory_symlink(root_ / "BBS", root_ / "Inner");
        ::setenv("TARV_DRIVE_C", root_.c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"TARV_DRIVE_C", "TARV_DRIVE_E", "TARV_DRIVE_f", "TARV_DRIVE_F"})
            ::unsetenv(name);
    }

    tarv::filetest::TempDir dir_;
    fs::path base_;
    fs::path root_;
    fs::path outside_;
};

TEST_F(DrivesTest, MakeDirectoryCreatesOnlyTheLastLevelInsideTheDrive) {
    struct Case {
        std::string path;
        int result;
        const char* made;  // relative to the drive's folder; nullptr: nothing
    } cases[] = {
        {"C:\\NEW", FileOk, "NEW"},
        {"c:\\bbs\\new", FileOk, "BBS/new"},  // the parent found in any case, the level as typed
        {"C:\\BBS\\FILES", AccessDenied, nullptr},  // there already, in another case
        {"C:\\BBS", AccessDenied, nullptr},
        {"C:\\NONE\\SUB", PathNotFound, nullptr},
        {"C:\\FILE.TXT", AccessDenied, nullptr},
        {"C:\\FILE.TXT\\SUB", PathNotFound, nullptr},
        {"C:\\..", PathNotFound, nullptr},
        {"C:\\BBS\\..\\..\\ESCAPE", PathNotFound, nullptr},
        {"C:\\..\\outside\\X", PathNotFound, nullptr},
        {"C:\\BBS\\..\\UP", FileOk, "UP"},
        {"C:\\NOTHERE\\..\\TEXT", FileOk, "TEXT"},  // ".." applies to the text
        {"C:\\.\\DOT\\.", FileOk, "DOT"},
        {"C:/SLASH/", FileOk, "SLASH"},
        {"C:\\\\\\TWO//\\", FileOk, "TWO"},
        {"C:\\", AccessDenied, nullptr},
        {"C:", AccessDenied, nullptr},
        {"C:" + std::string(50, '\\'), AccessDenied, nullptr},
        {"C:\\.\\.\\./", AccessDenied, nullptr},
        {"C:\\Link", AccessDenied, nullptr},
        {"C:\\Link\\OUT", PathNotFound, nullptr},  // a link out of the drive leads nowhere
        {"C:\\Inner\\VIA", FileOk, "BBS/VIA"},     // one that stays inside is followed
        {"C:\\Dangle", AccessDenied, nullptr},     // never made through a link
        {"C:\\...", PathNotFound, nullptr},
        {"C:\\A*B", PathNotFound, nullptr},
        {"C:\\A?B", PathNotFound, nullptr},
        {"C:\\A|B", PathNotFound, nullptr},
        {"C:\\A<B>", PathNotFound, nullptr},
        {"C:\\\"Q\"", PathNotFound, nullptr},
        {"C:\\A:B", PathNotFound, nullptr},
        {"C:\\\x01X", PathNotFound, nullptr},
        {"C:\\TAB\tX", PathNotFound, nullptr},
        {"C:\\CAF\xC3\xA9", PathNotFound, nullptr},
        {"C:\\\x82T", PathNotFound, nullptr},
        {std::string("C:\\N\0UL", 6), PathNotFound, nullptr},
        {"D:\\X", InvalidDrive, nullptr},
        {"1:\\X", InvalidDrive, nullptr},
        {":\\X", PathNotFound, nullptr},
        {"\\BBS\\X", PathNotFound, nullptr},
        {"X", PathNotFound, nullptr},
        {"", PathNotFound, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("path \"" + c.path + "\"");
        std::set<std::string> before = Tree(root_);
        std::set<std::string> outsideBefore = Tree(outside_);
        EXPECT_EQ(MakeDirectory(c.path), c.result);
        std::set<std::string> after = Tree(root_);
        if (c.made != nullptr) {
            before.insert(c.made);
            EXPECT_TRUE(fs::is_directory(root_ / c.made));
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(Tree(outside_), outsideBefore);
        EXPECT_EQ(fs::current_path(), base_);
    }
    // Nothing appeared beside the drive either.
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(base_))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"c", "outside"}));
}

TEST_F(DrivesTest, MadeDirectoryHasTheUsualMode) {
    mode_t mask = ::umask(022);
    ASSERT_EQ(MakeDirectory("C:\\MODE"), FileOk);
    ::umask(mask);
    struct stat st;
    ASSERT_EQ(::stat((root_ / "MODE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(DrivesTest, FindDirectoryMatchesEachLevelWithoutRegardToCase) {
    fs::create_directory(root_ / "Mixed");
    fs::create_directory(root_ / "MIXED");
    fs::create_directories(root_ / "bbs" / "Files");  // a second spelling of BBS
    struct Case {
        std::string path;
        int result;
        std::string host;  // relative to the drive's folder
    } cases[] = {
        {"C:\\bbs\\files", FileOk, "bbs/Files"},  // exact spelling first
        {"C:\\BBS\\FILES", FileOk, "BBS/Files"},
        {"C:\\Bbs\\FILES", FileOk, "BBS/Files"},  // else the first in byte order
        {"C:\\mixed", FileOk, "MIXED"},
        {"C:\\Mixed", FileOk, "Mixed"},
        {"C:\\", FileOk, ""},
        {"C:", FileOk, ""},
        {"C:\\BBS\\FILES\\..\\..", FileOk, ""},
        {"C:\\FILE.TXT", PathNotFound, ""},
        {"C:\\NONE", PathNotFound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string host;
        ASSERT_EQ(FindDirectory(c.path, host), c.result);
        if (c.result == FileOk) {
            EXPECT_EQ(fs::path(host), c.host.empty() ? root_ : root_ / c.host);
        }
    }
}

// A link as a level is walked by its target, level by level from where it
// stands (or from the drive's folder, for a target spelled from there); a
// target that steps out of the drive, even on its way back in, leads
// nowhere. The path's own ".." goes by its text, as the PC's did.
TEST_F(DrivesTest, LinksAreWalkedByTheirTargetsInsideTheDrive) {
    fs::create_directory_symlink("BBS", root_ / "Rel");
    fs::create_directory_symlink("Rel", root_ / "Chain");
    fs::create_directory_symlink("BBS/Files", root_ / "Deep");
    fs::create_directory_symlink("../BBS/Files", root_ / "BBS" / "Up");
    fs::create_directory_symlink("../../outside", root_ / "BBS" / "Out");
    fs::create_directory_symlink("../c/BBS", root_ / "Back");
    fs::create_directory_symlink(root_ / "BBS" / ".." / "BBS", root_ / "Twice");
    fs::create_directory_symlink(root_ / ".." / "outside", root_ / "Above");
    fs::create_directory_symlink(root_, root_ / "Self");
    fs::create_directory_symlink("Loop", root_ / "Loop");
    fs::create_symlink("file.txt", root_ / "ToFile");
    struct Case {
        const char* path;
        int result;
        const char* host;  // the levels walked, relative to the drive's folder
    } cases[] = {
        {"C:\\Rel\\Files", FileOk, "BBS/Files"},
        {"C:\\rel\\files", FileOk, "BBS/Files"},  // the link found in any case too
        {"C:\\Chain", FileOk, "BBS"},
        {"C:\\BBS\\Up", FileOk, "BBS/Files"},
        {"C:\\Inner\\Files", FileOk, "BBS/Files"},
        {"C:\\Twice", FileOk, "BBS"},
        {"C:\\Self\\BBS", FileOk, "BBS"},
        {"C:\\Deep\\..", FileOk, ""},  // the text's "..", not the target's
        {"C:\\BBS\\Out", PathNotFound, nullptr},
        {"C:\\Back", PathNotFound, nullptr},
        {"C:\\Above", PathNotFound, nullptr},
        {"C:\\Link", PathNotFound, nullptr},
        {"C:\\Dangle", PathNotFound, nullptr},
        {"C:\\Loop", PathNotFound, nullptr},
        {"C:\\ToFile", PathNotFound, nullptr},
    };
    size_t openBefore = OpenDescriptors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string host;
        EXPECT_EQ(FindDirectory(c.path, host), c.result);
        if (c.host != nullptr) {
            EXPECT_EQ(fs::path(host), *c.host == '\0' ? root_ : root_ / c.host);
        }
        SavedDirectory saved;
        ASSERT_TRUE(SaveCurrentDirectory(saved));
        EXPECT_EQ(ChangeDirectory(c.path), c.result);
        if (c.host != nullptr) {
            EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / c.host));
        }
        ASSERT_EQ(RestoreCurrentDirectory(saved), FileOk);
    }
    // A level made below a link lands where the link's target is.
    std::set<std::string> outsideBefore = Tree(outside_);
    EXPECT_EQ(MakeDirectory("C:\\Deep\\NEW"), FileOk);
    EXPECT_TRUE(fs::is_directory(root_ / "BBS" / "Files" / "NEW"));
    EXPECT_EQ(MakeDirectory("C:\\BBS\\Out\\NEW"), PathNotFound);
    EXPECT_EQ(MakeDirectory("C:\\Back\\NEW"), PathNotFound);
    EXPECT_EQ(Tree(outside_), outsideBefore);
    // Every level's descriptor went with its walk.
    EXPECT_EQ(OpenDescriptors(), openBefore);
}

// An absolute link may spell the drive's folder as the setting does or by
// its real path; the walk still goes through descriptors from the drive.
TEST_F(DrivesTest, AbsoluteLinksMaySpellTheDriveEitherWay) {
    fs::create_directory_symlink(root_, base_ / "alias");
    ::setenv("TARV_DRIVE_C", (base_ / "alias").c_str(), 1);
    fs::create_directory_symlink(base_ / "alias" / "BBS", root_ / "BySetting");
    fs::create_directory_symlink(root_ / "BBS", root_ / "ByReal");
    for (const char* path : {"C:\\BySetting\\Files", "C:\\ByReal\\Files"}) {
        SCOPED_TRACE(path);
        std::string host;
        ASSERT_EQ(FindDirectory(path, host), FileOk);
        EXPECT_EQ(fs::path(host), base_ / "alias" / "BBS" / "Files");
    }
    // With the drive set by its real path the alias is another folder.
    ::setenv("TARV_DRIVE_C", root_.c_str(), 1);
    std::string host;
    EXPECT_EQ(FindDirectory("C:\\BySetting", host), PathNotFound);
    EXPECT_EQ(FindDirectory("C:\\ByReal", host), FileOk);
}

TEST_F(DrivesTest, SettingsNameTheDrives) {
    fs::create_directory(base_ / "f");
    ::setenv("TARV_DRIVE_f", (base_ / "f").c_str(), 1);
    ::setenv("TARV_DRIVE_E", (base_ / "missing").c_str(), 1);
    std::string folder;
    EXPECT_TRUE(DriveFolder('F', folder));
    EXPECT_EQ(folder, (base_ / "f").string());
    EXPECT_EQ(MakeDirectory("f:\\LOW"), FileOk);
    EXPECT_TRUE(fs::is_directory(base_ / "f" / "LOW"));
    // A folder that is not there is a drive that is not ready.
    EXPECT_EQ(MakeDirectory("E:\\X"), DriveNotReady);
    EXPECT_EQ(ChangeDirectory("E:"), DriveNotReady);
    EXPECT_FALSE(fs::exists(base_ / "missing"));
    EXPECT_FALSE(DriveFolder('G', folder));
    EXPECT_FALSE(DriveFolder('?', folder));
    // The capital letter's setting wins over the small one's.
    ::setenv("TARV_DRIVE_F", root_.c_str(), 1);
    EXPECT_TRUE(DriveFolder('f', folder));
    EXPECT_EQ(folder, root_.string());
    // An empty setting takes the drive away, C: too.
    ::setenv("TARV_DRIVE_C", "", 1);
    EXPECT_FALSE(DriveFolder('C', folder));
    EXPECT_EQ(MakeDirectory("C:\\X"), InvalidDrive);
}

TEST_F(DrivesTest, WithoutASettingDriveCIsTheRootFolder) {
    ::unsetenv("TARV_DRIVE_C");
    std::string folder;
    ASSERT_TRUE(DriveFolder('c', folder));
    EXPECT_EQ(folder, "/");
    std::string host;
    ASSERT_EQ(FindDirectory("C:\\", host), FileOk);
    EXPECT_EQ(host, "/");
    // The test's own folder, spelled through drive C.
    std::string typed = "C:" + base_.string();
    ASSERT_EQ(FindDirectory(typed, host), FileOk);
    EXPECT_TRUE(fs::equivalent(host, base_));
    ASSERT_EQ(MakeDirectory(typed + "\\VIAROOT"), FileOk);
    EXPECT_TRUE(fs::is_directory(base_ / "VIAROOT"));
    EXPECT_EQ(MakeDirectory("D:\\X"), InvalidDrive);
}

TEST_F(DrivesTest, PathsWithoutASeparatorAfterTheColonStartAtTheCurrentDirectory) {
    ASSERT_EQ(::chdir((root_ / "BBS").c_str()), 0);
    EXPECT_EQ(MakeDirectory("C:REL"), FileOk);
    EXPECT_TRUE(fs::is_directory(root_ / "BBS" / "REL"));
    EXPECT_EQ(MakeDirectory("C:..\\SIDE"), FileOk);
    EXPECT_TRUE(fs::is_directory(root_ / "SIDE"));
    EXPECT_EQ(MakeDirectory("C:..\\..\\ESCAPE"), PathNotFound);
    std::string host;
    ASSERT_EQ(FindDirectory("C:", host), FileOk);
    EXPECT_TRUE(fs::equivalent(host, root_ / "BBS"));
    ASSERT_EQ(::chdir(base_.c_str()), 0);
    // Outside the drive they start at its folder.
    EXPECT_EQ(MakeDirectory("C:TOP"), FileOk);
    EXPECT_TRUE(fs::is_directory(root_ / "TOP"));
    EXPECT_FALSE(fs::exists(base_ / "TOP"));
    EXPECT_EQ(MakeDirectory("C:.."), PathNotFound);
}

TEST_F(DrivesTest, ChangeDirectoryAndBack) {
    struct Case {
        const char* path;
        int result;
        const char* current;  // relative to the drive's folder
    } cases[] = {
        {"C:\\bbs\\files", FileOk, "BBS/Files"},
        {"C:", FileOk, ""},
        {"C:\\", FileOk, ""},
        {"C:\\NONE", PathNotFound, nullptr},
        {"C:\\FILE.TXT", PathNotFound, nullptr},
        {"C:\\..", PathNotFound, nullptr},
        {"C:\\LINK", PathNotFound, nullptr},
        {"D:", InvalidDrive, nullptr},
        {"\\BBS", PathNotFound, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SavedDirectory saved;
        ASSERT_TRUE(SaveCurrentDirectory(saved));
        EXPECT_EQ(ChangeDirectory(c.path), c.result);
        if (c.current != nullptr) {
            EXPECT_TRUE(fs::equivalent(fs::current_path(), root_ / c.current));
        } else {
            EXPECT_EQ(fs::current_path(), base_);
        }
        EXPECT_EQ(RestoreCurrentDirectory(saved), FileOk);
        EXPECT_EQ(saved.Handle, -1);
        EXPECT_EQ(fs::current_path(), base_);
    }
}

// The folder that was current comes back even when its path now names
// another folder or nothing at all.
TEST_F(DrivesTest, RestoreFindsTheSameFolderAfterARename) {
    fs::create_directory(base_ / "here");
    ASSERT_EQ(::chdir((base_ / "here").c_str()), 0);
    tarv::filetest::WriteWholeFile("mark", {'m'});
    SavedDirectory saved;
    ASSERT_TRUE(SaveCurrentDirectory(saved));
    ASSERT_EQ(ChangeDirectory("C:\\BBS"), FileOk);
    fs::rename(base_ / "here", base_ / "moved");
    fs::create_directory(base_ / "here");
    EXPECT_EQ(RestoreCurrentDirectory(saved), FileOk);
    EXPECT_TRUE(fs::exists("mark"));

    ASSERT_TRUE(SaveCurrentDirectory(saved));
    ASSERT_EQ(ChangeDirectory("C:\\"), FileOk);
    fs::rename(base_ / "moved", base_ / "gone");
    EXPECT_EQ(RestoreCurrentDirectory(saved), FileOk);
    EXPECT_TRUE(fs::exists("mark"));
    ASSERT_EQ(::chdir(base_.c_str()), 0);
}

// Random paths of the bytes that matter: whatever they make, it is inside
// the drive, and the current directory always comes back.
TEST_F(DrivesTest, AnyBytesStayInsideTheDrive) {
    const std::string parts[] = {"\\", "/", ".",    "..",   "BBS", "files",   "Link", "Dangle", "N",
                                 ":",  "*", "\x01", "\xE9", " ",   "outside", "c",    "C:"};
    uint32_t state = 2024;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    std::set<std::string> outsideBefore = Tree(outside_);
    for (int i = 0; i < 3000; ++i) {
        std::string path = next() % 8 == 0 ? "" : "C:";
        int count = static_cast<int>(next() % 8);
        for (int k = 0; k < count; ++k)
            path += parts[next() % std::size(parts)];
        SavedDirectory saved;
        ASSERT_TRUE(SaveCurrentDirectory(saved));
        MakeDirectory(path);
        ChangeDirectory(path);
        ASSERT_EQ(RestoreCurrentDirectory(saved), FileOk);
        ASSERT_EQ(fs::current_path(), base_) << path;
    }
    EXPECT_EQ(Tree(outside_), outsideBefore);
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(base_))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"c", "outside"}));
}

}  // namespace
