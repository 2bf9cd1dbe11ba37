// The command-line update against a record that another program changes
// between every read of it and the write: each try finds it changed and
// writes nothing; after the retry time the update gives up with its own code.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "editor/commands/command_line.h"
#include "editor/commands/command_update.h"
#include "editor/store/area_file.h"
#include "tests/fakes/fake_platform.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

std::vector<uint8_t> Table(int records) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < records * RecordSize; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7 + i / RecordSize * 13));
    return bytes;
}

// Reads of the table come in pairs for each try: the update's read of the
// record, then the write's own read before it writes. Before every second
// one another program rewrites a byte of record 2's description.
int changes = 0;

void ChangeBeforeTheWritesRead(int fd, int seen) {
    if (seen % 2 != 0)
        return;
    const uint8_t mark = static_cast<uint8_t>(seen);
    syscall(SYS_pwrite64, fd, &mark, 1, RecordSize + 20);
    ++changes;
}

// Before the first write's read only: the next try lands.
void ChangeOnce(int fd, int seen) {
    if (seen == 2)
        ChangeBeforeTheWritesRead(fd, seen);
}

// The table and the command line the update is given, as start-up builds
// them.
AreaTable table;
CommandLine commandLine;

UpdateOutcome UpdateFromCommandLine() {
    return editor::UpdateFromCommandLine(commandLine, table);
}

class ComparedWriteFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::SetOutputIsTerminal(false);
        WriteWholeFile(AreaFileName, Table(4));
        BindAreaFile();
        CountAreas(table, ReadDenyNone);
        CloseAreaFile();
        commandLine.Tail = " /a:2 /s:321";
    }
    void TearDown() override { faults::DisarmAll(); }
    filetest::TempDir dir;
};

TEST_F(ComparedWriteFaultTest, ARecordChangedBeforeEveryWriteIsNeverWrittenOver) {
    changes = 0;
    faults::BeforeRead(AreaFileName, ChangeBeforeTheWritesRead);
    UpdateOutcome outcome = UpdateFromCommandLine();
    faults::DisarmAll();
    EXPECT_EQ(outcome.ExitCode, AreaKeptChanging);
    EXPECT_TRUE(outcome.OnStandardError);
    EXPECT_EQ(outcome.Message, "Area 2 was not updated: another program kept changing it.");
    // Tried again and again for the retry time, never written.
    EXPECT_GE(fake::TotalSleptMs(), 10000);
    EXPECT_GT(changes, 10);
    std::vector<uint8_t> table = ReadWholeFile(AreaFileName);
    std::vector<uint8_t> expected = Table(4);
    expected[RecordSize + 20] = table[RecordSize + 20];
    EXPECT_EQ(table, expected);
}

TEST_F(ComparedWriteFaultTest, AChangeMetOnceIsTriedAgainOnTheRecordAsItIsNow) {
    faults::BeforeRead(AreaFileName, ChangeOnce);
    UpdateOutcome outcome = UpdateFromCommandLine();
    faults::DisarmAll();
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Message;
    std::vector<uint8_t> expected = Table(4);
    expected[RecordSize + 20] = 2;
    expected[RecordSize] = 321 & 0xFF;
    expected[RecordSize + 1] = 321 >> 8;
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
}

}  // namespace
