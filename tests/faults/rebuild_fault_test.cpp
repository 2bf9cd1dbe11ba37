// Insert and purge meeting failures in the middle of their rebuild: every
// way the program ends early leaves the whole table in TARVREA.DAT.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/area_file.h"
#include "editor/insert_area.h"
#include "editor/purge_area.h"
#include "tests/fakes/fake_platform.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/browse_test_support.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// records whole records, record i filled with 0x10 + i.
std::vector<uint8_t> Table(int records) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < records; ++i)
        bytes.insert(bytes.end(), RecordSize, static_cast<uint8_t>(0x10 + i));
    return bytes;
}

// The table without record index.
std::vector<uint8_t> Without(const std::vector<uint8_t>& table, int index) {
    std::vector<uint8_t> bytes = table;
    bytes.erase(bytes.begin() + index * RecordSize, bytes.begin() + (index + 1) * RecordSize);
    return bytes;
}

using browsetest::AreaCount;
using browsetest::browse;
using browsetest::CountAreas;
using browsetest::CurrentArea;
using browsetest::ReadArea;

void PurgeArea() {
    editor::PurgeArea(browse);
}

void InsertArea() {
    editor::InsertArea(browse);
}

class RebuildFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::SetHaveTerminal(true);
        ::setenv("TARV_DRIVE_C", std::filesystem::current_path().c_str(), 1);
        std::filesystem::create_directory("DL");
    }
    void TearDown() override {
        faults::DisarmAll();
        ::unsetenv("TARV_DRIVE_C");
    }
    // Starts on a table of records areas, as the program does.
    void StartOn(int records) {
        original = Table(records);
        WriteWholeFile(AreaFileName, original);
        BindAreaFile();
        CountAreas(ReadDenyNone);
        CurrentArea = 0;
        ReadArea(0);
    }
    // The purge of area n, confirmed.
    static void Purge(int n) {
        fake::PushText(std::to_string(n) + "\r");
        fake::PushChar('Y');
        PurgeArea();
    }
    filetest::TempDir dir;
    std::vector<uint8_t> original;
};

// A record write that fails for want of room, and a scratch read that fails
// outright, end with the fatal message after the table is put back.
TEST_F(RebuildFaultTest, FailedStepOfAPurgeEndsWithTheTableBack) {
    struct Case {
        faults::Call Kind;
        const char* File;
        int Nth;
        int Err;
    };
    const Case cases[] = {
        {faults::Call::Write, "/TARVREA.DAT", 3, ENOSPC},
        {faults::Call::Write, "/TARVREA.DAT", 1, EIO},
        {faults::Call::Read, "/TARVREA.$$$", 4, EIO},
    };
    for (const Case& c : cases) {
        StartOn(6);
        EXPECT_EXIT(
            {
                faults::Arm(c.Kind, c.File, c.Nth, c.Err);
                Purge(2);
            },
            ::testing::ExitedWithCode(1), "")
            << c.File << " " << c.Nth;
        EXPECT_EQ(ReadWholeFile(AreaFileName), original) << c.File << " " << c.Nth;
        EXPECT_EQ(ReadWholeFile(ScratchFileName), original);
    }
}

// The same for an insertion, whose new record is written between the
// copied ones.
TEST_F(RebuildFaultTest, FailedStepOfAnInsertionEndsWithTheTableBack) {
    for (int nth : {1, 2, 3, 4}) {
        StartOn(4);
        EXPECT_EXIT(
            {
                faults::Arm(faults::Call::Write, "/TARVREA.DAT", nth, ENOSPC);
                fake::PushText("2\rC:\\DL\rC:\\DL\rNew\r30\r");
                InsertArea();
            },
            ::testing::ExitedWithCode(1), "")
            << nth;
        EXPECT_EQ(ReadWholeFile(AreaFileName), original) << nth;
    }
}

// An area file that cannot be opened in the middle of the rebuild ends the
// program through the check-and-halt rule, again after the copy back.
TEST_F(RebuildFaultTest, HaltInTheMiddleEndsWithTheTableBack) {
    StartOn(5);
    EXPECT_EXIT(
        {
            // The purge counts, reads and copies the area file, then opens
            // it twice before its first write.
            faults::Arm(faults::Call::Open, "TARVREA.DAT", 6, EIO);
            Purge(1);
        },
        ::testing::ExitedWithCode(103), "");
    EXPECT_EQ(ReadWholeFile(AreaFileName), original);
}

