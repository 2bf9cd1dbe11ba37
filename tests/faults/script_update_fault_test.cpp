// A selection of areas one of which another program rewrites before every
// write: that area is given up after the retry time and reported, the run
// ends with its own code, and the other areas are written.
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

TEST_F(ScriptUpdateFaultTest, AnAreaThatKeepsChangingIsGivenUpTheOthersWritten) {
    std::vector<uint8_t> table(3 * RecordSize, 0x41);
    WriteWholeFile(AreaFileName, table);
    BindAreaFile();
    AreaTable areaTable;
    CountAreas(areaTable, ReadDenyNone);
    uint32_t mark = 0;
    faults::Before(faults::Call::Open, AreaFileName,
                   [&mark] { ChangeAreaTwoBeforeEachOpen(mark); });

    ScriptSwitches switches;
    switches.Areas = "all";
    switches.Fields.HasSecurity = true;
    switches.Fields.SecurityReadable = true;
    switches.Fields.Security = 321;
    EXPECT_EQ(UpdateSelectedAreas(areaTable, switches), AreaKeptChanging);
    faults::DisarmAll();
    CloseAreaFile();

    std::vector<uint8_t> after = ReadWholeFile(AreaFileName);
    ASSERT_EQ(after.size(), table.size());
    for (int area : {0, 2}) {
        EXPECT_EQ(after[area * RecordSize], 321 & 0xFF) << area;
        EXPECT_EQ(after[area * RecordSize + 1], 321 >> 8) << area;
    }
    // Area 2 keeps its level: only the other program's bytes changed there.
    EXPECT_EQ(after[RecordSize], 0x41);
    EXPECT_EQ(after[RecordSize + 1], 0x41);
    EXPECT_GT(mark, 2u) << "the change was tried again";
}

}  // namespace
