// The clash checks of an open: one query over the claim bytes where nobody
// else holds anything there, the exact checks where somebody does or where
// that query fails; both give the same answers.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using filetest::ChildHolder;
using filetest::DescriptionLock;

constexpr const char* File = "CLASH.DAT";
// A byte between the emulators' byte and the claim bytes that no claim uses.
constexpr off_t UnusedByte = 0x100000080;
// Never reached: the fault only counts the queries.
constexpr int CountOnly = 1000;

class ClashCheckFaultTest : public ::testing::Test {
  protected:
    void SetUp() override { filetest::WriteWholeFile(File, std::vector<uint8_t>(512, 7)); }
    void TearDown() override { faults::DisarmAll(); }

    // Opens File under mode and closes it again; the answer, and in queries
    // how many lock queries the open made.
    static int TryOpen(uint8_t mode, int& queries) {
        faults::Arm(faults::Call::QueryLock, File, CountOnly, EINVAL);
        int fd = -1;
        int code = platform::OpenFile(File, mode, fd);
        queries = faults::Calls(faults::Call::QueryLock);
        faults::DisarmAll();
        if (code == 0)
            platform::CloseFile(fd);
        return code;
    }

    filetest::TempDir dir_;
};

const uint8_t Modes[] = {0x40, 0x42, 0x20, 0x41, 0x30, 0x11, 0x12, 0x02, 0x00};

// Nobody else there: every mode gets in with a single query.
TEST_F(ClashCheckFaultTest, NobodyElseHoldingTakesOneQuery) {
    for (uint8_t mode : Modes) {
        int queries = 0;
        EXPECT_EQ(TryOpen(mode, queries), 0) << std::hex << int(mode);
        EXPECT_EQ(queries, 1) << std::hex << int(mode);
    }
}

// Another opener's claims are in the range: the exact checks decide, letting
// in what does not clash and keeping out what does.
TEST_F(ClashCheckFaultTest, SomebodyHoldingLeavesItToTheExactChecks) {
    ChildHolder child([] {
        int fd = -1;
        return platform::OpenFile(File, 0x20, fd) == 0;  // reads, denies writing
    });
    ASSERT_TRUE(child.Held());
    struct Case {
        uint8_t Mode;
        int Expected;
    };
    const Case cases[] = {{0x40, 0}, {0x20, 0}, {0x41, 5}, {0x42, 5}, {0x30, 5}, {0x02, 5}};
    for (const Case& c : cases) {
        int queries = 0;
        EXPECT_EQ(TryOpen(c.Mode, queries), c.Expected) << std::hex << int(c.Mode);
        if (c.Expected == 0) {
            EXPECT_GT(queries, 1) << std::hex << int(c.Mode);
        }
    }
}

// A lock of a program outside the scheme between the emulators' byte and
// the claims clashes with nothing: the exact checks let every mode in.
TEST_F(ClashCheckFaultTest, ForeignLockBesideTheClaimsLetsEveryModeIn) {
    ChildHolder child([] { return DescriptionLock(File, F_WRLCK, UnusedByte); });
    ASSERT_TRUE(child.Held());
    for (uint8_t mode : Modes) {
        int queries = 0;
        EXPECT_EQ(TryOpen(mode, queries), 0) << std::hex << int(mode);
        EXPECT_GT(queries, 1) << std::hex << int(mode);
    }
}

// Where the single query fails, the exact checks still answer: in with
// nobody there (the claims kept), out beside a deny-all holder.
TEST_F(ClashCheckFaultTest, FailedQueryFallsBackToTheExactChecks) {
    for (uint8_t mode : Modes) {
        faults::Arm(faults::Call::QueryLock, File, 1, EINVAL);
        int fd = -1;
        EXPECT_EQ(platform::OpenFile(File, mode, fd), 0) << std::hex << int(mode);
        EXPECT_GT(faults::Calls(faults::Call::QueryLock), 1) << std::hex << int(mode);
        faults::DisarmAll();
        int other = -1;
        EXPECT_EQ(platform::OpenFile(File, 0x12, other), 5)
            << "claims of 0x" << std::hex << int(mode) << " not kept";
        platform::CloseFile(fd);
    }
    ChildHolder child([] {
        int fd = -1;
        return platform::OpenFile(File, 0x12, fd) == 0;
    });
    ASSERT_TRUE(child.Held());
    for (uint8_t mode : Modes) {
        faults::Arm(faults::Call::QueryLock, File, 1, EINVAL);
        int fd = -1;
        EXPECT_EQ(platform::OpenFile(File, mode, fd), 5) << std::hex << int(mode);
        faults::DisarmAll();
    }
}

}  // namespace
