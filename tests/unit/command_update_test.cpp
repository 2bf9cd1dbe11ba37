// The command-line update on a real TARVREA.DAT: which level lands in which
// record, and every command line or file state that must write nothing.
#include "editor/commands/command_update.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/commands/command_line.h"
#include "editor/store/area_file.h"
#include "editor/store/area_record.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;
using platform::ShortString;

// records records of a byte pattern that differs in every position, so a
// byte moved, lost or rewritten shows.
std::vector<uint8_t> Table(int records, int partial = 0) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < records * RecordSize + partial; ++i)
        bytes.push_back(static_cast<uint8_t>((i * 7 + i / RecordSize * 13) ^ 0x5A));
    return bytes;
}

// table with record index's security level set to level.
std::vector<uint8_t> WithLevel(std::vector<uint8_t> table, int index, int16_t level) {
    table[index * RecordSize] = static_cast<uint8_t>(level & 0xFF);
    table[index * RecordSize + 1] = static_cast<uint8_t>((level >> 8) & 0xFF);
    return table;
}

// The table and the command line the update is given, as start-up builds
// them.
AreaTable table;
CommandLine commandLine;
ShortString& CommandTail = commandLine.Tail;

UpdateOutcome UpdateFromCommandLine() {
    return editor::UpdateFromCommandLine(commandLine, table);
}

std::string UsageLine() {
    return editor::UsageLine(table);
}

class CommandUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::SetOutputIsTerminal(false);
        CloseAreaFile(table);
        table.Fault = {};
    }
    void TearDown() override { CloseAreaFile(table); }

    // Writes the area file and counts it, as start-up does.
    void MakeAreaFile(const std::vector<uint8_t>& bytes) {
        WriteWholeFile(AreaFileName, bytes);
        BindAreaFile();
        CountAreas(table, ReadDenyNone);
    }

    filetest::TempDir dir_;
};

TEST_F(CommandUpdateTest, LevelLandsInTheNamedAreaAndNothingElseChanges) {
    struct Case {
        const char* tail;
        int index;
        int16_t level;
    } cases[] = {
        {" /a:3 /s:20", 2, 20},
        {" /A=3 -S=20", 2, 20},
        {" /a:3/s:20", 2, 20},
        {" /a:3 /s:\"-5\"", 2, -5},
        {" /a:3 /s:+5", 2, 5},
        {" /a:3 /s:$10", 2, 16},
        {" /a:3 /s:70000", 2, 4464},
        {" /a:3 /s:$7FFFFFFF", 2, -1},
        {" /a:3 /s:0", 2, 0},
        {" /a:1 /s:1000", 0, 1000},
        {" /a:5 /s:\"-32768\"", 4, -32768},
        {" /a:\" 4 \" /s:44", 3, 44},
    };
    for (const Case& c : cases) {
        MakeAreaFile(Table(5));
        CommandTail = c.tail;
        UpdateOutcome outcome = UpdateFromCommandLine();
        EXPECT_EQ(outcome.ExitCode, 0) << c.tail;
        EXPECT_EQ(outcome.Message, "") << c.tail;
        EXPECT_EQ(ReadWholeFile(AreaFileName), WithLevel(Table(5), c.index, c.level)) << c.tail;
    }
}

