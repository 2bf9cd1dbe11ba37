// Changes of many records through one open, and the whole table read in
// blocks: what lands where, what each index is told, and that the count's
// open is the one used.
#include "editor/store/area_change.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/store/area_file.h"
#include "editor/store/area_names.h"
#include "editor/store/record_read.h"
#include "platform/files.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

std::vector<uint8_t> Table(int records, int trailing = 0) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < records * RecordSize + trailing; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7 + i / RecordSize * 13));
    return bytes;
}

class AreaChangeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        BindAreaFile();
    }
    filetest::TempDir dir;
};

// Sets the level to 700 + the record's first byte, so each record's
// change depends on what was read there.
std::optional<AreaRecord> LevelFromFirstByte(const AreaRecord& record) {
    AreaRecord changed = record;
    SetSecurity(changed, static_cast<int16_t>(700 + record.Bytes[0]));
    return changed;
}

TEST_F(AreaChangeTest, EachIndexIsChangedOnceAndToldItsOutcomeInOrder) {
    WriteWholeFile(AreaFileName, Table(10));
    AreaTable table;
    CountAreasForAction(table, table.WriteMode);
    const std::vector<int16_t> indexes = {7, 1, 2, 3, 12, 2, 9};
    const std::vector<AreaChangeOutcome> outcomes = ChangeAreas(table, indexes, LevelFromFirstByte);
    ASSERT_EQ(outcomes.size(), indexes.size());
    for (size_t i = 0; i < indexes.size(); ++i) {
        const bool exists = indexes[i] < 10;
        EXPECT_EQ(outcomes[i].Result, exists ? platform::FileOk : platform::DiskReadError) << i;
        EXPECT_EQ(outcomes[i].Written, exists) << i;
        EXPECT_EQ(outcomes[i].Reading, !exists) << i;
    }
    std::vector<uint8_t> expected = Table(10);
    for (int index : {1, 2, 3, 7, 9}) {
        const size_t at = static_cast<size_t>(index) * RecordSize;
        const int level = 700 + expected[at];
        expected[at] = static_cast<uint8_t>(level & 0xFF);
        expected[at + 1] = static_cast<uint8_t>(level >> 8);
    }
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
    EXPECT_FALSE(AreaFileOpen(table)) << "closed after the action";
}

// Nothing to change means nothing written, and a record whose change gives
// the same bytes is not written either.
TEST_F(AreaChangeTest, UnchangedRecordsAreNotWritten) {
    WriteWholeFile(AreaFileName, Table(4));
    AreaTable table;
    CountAreasForAction(table, table.WriteMode);
    std::vector<AreaChangeOutcome> outcomes =
        ChangeAreas(table, {0, 1}, [](const AreaRecord&) { return std::optional<AreaRecord>(); });
    for (const AreaChangeOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.Result, platform::FileOk);
        EXPECT_FALSE(outcome.Written);
    }
    EXPECT_EQ(ReadWholeFile(AreaFileName), Table(4));
}

// The whole table comes in one read per block, trailing bytes left out but
// counted in the size, through the count's own open.
TEST_F(AreaChangeTest, TheWholeTableIsReadInBlocksUnderOneOpen) {
    for (int records : {0, 1, 1023, 1024, 1025, 2500}) {
        WriteWholeFile(AreaFileName, Table(records, 100));
        AreaTable table;
        CountAreasForAction(table, table.WholeReadMode);
        const int handle = table.Open.Handle;
        ASSERT_GE(handle, 0);
        std::vector<AreaRecord> read;
        int64_t size = 0;
        int failed = -1;
        EXPECT_EQ(ReadWholeTable(table, table.WholeReadMode, read, size, failed), platform::FileOk);
        EXPECT_EQ(size, static_cast<int64_t>(records) * RecordSize + 100) << records;
        ASSERT_EQ(read.size(), static_cast<size_t>(records));
        const std::vector<uint8_t> bytes = Table(records);
        for (int r = 0; r < records; ++r) {
            ASSERT_EQ(std::vector<uint8_t>(read[r].Bytes, read[r].Bytes + RecordSize),
                      std::vector<uint8_t>(bytes.begin() + r * RecordSize,
                                           bytes.begin() + (r + 1) * RecordSize))
                << records << " records, record " << r;
        }
        EXPECT_FALSE(AreaFileOpen(table));
    }
}

}  // namespace
