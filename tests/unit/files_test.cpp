// Plain file operations: result codes for missing and closed files, short
// reads, creating through links, emptying in place, case-blind names.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// GoogleTest makes a new fixture for each test, so dir_ gives each one an empty current directory
// and the plain names below cannot meet files of another test.
class FilesTest : public ::testing::Test {
  protected:
    filetest::TempDir dir_;
};

TEST_F(FilesTest, OpenAnswersWhyItFailed) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3});
    std::filesystem::create_directory("SUBDIR");
    // Starts as a plausible descriptor, so the first failure must itself set fd to -1.
    int fd = 7;
    EXPECT_EQ(platform::OpenFile("MISSING.DAT", 0x40, fd), 2);
    EXPECT_EQ(fd, -1);
    // A file stands where a folder is needed, which answers 3, not the 2 of a missing file.
    EXPECT_EQ(platform::OpenFile("PLAIN.DAT/X", 0x40, fd), 3);
    EXPECT_EQ(platform::OpenFile("SUBDIR", 0x40, fd), 5);
    EXPECT_EQ(platform::OpenFile("SUBDIR", 0x02, fd), 5);
    EXPECT_EQ(platform::OpenFile("PLAIN.DAT", 0x03, fd), 12);
    EXPECT_FALSE(std::filesystem::exists("MISSING.DAT"));
}

TEST_F(FilesTest, ClosedHandleAnswers103) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3});
    int fd = -1;
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x02, fd), 0);
    // CloseFile takes fd by reference and sets it to -1, so a second close cannot reach a
    // descriptor number the system has since given out again.
    EXPECT_EQ(platform::CloseFile(fd), 0);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(platform::CloseFile(fd), 103);
    uint8_t buffer[4];
    size_t count = 9;
    int64_t size = 9;
    EXPECT_EQ(platform::SeekFile(fd, 0), 103);
    EXPECT_EQ(platform::ReadBytes(fd, buffer, 4, count), 103);
    EXPECT_EQ(platform::WriteBytes(fd, buffer, 4, count), 103);
    EXPECT_EQ(platform::FileSize(fd, size), 103);
    EXPECT_EQ(platform::TruncateFile(fd), 103);
    EXPECT_EQ(platform::LockBytes(fd, 0, 4, true), 103);
}

TEST_F(FilesTest, ReadStopsAtTheEndWithTheCountThatCame) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3, 4, 5});
    int fd = -1;
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x40, fd), 0);
    uint8_t buffer[8] = {};
    size_t got = 0;
    // From position 3, two of the five bytes are left: 8 are asked for, 2 come, and the code is
    // still 0. It is the count that tells a caller the file ended.
    ASSERT_EQ(platform::SeekFile(fd, 3), 0);
    EXPECT_EQ(platform::ReadBytes(fd, buffer, 8, got), 0);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(buffer[0], 4);
    // A position past the end is accepted; the read there gives no bytes and no error.
    ASSERT_EQ(platform::SeekFile(fd, 4000), 0);
    EXPECT_EQ(platform::ReadBytes(fd, buffer, 8, got), 0);
    EXPECT_EQ(got, 0u);
    int64_t size = 0;
    EXPECT_EQ(platform::FileSize(fd, size), 0);
    EXPECT_EQ(size, 5);
    platform::CloseFile(fd);
}

TEST_F(FilesTest, WriteThroughReadOnlyHandleIsRefused) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3});
    int fd = -1;
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x40, fd), 0);
    uint8_t byte = 9;
    size_t put = 0;
    EXPECT_EQ(platform::WriteBytes(fd, &byte, 1, put), 5);
    EXPECT_EQ(platform::TruncateFile(fd), 5);
    platform::CloseFile(fd);
    EXPECT_EQ(ReadWholeFile("PLAIN.DAT").size(), 3u);
}

