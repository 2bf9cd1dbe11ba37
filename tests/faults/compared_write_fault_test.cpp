// The command-line update against a record that another program changes
// before the update reads it: the update reads the record once, under the
// write's own open and the record's exclusive lock, and makes its change on
// the record as it is then, the other program's change kept.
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

// Before every read of the table another program rewrites a byte of record
// 2's description.
int changes = 0;

void ChangeBeforeEachRead(int fd, int seen) {
    const uint8_t mark = static_cast<uint8_t>(seen);
    syscall(SYS_pwrite64, fd, &mark, 1, RecordSize + 20);
    ++changes;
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
        CloseAreaFile(table);
        commandLine.Tail = " /a:2 /s:321";
    }
    void TearDown() override { faults::DisarmAll(); }
    filetest::TempDir dir;
};

// One read and one write: the change lands on the record as read, and
// nothing is read a second time to compare (the lock keeps every program
// that locks its writes out in between).
TEST_F(ComparedWriteFaultTest, TheChangeLandsOnTheRecordAsItIsWhenRead) {
    changes = 0;
    faults::BeforeRead(AreaFileName, ChangeBeforeEachRead);
    UpdateOutcome outcome = UpdateFromCommandLine();
    faults::DisarmAll();
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Message;
    EXPECT_EQ(changes, 1);
    std::vector<uint8_t> expected = Table(4);
    expected[RecordSize + 20] = 1;
    expected[RecordSize] = 321 & 0xFF;
    expected[RecordSize + 1] = 321 >> 8;
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
    EXPECT_EQ(fake::TotalSleptMs(), 0);
}

}  // namespace
