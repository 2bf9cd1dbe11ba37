// Insert and purge meeting failures in the middle of their rebuild: every
// way the program ends early leaves the whole table in TARVREA.DAT.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/commands/script_replace.h"
#include "editor/fields/listed_record.h"
#include "editor/program/store_end.h"
#include "editor/screens/insert_area.h"
#include "editor/screens/purge_area.h"
#include "editor/store/area_file.h"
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

// The command, then what the program does with a fault it hands back: the
// end, with the guard the rebuild left armed run on the way out.
void PurgeArea() {
    editor::PurgeArea(browse);
    EndOnStoreFault(browse.Table.Fault);
}

void InsertArea() {
    editor::InsertArea(browse);
    EndOnStoreFault(browse.Table.Fault);
}

class RebuildFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::SetHaveTerminal(true);
        ::setenv("TARV_DRIVE_C", std::filesystem::current_path().c_str(), 1);
        std::filesystem::create_directory("DL");
        GuardOnEnd(browsetest::table);
        browsetest::table.Fault = {};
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

// The one write of the new table failing for want of room or outright, and
// its flush failing, end with the fatal message after the old table is put
// back through the hold.
TEST_F(RebuildFaultTest, FailedStepOfAPurgeEndsWithTheTableBack) {
    struct Case {
        faults::Call Kind;
        const char* File;
        int Nth;
        int Err;
    };
    const Case cases[] = {
        {faults::Call::Write, "/TARVREA.DAT", 1, ENOSPC},
        {faults::Call::Write, "/TARVREA.DAT", 1, EIO},
        {faults::Call::Sync, "/TARVREA.DAT", 1, EIO},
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
        EXPECT_FALSE(std::filesystem::exists("TARVREA.$$J"));
    }
}

// The same for an insertion, whose new record goes in with the others; a
// refused emptying leaves the table as it was.
TEST_F(RebuildFaultTest, FailedStepOfAnInsertionEndsWithTheTableBack) {
    for (faults::Call kind : {faults::Call::Write, faults::Call::Truncate, faults::Call::Sync}) {
        StartOn(4);
        EXPECT_EXIT(
            {
                faults::Arm(kind, "/TARVREA.DAT", 1, ENOSPC);
                fake::PushText("2\rC:\\DL\rC:\\DL\rNew\r30\r");
                InsertArea();
            },
            ::testing::ExitedWithCode(1), "")
            << static_cast<int>(kind);
        EXPECT_EQ(ReadWholeFile(AreaFileName), original) << static_cast<int>(kind);
    }
}

// A restore is the same rebuild: its one write failing, the emptying
// refused or the flush failing end with the fatal message and the old table
// on the disk, the backup beside it.
TEST_F(RebuildFaultTest, FailedStepOfARestoreEndsWithTheTableBack) {
    for (faults::Call kind : {faults::Call::Write, faults::Call::Truncate, faults::Call::Sync}) {
        StartOn(3);
        ImportInput input;
        input.Taken = true;
        input.Label = "areas.txt";
        for (int i = 0; i < 5; ++i) {
            AreaRecord record{};
            std::memset(record.Bytes, 0x40 + i, RecordSize);
            ImportedArea area;
            area.Listed = ListRecord(record);
            input.Areas.push_back(area);
        }
        EXPECT_EXIT(
            {
                faults::Arm(kind, "/TARVREA.DAT", 1, ENOSPC);
                ReplaceAreas(browse.Table, input, false);
                EndOnStoreFault(browse.Table.Fault);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "")
            << static_cast<int>(kind);
        EXPECT_EQ(ReadWholeFile(AreaFileName), original) << static_cast<int>(kind);
        EXPECT_EQ(ReadWholeFile(ScratchFileName), original) << static_cast<int>(kind);
    }
}

// A table that cannot be read through the hold ends the program through
// the check-and-halt rule before anything is changed or copied.
TEST_F(RebuildFaultTest, UnreadableTableEndsBeforeAnythingChanges) {
    StartOn(5);
    EXPECT_EXIT(
        {
            // The purge reads the area it asks about, then the whole table.
            faults::Arm(faults::Call::Read, "/TARVREA.DAT", 2, EIO);
            Purge(1);
        },
        ::testing::ExitedWithCode(162), "");
    EXPECT_EQ(ReadWholeFile(AreaFileName), original);
    EXPECT_FALSE(std::filesystem::exists("TARVREA.$$J"));
    EXPECT_FALSE(std::filesystem::exists("TARVREA.$$N"));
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

// When putting the old table back fails as well, the end says so; the
// backup still holds every area, and the marker stays for the next start.
TEST_F(RebuildFaultTest, FailedCopyBackEndsWithItsOwnMessage) {
    StartOn(5);
    EXPECT_EXIT(
        {
            faults::Arm(faults::Call::Write, "/TARVREA.DAT", 1, ENOSPC, true);
            Purge(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(ScratchFileName), original);
    EXPECT_TRUE(std::filesystem::exists("TARVREA.$$J"));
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
// touched. A new table that cannot be flushed is put back, the backup
// whole.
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
            fake::PushText("3\rC:\\DL\rC:\\DL\rNew\r30\r");
            InsertArea();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadWholeFile(AreaFileName), original);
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
// leaves the link and the real table as they were, and makes no backup.
TEST_F(RebuildFaultTest, AbandonedInsertionLeavesALinkedTable) {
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
    EXPECT_FALSE(std::filesystem::exists(ScratchFileName));
    EXPECT_EQ(AreaCount, 4);
}

}  // namespace
