// A selection of areas changed through the one open the count at start
// made: another program that rewrites area 2 before every open of the table
// never gets to, and every area is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/commands/command_update.h"
#include "editor/commands/script_update.h"
#include "editor/store/area_file.h"
#include "tests/fakes/fake_platform.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

class ScriptUpdateFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        ::setenv("TARV_DRIVE_C", std::filesystem::current_path().c_str(), 1);
    }
    void TearDown() override {
        faults::DisarmAll();
        ::unsetenv("TARV_DRIVE_C");
    }
    filetest::TempDir dir;
};

// Another program's change of a byte of area 2 that no field switch sets,
// made again before every open of the table.
void ChangeAreaTwoBeforeEachOpen(uint32_t& mark) {
    int fd = ::open(AreaFileName, O_WRONLY);
    ++mark;
    if (fd >= 0) {
        if (::pwrite(fd, &mark, sizeof mark, RecordSize + 20) != sizeof mark) {
        }
        ::close(fd);
    }
    faults::Before(faults::Call::Open, AreaFileName,
                   [&mark] { ChangeAreaTwoBeforeEachOpen(mark); });
}

TEST_F(ScriptUpdateFaultTest, EveryAreaIsWrittenThroughTheCountsOpen) {
    std::vector<uint8_t> table(3 * RecordSize, 0x41);
    WriteWholeFile(AreaFileName, table);
    BindAreaFile();
    AreaTable areaTable;
    CountAreasForAction(areaTable, areaTable.WriteMode);
    uint32_t mark = 0;
    faults::Before(faults::Call::Open, AreaFileName,
                   [&mark] { ChangeAreaTwoBeforeEachOpen(mark); });

    ScriptSwitches switches;
    switches.Areas = "all";
    switches.Fields.HasSecurity = true;
    switches.Fields.SecurityReadable = true;
    switches.Fields.Security = 321;
    EXPECT_EQ(UpdateSelectedAreas(areaTable, switches), 0);
    faults::DisarmAll();
    CloseAreaFile(areaTable);

    std::vector<uint8_t> after = ReadWholeFile(AreaFileName);
    ASSERT_EQ(after.size(), table.size());
    for (int area : {0, 1, 2}) {
        EXPECT_EQ(after[area * RecordSize], 321 & 0xFF) << area;
        EXPECT_EQ(after[area * RecordSize + 1], 321 >> 8) << area;
    }
    EXPECT_EQ(after[RecordSize + 20], 0x41);
    EXPECT_EQ(mark, 0u) << "the table was opened again";
}

}  // namespace
