// Sharing modes between open handles and processes, whole-file locks of
// programs outside the scheme, the read-only attribute, and record locks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using filetest::ChildHolder;
using filetest::DescriptionLock;
using filetest::PosixLock;

constexpr const char* File = "SHARED.DAT";
constexpr off_t EmulatorByte = 0x100000000;

class SharingTest : public ::testing::Test {
  protected:
    void SetUp() override { filetest::WriteWholeFile(File, std::vector<uint8_t>(1024, 0x41)); }
    void TearDown() override {
        for (int& fd : open_) {
            if (fd >= 0)
                platform::CloseFile(fd);
        }
    }

    // Opens File under mode and keeps the handle for the test.
    int Open(uint8_t mode) {
        int fd = -1;
        int code = platform::OpenFile(File, mode, fd);
        if (code == 0)
            open_.push_back(fd);
        return code;
    }

    // Opens File under mode, answers the code and closes it again.
    static int TryOpen(uint8_t mode) {
        int fd = -1;
        int code = platform::OpenFile(File, mode, fd);
        if (code == 0)
            platform::CloseFile(fd);
        return code;
    }

    filetest::TempDir dir_;
    std::vector<int> open_;
};

struct ModePair {
    uint8_t Held;
    uint8_t Wanted;
    int Expected;
};

// Two handles of this process, each its own open file description.
TEST_F(SharingTest, SecondHandleMeetsTheFirstHandlesMode) {
    const ModePair cases[] = {
        {0x12, 0x40, 5},                   // deny-all keeps a reader out
        {0x12, 0x02, 5}, {0x40, 0x40, 0},  // readers allowing everything coexist
        {0x40, 0x42, 0}, {0x40, 0x11, 5},  // deny-all meets an opener that reads
        {0x40, 0x02, 5},                   // compatibility meets a sharing mode
        {0x02, 0x40, 5}, {0x02, 0x02, 0},
        {0x20, 0x40, 0},                   // deny-write lets readers in
        {0x20, 0x20, 0}, {0x20, 0x41, 5},  // but no writer
        {0x20, 0x42, 5}, {0x41, 0x40, 0},
        {0x41, 0x20, 5},  // deny-write meets a writer already there
        {0x30, 0x41, 0},  // deny-read lets a writer in
        {0x30, 0x40, 5},  // but no reader
        {0x42, 0x20, 5},
    };
    for (const ModePair& c : cases) {
        int held = -1;
        ASSERT_EQ(platform::OpenFile(File, c.Held, held), 0);
        EXPECT_EQ(TryOpen(c.Wanted), c.Expected)
            << std::hex << "held 0x" << int(c.Held) << ", wanted 0x" << int(c.Wanted);
        EXPECT_EQ(platform::CloseFile(held), 0);
        EXPECT_EQ(TryOpen(c.Wanted), 0) << "claims left behind after closing";
    }
}

// A refused open takes its claims back with it.
TEST_F(SharingTest, RefusedOpenLeavesNoClaims) {
    int reader = -1;
    ASSERT_EQ(platform::OpenFile(File, 0x40, reader), 0);
    EXPECT_EQ(TryOpen(0x11), 5);
    platform::CloseFile(reader);
    EXPECT_EQ(Open(0x11), 0);
}

TEST_F(SharingTest, ChildHoldingDenyAllKeepsEveryOpenOut) {
    ChildHolder child([] {
        int fd = -1;
        return platform::OpenFile(File, 0x12, fd) == 0;
    });
    ASSERT_TRUE(child.Held());
    for (uint8_t mode : {0x40, 0x20, 0x11, 0x02})
        EXPECT_EQ(TryOpen(mode), 5) << int(mode);
    child.Release();
    EXPECT_EQ(TryOpen(0x40), 0);
}

TEST_F(SharingTest, ChildHoldingDenyWriteLetsReadersIn) {
    ChildHolder child([] {
        int fd = -1;
        return platform::OpenFile(File, 0x20, fd) == 0;
    });
    ASSERT_TRUE(child.Held());
    EXPECT_EQ(TryOpen(0x40), 0);
    EXPECT_EQ(TryOpen(0x11), 5);
    EXPECT_EQ(TryOpen(0x41), 5);
}

TEST_F(SharingTest, WholeFileExclusiveLockCountsAsDenyAll) {
    ChildHolder child([] {
        int fd = ::open(File, O_RDWR);
        return fd >= 0 && ::lockf(fd, F_TLOCK, 0) == 0;
    });
    ASSERT_TRUE(child.Held());
    for (uint8_t mode : {0x40, 0x20, 0x11, 0x02})
        EXPECT_EQ(TryOpen(mode), 5) << int(mode);
}

