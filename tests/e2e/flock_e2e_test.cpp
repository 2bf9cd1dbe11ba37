// Another program's whole-file flock(2) lock on the table, as a backup
// script's `flock TARVREA.DAT cp ...` takes it: exclusive keeps every open
// out, shared (`flock -s`) lets readers in and keeps writers out, each
// waited for like any other holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"

namespace {

using tarv_e2e::Area;
using tarv_e2e::HeldTooLong;
using tarv_e2e::Holder;
using tarv_e2e::PlainRun;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::TableBytes;
using tarv_e2e::TempDir;

const std::vector<Area> TwoAreas = {
    {"Utilities", "C:\\FILES\\UTILS\\", "C:\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\FILES\\NEW\\", "C:\\UPLOAD\\", 20, 1, 0},
};

// The first seven columns of the list, its comment lines left out.
const char* const Listed =
    "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n"
    "1\t10\tequal-or-greater\tno\tUtilities\tC:\\FILES\\UTILS\\\tC:\\UPLOAD\\\n"
    "2\t20\tequal-or-greater\tyes\tNew Uploads\tC:\\FILES\\NEW\\\tC:\\UPLOAD\\\n";

// A list as `grep -v '^#' | cut -f1-7` leaves it.
std::string SevenColumns(const std::string& list) {
    std::string out;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos)
            end = list.size();
        const std::string line = list.substr(at, end - at);
        at = end + 1;
        if (line.rfind("#", 0) == 0)
            continue;
        size_t cut = 0;
        for (int tabs = 0; tabs < 7 && cut != std::string::npos; ++tabs)
            cut = line.find('\t', cut == 0 ? 0 : cut + 1);
        out += line.substr(0, cut) + "\n";
    }
    return out;
}

// A shared flock reads beside tarv's reads: the list comes while it holds.
// The update's write waits it out and gives up with 103.
TEST(FlockE2e, SharedLetsReadersInAndKeepsTheWriteOut) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(TwoAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("flock-shared", dir.File("TARVREA.DAT"), 40));
    PlainRun list = RunWithoutTerminal(dir, {"/list"});
    EXPECT_EQ(list.Code, 0) << list.Err;
    EXPECT_EQ(SevenColumns(list.Out), Listed);
    EXPECT_TRUE(holder.Running()) << "the list waited for a reader";

    PlainRun update = RunWithoutTerminal(dir, {"/a:2", "/s:50"});
    EXPECT_TRUE(holder.Running());
    EXPECT_EQ(update.Code, 103);
    EXPECT_EQ(update.Out, "Runtime error 103 at 0000:0103.\n");
    EXPECT_EQ(update.Err, HeldTooLong);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(TwoAreas));
}

// An exclusive flock is deny-all: even the list is kept out, for as long as
// the retries last.
TEST(FlockE2e, ExclusiveKeepsEveryReaderOut) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(TwoAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("flock", dir.File("TARVREA.DAT"), 40));
    PlainRun list = RunWithoutTerminal(dir, {"/list"});
    EXPECT_TRUE(holder.Running());
    EXPECT_EQ(list.Code, 103);
    EXPECT_EQ(list.Out, "");
    EXPECT_EQ(list.Err, std::string("Runtime error 103 at 0000:0104.\n") + HeldTooLong);
}

// A hold shorter than the retries is waited out, and the change lands.
TEST(FlockE2e, ShortHoldIsWaitedOutAndLands) {
    for (const char* mode : {"flock", "flock-shared"}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(TwoAreas)));
        Holder holder;
        ASSERT_TRUE(holder.Start(mode, dir.File("TARVREA.DAT"), 2)) << mode;
        PlainRun update = RunWithoutTerminal(dir, {"/a:2", "/s:50"});
        EXPECT_EQ(update.Code, 0) << mode << update.Out << update.Err;
        std::vector<Area> changed = TwoAreas;
        changed[1].Security = 50;
        EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(changed)) << mode;
    }
}

}  // namespace