// A level that is not there or cannot be read is refused like a missing
// area: one typo must not open an area to every caller.
TEST_F(CommandUpdateTest, NoExistingAreaOrNoReadableLevelWritesNothingAndSaysHow) {
    const char* tails[] = {
        " /a:0 /s:5",
        " /a:6 /s:5",
        " /a:99 /s:5",
        " /a 3 /s 20",
        " X",
        " --help",
        " -h",
        " /s:5",
        " /a:\"3 /s:20",
        " /a:-1 /s:5",
        " /a:\"-1\"",
        " /a:65539 /s:5",
        " /a:$10003",
        " /a:4294967299 /s:5",
        " /a:abc",
        " /a:3",
        " /a:3 /s 20",
        " /a:3 /s:abc",
        " /a:3 /s:",
        " /a:3 /s:-5",
        " /a:3 /s:\"\"",
        " /a:3 /s:\" \"",
        " /a:3 /s:2147483648",
        " /a:3 /s:5x",
        " /a:3 /x:20",
        " /a:3 /security:50",
    };
    for (const char* tail : tails) {
        MakeAreaFile(Table(5, 100));
        CommandTail = tail;
        UpdateOutcome outcome = UpdateFromCommandLine();
        EXPECT_EQ(outcome.ExitCode, 2) << tail;
        // The reason, then the usage; for standard error.
        EXPECT_EQ(outcome.Message.rfind("tarv: ", 0), 0u) << tail;
        EXPECT_EQ(outcome.Message.substr(outcome.Message.find('\n') + 1), UsageLine()) << tail;
        EXPECT_TRUE(outcome.OnStandardError) << tail;
        EXPECT_EQ(ReadWholeFile(AreaFileName), Table(5, 100)) << tail;
    }
}

TEST_F(CommandUpdateTest, UsageNamesTheSwitchesTheQuotingAndTheRange) {
    struct Case {
        int records;
        const char* range;
    } cases[] = {{0, "There is no area in TARVREA.DAT yet, so no AREA to name."},
                 {1, "AREA is 1"},
                 {5, "AREA is 1 to 5"}};
    for (const Case& c : cases) {
        MakeAreaFile(Table(c.records));
        std::string text = UsageLine();
        EXPECT_EQ(text.rfind("Usage: tarv ", 0), 0u) << text;
        for (const char* part : {"/a:AREA /s:LEVEL [/cmdline:FILE]", "/a:AREAS FIELD... [/n]",
                                 "/add /d:PATH /u:PATH /f:TEXT /s:LEVEL [/n]", "/import:FILE",
                                 "tarv /check", "tarv /list", "--help", "--version"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.range) << text;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LT(end - start, 80u) << text.substr(start, end - start);
    }
    MakeAreaFile({});
    CommandTail = " /a:1 /s:5";
    EXPECT_EQ(UpdateFromCommandLine().ExitCode, 2);
    EXPECT_EQ(ReadWholeFile(AreaFileName), std::vector<uint8_t>{});
}

// The host cut the file after it was counted: the last area's read comes
// short, and the update must not append a record made from what the buffer
// held before.
TEST_F(CommandUpdateTest, ReadThatDoesNotFillTheRecordWritesNothing) {
    MakeAreaFile(Table(5));
    WriteWholeFile(AreaFileName, Table(4, 100));
    CommandTail = " /a:5 /s:20";
    UpdateOutcome outcome = UpdateFromCommandLine();
    EXPECT_EQ(outcome.ExitCode, 100);
    EXPECT_EQ(outcome.Message, "Area 5 was not updated: reading it failed with error 100.");
    EXPECT_EQ(outcome.Advice,
              "tarv: the read of the record of area 5 in TARVREA.DAT came up short: the file is "
              "shorter than when tarv counted it (did another program cut it?); see the table as "
              "it is with tarv /list, then try again.");
    EXPECT_EQ(ReadWholeFile(AreaFileName), Table(4, 100));
}

// Another program holds a read lock on the record's bytes: the read works,
// the write cannot, and the failure is not reported as success.
TEST_F(CommandUpdateTest, WriteThatFailsEndsWithItsCode) {
    MakeAreaFile(Table(5));
    filetest::ChildHolder holder(
        [] { return filetest::PosixLock(AreaFileName, F_RDLCK, 2 * RecordSize, RecordSize); });
    ASSERT_TRUE(holder.Held());
    CommandTail = " /a:3 /s:20";
    UpdateOutcome outcome = UpdateFromCommandLine();
    EXPECT_NE(outcome.ExitCode, 0);
    EXPECT_EQ(outcome.Message, "Area 3 was not updated: writing it failed with error " +
                                   std::to_string(outcome.ExitCode) + ".");
    EXPECT_EQ(ReadWholeFile(AreaFileName), Table(5));
}

}  // namespace