TEST_F(SharingTest, WholeFileSharedLockCountsAsReaderDenyingWrite) {
    ChildHolder child([] { return PosixLock(File, F_RDLCK, 0, 0); });
    ASSERT_TRUE(child.Held());
    EXPECT_EQ(TryOpen(0x40), 0);
    EXPECT_EQ(TryOpen(0x20), 0);
    EXPECT_EQ(TryOpen(0x11), 5);
    EXPECT_EQ(TryOpen(0x41), 5);
    EXPECT_EQ(TryOpen(0x02), 5);
}

// A flock(2) holder, as `flock FILE cmd` and `flock -s FILE cmd` are: the
// same as the matching whole-file POSIX lock.
TEST_F(SharingTest, FlockHoldersCountAsWholeFileLocks) {
    struct Case {
        int How;
        uint8_t Mode;
        int Expected;
    } cases[] = {
        {LOCK_EX, 0x40, 5}, {LOCK_EX, 0x20, 5}, {LOCK_EX, 0x30, 5}, {LOCK_EX, 0x11, 5},
        {LOCK_EX, 0x41, 5}, {LOCK_EX, 0x02, 5}, {LOCK_SH, 0x40, 0}, {LOCK_SH, 0x20, 0},
        {LOCK_SH, 0x30, 5}, {LOCK_SH, 0x11, 5}, {LOCK_SH, 0x41, 5}, {LOCK_SH, 0x02, 5},
    };
    for (int how : {LOCK_EX, LOCK_SH}) {
        ChildHolder child([how] {
            int fd = ::open(File, O_RDONLY);
            return fd >= 0 && ::flock(fd, how | LOCK_NB) == 0;
        });
        ASSERT_TRUE(child.Held()) << how;
        for (const Case& c : cases) {
            if (c.How == how) {
                EXPECT_EQ(TryOpen(c.Mode), c.Expected) << how << " " << int(c.Mode);
            }
        }
    }
}

// The probe is dropped at once: with our handles open, a flock of another
// open file description gets in.
TEST_F(SharingTest, OpenKeepsNoFlockProbe) {
    for (uint8_t mode : {0x40, 0x02}) {
        ASSERT_EQ(Open(mode), 0) << int(mode);
        int other = ::open(File, O_RDONLY);
        ASSERT_GE(other, 0);
        EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << int(mode);
        ::close(other);
        platform::CloseFile(open_.back());
    }
}