// Ctrl-Break at a question of the insertion's dialogue ends with 255, the
// table whole again.
TEST_F(RebuildFaultTest, BreakDuringTheInsertionsDialogueEndsWithTheTableBack) {
    StartOn(5);
    EXPECT_EXIT(
        {
            fake::PushText("3\rC:\\DL\r");
            fake::PushBreak();
            InsertArea();
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadWholeFile(AreaFileName), original);
}

// When the copy back fails as well, the end says so; the scratch copy still
// holds every area.
TEST_F(RebuildFaultTest, FailedCopyBackEndsWithItsOwnMessage) {
    StartOn(5);
    EXPECT_EXIT(
        {
            faults::Arm(faults::Call::Write, "/TARVREA.DAT", 2, ENOSPC, true);
            Purge(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(ScratchFileName), original);
}

// A refused emptying leaves the table as it was, with the message; nothing
// is copied back over it.
TEST_F(RebuildFaultTest, RefusedEmptyingLeavesTheTable) {
    StartOn(3);
    EXPECT_EXIT(
        {
            faults::Arm(faults::Call::Truncate, "/TARVREA.DAT", 1, EIO);
            Purge(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(AreaFileName), original);
    EXPECT_EQ(ReadWholeFile(ScratchFileName), original);
}

// The backup is on the disk before the table is emptied: a fresh copy (made
// under its own name before it takes the backup's), or the folder that holds
// its name, that cannot be flushed stops the purge before the table is
// touched. A copy back that cannot be flushed ends with
// its own message, the backup whole.
TEST_F(RebuildFaultTest, CopiesThatCannotReachTheDiskAreFailedCopies) {
    const std::string folder = "/" + std::filesystem::current_path().filename().string();
    for (const std::string& file : {std::string("/TARVREA.$$N"), folder}) {
        StartOn(5);
        EXPECT_EXIT(
            {
                faults::Arm(faults::Call::Sync, file.c_str(), 1, EIO);
                Purge(2);
            },
            ::testing::ExitedWithCode(1), "")
            << file;
        EXPECT_EQ(ReadWholeFile(AreaFileName), original) << file;
    }
    StartOn(4);
    EXPECT_EXIT(
        {
            faults::Arm(faults::Call::Sync, "/TARVREA.DAT", 1, EIO);
            fake::PushText("3\rC:\\DL\r");
            fake::PushChar(27);
            InsertArea();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(ScratchFileName), original);
}

// Without a fault the same purge removes the area (the cases above do fail
// for the reason they name).
TEST_F(RebuildFaultTest, PurgeWithoutAFaultRemovesTheArea) {
    StartOn(6);
    Purge(2);
    EXPECT_EQ(ReadWholeFile(AreaFileName), Without(original, 1));
    EXPECT_EQ(AreaCount, 5);
}

// A table with more records than a record number reaches is not rebuilt:
// the purge changes nothing.
TEST_F(RebuildFaultTest, TableBeyondTheRecordNumbersIsNotRebuilt) {
    std::vector<uint8_t> big(static_cast<size_t>(MostRecords + 1) * RecordSize, 0x33);
    WriteWholeFile(AreaFileName, big);
    BindAreaFile();
    CountAreas(ReadDenyNone);
    ASSERT_EQ(AreaCount, MostRecords);
    CurrentArea = 0;
    Purge(1);
    EXPECT_EQ(std::filesystem::file_size(AreaFileName), big.size());
    EXPECT_EQ(ReadWholeFile(AreaFileName), big);
}

// An abandoned insertion on a table that is a link to the board's real one
// copies back through the link; only the scratch copy refuses links.
TEST_F(RebuildFaultTest, AbandonedInsertionCopiesBackThroughALink) {
    original = Table(4);
    std::filesystem::create_directory("board");
    WriteWholeFile("board/REAL.DAT", original);
    std::filesystem::create_symlink("board/REAL.DAT", AreaFileName);
    BindAreaFile();
    CountAreas(ReadDenyNone);
    CurrentArea = 0;
    ReadArea(0);
    fake::PushText("2\rC:\\DL\rC:\\DL\r");
    fake::PushChar(27);
    InsertArea();
    EXPECT_TRUE(std::filesystem::is_symlink(AreaFileName));
    EXPECT_EQ(ReadWholeFile("board/REAL.DAT"), original);
    EXPECT_EQ(AreaCount, 4);
}

}  // namespace