TEST_F(FilesTest, TruncateEmptiesTheSameFileInPlace) {
    WriteWholeFile("PLAIN.DAT", std::vector<uint8_t>(600, 7));
    ASSERT_EQ(::chmod("PLAIN.DAT", 0640), 0);
    struct stat before;
    ASSERT_EQ(::stat("PLAIN.DAT", &before), 0);
    int fd = -1;
    int reader = -1;
    // Opened before the file is emptied: seeing the new size through this handle shows that the
    // file itself was cut, not replaced under the same name.
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x42, reader), 0);
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x42, fd), 0);
    // Truncating must also bring the position back to the start. Left at 300, the one-byte write
    // would make a file of 301 bytes instead of 1.
    ASSERT_EQ(platform::SeekFile(fd, 300), 0);
    EXPECT_EQ(platform::TruncateFile(fd), 0);
    uint8_t byte = 1;
    size_t put = 0;
    EXPECT_EQ(platform::WriteBytes(fd, &byte, 1, put), 0);
    int64_t size = 0;
    EXPECT_EQ(platform::FileSize(reader, size), 0);
    EXPECT_EQ(size, 1);
    platform::CloseFile(fd);
    platform::CloseFile(reader);
    struct stat after;
    ASSERT_EQ(::stat("PLAIN.DAT", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST_F(FilesTest, CreateMakesOrEmptiesAFile) {
    int fd = -1;
    ASSERT_EQ(platform::CreateFile("NEW.$$$", fd), 0);
    uint8_t bytes[3] = {1, 2, 3};
    size_t put = 0;
    EXPECT_EQ(platform::WriteBytes(fd, bytes, 3, put), 0);
    EXPECT_EQ(put, 3u);
    platform::CloseFile(fd);
    EXPECT_EQ(ReadWholeFile("NEW.$$$").size(), 3u);

    ASSERT_EQ(platform::CreateFile("NEW.$$$", fd), 0);
    platform::CloseFile(fd);
    EXPECT_TRUE(ReadWholeFile("NEW.$$$").empty());
}

// One link leads to a file, the other to a name that does not exist. An open that followed links
// would empty the first target and create the second, so the targets are checked as well as the
// codes.
TEST_F(FilesTest, CreateNeverWritesThroughALink) {
    WriteWholeFile("TARGET.DAT", {1, 2, 3});
    std::filesystem::create_symlink("TARGET.DAT", "LINKED.$$$");
    std::filesystem::create_symlink("NOWHERE.DAT", "DANGLING.$$$");
    int fd = -1;
    EXPECT_NE(platform::CreateFile("LINKED.$$$", fd), 0);
    EXPECT_NE(platform::CreateFile("DANGLING.$$$", fd), 0);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(ReadWholeFile("TARGET.DAT").size(), 3u);
    EXPECT_FALSE(std::filesystem::exists("NOWHERE.DAT"));
}

TEST_F(FilesTest, CreateMeetsTheSharingModesOfOthers) {
    WriteWholeFile("HELD.$$$", {1, 2, 3});
    int holder = -1;
    ASSERT_EQ(platform::OpenFile("HELD.$$$", 0x20, holder), 0);
    int fd = -1;
    // The refusal has to come before the file is emptied: truncating as part of the open would
    // lose the three bytes even though 5 is answered.
    EXPECT_EQ(platform::CreateFile("HELD.$$$", fd), 5);
    EXPECT_EQ(ReadWholeFile("HELD.$$$").size(), 3u);
    platform::CloseFile(holder);
}

// A program the editor starts would otherwise inherit the handles and with
// them the share claims and record locks.
// What cannot be flushed (a pipe) counts as flushed; no handle is 103.
TEST_F(FilesTest, FlushAnswersForFilesPipesAndNoHandle) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3});
    int fd = -1;
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x02, fd), 0);
    EXPECT_EQ(platform::FlushToDisk(fd), 0);
    platform::CloseFile(fd);
    EXPECT_EQ(platform::FlushToDisk(fd), 103);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(platform::FlushToDisk(ends[1]), 0);
    ::close(ends[0]);
    ::close(ends[1]);
    // A bare name has no folder part, so its folder is the current directory. A folder that does
    // not exist counts as flushed too.
    EXPECT_EQ(platform::FlushDirectoryOf("PLAIN.DAT"), 0);
    EXPECT_EQ(platform::FlushDirectoryOf("NO/SUCH/FOLDER/X.DAT"), 0);
}

// Two open modes and CreateFile are each tried, since a flag missing from one of them would let
// that handle live on in a started program.
TEST_F(FilesTest, HandlesAreClosedOnExec) {
    WriteWholeFile("PLAIN.DAT", {1, 2, 3});
    int fds[3] = {-1, -1, -1};
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x40, fds[0]), 0);
    ASSERT_EQ(platform::OpenFile("PLAIN.DAT", 0x42, fds[1]), 0);
    ASSERT_EQ(platform::CreateFile("NEW.$$$", fds[2]), 0);
    for (int& fd : fds) {
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        platform::CloseFile(fd);
    }
}

struct LookupCase {
    std::vector<std::string> Files;
    std::vector<std::string> Directories;
    bool Found;
    std::string Name;
};

TEST_F(FilesTest, NamesAreFoundWithoutRegardToCase) {
    const LookupCase cases[] = {
        {{"TARVREA.DAT"}, {}, true, "TARVREA.DAT"},
        {{"tarvrea.dat"}, {}, true, "tarvrea.dat"},
        {{"TarvRea.Dat"}, {}, true, "TarvRea.Dat"},
        {{}, {"TARVREA.DAT"}, false, ""},  // a directory is no file
        {{"tarvrea.dat"}, {"TARVREA.DAT"}, true, "tarvrea.dat"},
        {{"TARVREA.DA"}, {}, false, ""},
        {{}, {}, false, ""},
    };
    for (const LookupCase& c : cases) {
        // Each case gets a directory of its own, removed at the end of the round, so names from
        // one case cannot answer for the next.
        filetest::TempDir inner;
        for (const std::string& f : c.Files)
            WriteWholeFile(f, {0});
        for (const std::string& d : c.Directories)
            std::filesystem::create_directory(d);
        std::string found;
        // The answer must carry the spelling found on disk, not the one asked for. Where a
        // directory has the exact name and a file the lower-case one, the search must pass over
        // the directory and go on.
        EXPECT_EQ(platform::FindFileCaseBlind("TARVREA.DAT", found), c.Found) << c.Name;
        if (c.Found) {
            EXPECT_EQ(found, c.Name);
        }
    }
}

// Both spellings match without regard to case, so taking the first one the directory happens to
// list could give the wrong file.
TEST_F(FilesTest, ExactSpellingComesBeforeAnyOther) {
    WriteWholeFile("TARVREA.DAT", {0});
    WriteWholeFile("tarvrea.dat", {0});
    std::string found;
    EXPECT_TRUE(platform::FindFileCaseBlind("tarvrea.dat", found));
    EXPECT_EQ(found, "tarvrea.dat");
}

// The name matches letter for letter, so the refusal must come from the kind of thing it names.
TEST_F(FilesTest, DevicesAreNotFound) {
    std::filesystem::create_symlink("/dev/null", "TARVREA.DAT");
    std::string found;
    EXPECT_FALSE(platform::FindFileCaseBlind("TARVREA.DAT", found));
}

}  // namespace