// The scratch copy is this program's own: its opens meet no flock holder,
// where the table's are kept out by one.
TEST_F(SharingTest, OwnFileOpensLookForNoFlockHolder) {
    ChildHolder child([] {
        int fd = ::open(File, O_RDONLY);
        return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    ASSERT_TRUE(child.Held());
    for (uint8_t mode : {0x40, 0x20, 0x12}) {
        EXPECT_EQ(TryOpen(mode), 5) << int(mode);
        int fd = -1;
        EXPECT_EQ(platform::OpenOwnFile(File, mode, fd), 0) << int(mode);
        platform::CloseFile(fd);
    }
}

// While we hold the file, a program asking for a whole-file lock is refused.
TEST_F(SharingTest, OpenHandleKeepsWholeFileLocksOut) {
    ASSERT_EQ(Open(0x40), 0);
    ChildHolder exclusive([] {
        int fd = ::open(File, O_RDWR);
        return fd >= 0 && ::lockf(fd, F_TLOCK, 0) == 0;
    });
    EXPECT_FALSE(exclusive.Held());
}

// The byte DOS emulators lock for a guest's deny mode.
TEST_F(SharingTest, EmulatorGuestsDenyModesKeepUsOut) {
    {
        ChildHolder denyAll([] { return DescriptionLock(File, F_WRLCK, EmulatorByte); });
        ASSERT_TRUE(denyAll.Held());
        EXPECT_EQ(TryOpen(0x40), 5);
    }
    ChildHolder denyWrite([] { return DescriptionLock(File, F_RDLCK, EmulatorByte); });
    ASSERT_TRUE(denyWrite.Held());
    EXPECT_EQ(TryOpen(0x40), 0);
    EXPECT_EQ(TryOpen(0x41), 5);
    EXPECT_EQ(TryOpen(0x11), 5);
}

TEST_F(SharingTest, OurDenyModesShowOnTheEmulatorsByte) {
    ASSERT_EQ(Open(0x11), 0);
    ChildHolder guest([] { return DescriptionLock(File, F_RDLCK, EmulatorByte); });
    EXPECT_FALSE(guest.Held());
    platform::CloseFile(open_.back());

    ASSERT_EQ(Open(0x20), 0);
    ChildHolder reader([] { return DescriptionLock(File, F_RDLCK, EmulatorByte); });
    EXPECT_TRUE(reader.Held());
    ChildHolder writer([] { return DescriptionLock(File, F_WRLCK, EmulatorByte); });
    EXPECT_FALSE(writer.Held());
}

// Also for root, who could write to it all the same.
TEST_F(SharingTest, ReadOnlyAttributeRefusesWriteAccess) {
    ASSERT_EQ(::chmod(File, 0444), 0);
    EXPECT_EQ(TryOpen(0x40), 0);
    EXPECT_EQ(TryOpen(0x20), 0);
    for (uint8_t mode : {0x11, 0x02, 0x41, 0x12})
        EXPECT_EQ(TryOpen(mode), 5) << int(mode);
    int fd = -1;
    EXPECT_EQ(platform::CreateFile(File, fd), 5);
    EXPECT_EQ(filetest::ReadWholeFile(File).size(), 1024u);
}

TEST_F(SharingTest, ReadOverAnotherProgramsWriteLockFails) {
    ChildHolder child([] { return PosixLock(File, F_WRLCK, 0, 256); });
    ASSERT_TRUE(child.Held());
    ASSERT_EQ(Open(0x40), 0);
    uint8_t buffer[256];
    std::memset(buffer, 0x99, sizeof buffer);
    size_t got = 7;
    EXPECT_EQ(platform::ReadBytes(open_[0], buffer, 256, got), 33);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(buffer[0], 0x99);
    ASSERT_EQ(platform::SeekFile(open_[0], 256), 0);
    EXPECT_EQ(platform::ReadBytes(open_[0], buffer, 256, got), 0);
    EXPECT_EQ(got, 256u);
    EXPECT_EQ(buffer[0], 0x41);
}

TEST_F(SharingTest, WriteOverAnotherProgramsReadLockFails) {
    ChildHolder child([] { return PosixLock(File, F_RDLCK, 256, 256); });
    ASSERT_TRUE(child.Held());
    ASSERT_EQ(Open(0x02), 0);
    uint8_t buffer[256];
    std::memset(buffer, 0x5A, sizeof buffer);
    size_t count = 0;
    ASSERT_EQ(platform::SeekFile(open_[0], 256), 0);
    EXPECT_EQ(platform::WriteBytes(open_[0], buffer, 256, count), 33);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(filetest::ReadWholeFile(File)[256], 0x41);
    ASSERT_EQ(platform::SeekFile(open_[0], 0), 0);
    EXPECT_EQ(platform::WriteBytes(open_[0], buffer, 256, count), 0);
    EXPECT_EQ(filetest::ReadWholeFile(File)[0], 0x5A);
}

// A handle's own record lock lets its own writes through and no other's.
TEST_F(SharingTest, RecordLockBelongsToItsHandle) {
    ASSERT_EQ(Open(0x02), 0);
    ASSERT_EQ(Open(0x02), 0);
    int mine = open_[0];
    int other = open_[1];
    uint8_t record[256] = {};
    size_t put = 0;
    ASSERT_EQ(platform::LockBytes(mine, 256, 256, true), 0);
    EXPECT_EQ(platform::LockBytes(other, 300, 10, true), 33);
    ASSERT_EQ(platform::SeekFile(other, 256), 0);
    EXPECT_EQ(platform::WriteBytes(other, record, 256, put), 33);
    ASSERT_EQ(platform::SeekFile(mine, 256), 0);
    EXPECT_EQ(platform::WriteBytes(mine, record, 256, put), 0);
    ASSERT_EQ(platform::LockBytes(mine, 256, 256, false), 0);
    ASSERT_EQ(platform::SeekFile(other, 256), 0);
    EXPECT_EQ(platform::WriteBytes(other, record, 256, put), 0);
}

TEST_F(SharingTest, RecordLockHeldByAnotherProcessRefusesOurLock) {
    ChildHolder child([] { return PosixLock(File, F_WRLCK, 0, 256); });
    ASSERT_TRUE(child.Held());
    ASSERT_EQ(Open(0x11), 0);
    EXPECT_EQ(platform::LockBytes(open_[0], 0, 256, true), 33);
    EXPECT_EQ(platform::LockBytes(open_[0], 256, 256, true), 0);
}

}  // namespace
