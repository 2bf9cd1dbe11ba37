// The rebuild of a restore: the table made its records alone, the backup of
// the table it replaced, and the refusal of a table no longer as the
// command read it, a record changed or one added meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "editor/store/area_file.h"
#include "editor/store/area_names.h"
#include "editor/store/rebuild.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// One letter fills the whole record, so a single letter tells records apart in the comparisons.
AreaRecord Filled(uint8_t byte) {
    AreaRecord record;
    for (uint8_t& b : record.Bytes)
        b = byte;
    return record;
}

// Lays the records end to end without header or gaps, which is the form the files are written and
// compared in.
std::vector<uint8_t> Bytes(const std::vector<AreaRecord>& records) {
    std::vector<uint8_t> bytes;
    for (const AreaRecord& record : records)
        bytes.insert(bytes.end(), record.Bytes, record.Bytes + RecordSize);
    return bytes;
}

// A replace of the table that holds old, expecting what the command read.
RebuildRequest Replace(const std::vector<AreaRecord>& read, const std::vector<AreaRecord>& made) {
    RebuildRequest request;
    request.Command = RebuildCommand::Replace;
    request.Records = made;
    // Pairs each record with its number, counted from 0. The expectation comes from read and not
    // from the disk, so a test can make the two differ.
    for (size_t i = 0; i < read.size(); ++i)
        request.Expected.push_back({static_cast<int16_t>(i), read[i]});
    return request;
}

TEST(RebuildReplace, TheTableBecomesTheRecordsAndTheBackupTheOldTable) {
    fake::Reset();
    filetest::TempDir dir;
    // Three records give way to two, so a table that was overwritten but not shortened would still
    // show 'c' at its end.
    const std::vector<AreaRecord> old = {Filled('a'), Filled('b'), Filled('c')};
    const std::vector<AreaRecord> made = {Filled('x'), Filled('y')};
    WriteWholeFile(AreaFileName, Bytes(old));
    BindAreaFile();
    BindScratchFile();
    AreaTable table;
    const RebuildOutcome outcome = RebuildTable(table, Replace(old, made));
    EXPECT_EQ(outcome.Refusal, RebuildRefusal::None);
    // The count is that of the new table, not of the three records replaced.
    EXPECT_EQ(outcome.Records, 2);
    EXPECT_EQ(ReadWholeFile(AreaFileName), Bytes(made));
    EXPECT_EQ(ReadWholeFile(ScratchFileName), Bytes(old));
    // A finished rebuild leaves no marker behind, while its backup stays.
    EXPECT_NE(::access(RebuildMarkerName, F_OK), 0);
}

TEST(RebuildReplace, ATableChangedSinceTheReadIsLeftAlone) {
    const std::vector<AreaRecord> read = {Filled('a'), Filled('b'), Filled('c')};
    // Each case differs from read in one way. With a record added, the three expected ones all
    // still match and only the extra one gives the change away; with one changed, the count is the
    // same and only 'b' against 'B' differs; with one gone, expected record 2 has no counterpart.
    const struct {
        const char* name;
        std::vector<AreaRecord> table;
    } cases[] = {
        {"a record added", {Filled('a'), Filled('b'), Filled('c'), Filled('d')}},
        {"a record changed", {Filled('a'), Filled('B'), Filled('c')}},
        {"a record gone", {Filled('a'), Filled('b')}},
    };
    for (const auto& c : cases) {
        fake::Reset();
        filetest::TempDir dir;
        WriteWholeFile(AreaFileName, Bytes(c.table));
        BindAreaFile();
        BindScratchFile();
        AreaTable table;
        const RebuildOutcome outcome = RebuildTable(table, Replace(read, {Filled('x')}));
        EXPECT_EQ(outcome.Refusal, RebuildRefusal::AreaChanged) << c.name;
        // A refused rebuild answers -1, which cannot be mistaken for a table of no records.
        EXPECT_EQ(outcome.Records, -1) << c.name;
        EXPECT_EQ(ReadWholeFile(AreaFileName), Bytes(c.table)) << c.name;
        // The refusal leaves neither a backup nor a marker, so a later look at the files finds no
        // trace of a rebuild.
        EXPECT_NE(::access(ScratchFileName, F_OK), 0) << c.name;
        EXPECT_NE(::access(RebuildMarkerName, F_OK), 0) << c.name;
    }
}

// More records than a record number reaches are not written at all.
TEST(RebuildReplace, MoreRecordsThanANumberReachesAreRefused) {
    fake::Reset();
    filetest::TempDir dir;
    // The table matches what the request expects, so the refusal can only come from the number of
    // new records.
    const std::vector<AreaRecord> old = {Filled('a')};
    WriteWholeFile(AreaFileName, Bytes(old));
    BindAreaFile();
    BindScratchFile();
    // One more than MostRecords is the smallest count that must be refused.
    const std::vector<AreaRecord> made(static_cast<size_t>(MostRecords) + 1, Filled('x'));
    AreaTable table;
    const RebuildOutcome outcome = RebuildTable(table, Replace(old, made));
    EXPECT_EQ(outcome.Refusal, RebuildRefusal::TooManyAreas);
    EXPECT_EQ(ReadWholeFile(AreaFileName), Bytes(old));
    EXPECT_NE(::access(ScratchFileName, F_OK), 0);
}

}  // namespace
