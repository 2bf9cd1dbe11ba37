// Waiting on another program's hold: a refused open or lock blocks on the
// holder's own lock and wakes when it lets go, within its slice otherwise;
// a refusal with nothing to block on says so; the probe of a held open keeps
// flock users out until the close.
#include "platform/release_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using filetest::ChildHolder;
using Clock = std::chrono::steady_clock;

constexpr const char* File = "SHARED.DAT";

class ReleaseWaitTest : public ::testing::Test {
  protected:
    void SetUp() override { filetest::WriteWholeFile(File, std::vector<uint8_t>(1024, 0x41)); }
    void TearDown() override { platform::ForgetRefusal(); }
    filetest::TempDir dir_;
};

bool HoldOpen(uint8_t mode) {
    int fd = -1;
    return platform::OpenFile(File, mode, fd) == 0;
}

struct HoldCase {
    const char* What;
    uint8_t Held;    // the child's open mode
    uint8_t Wanted;  // ours
};

// Readers wait on the emulators' byte (their descriptor can only lock
// shared), writers on the claim that clashed; flock and whole-file holders
// as the opens meet them.
const HoldCase Holds[] = {
    {"deny-all holder, reader", 0x12, 0x40},
    {"deny-all holder, writer", 0x12, 0x11},
    {"reader, deny-all writer", 0x40, 0x11},
    {"deny-write reader, writer", 0x20, 0x11},
};

TEST_F(ReleaseWaitTest, ARefusedOpenWakesWhenTheHolderLetsGo) {
    for (const HoldCase& c : Holds) {
        SCOPED_TRACE(c.What);
        auto holder = std::make_unique<ChildHolder>([&] { return HoldOpen(c.Held); });
        ASSERT_TRUE(holder->Held());
        int fd = -1;
        ASSERT_EQ(platform::OpenFile(File, c.Wanted, fd), platform::AccessDenied);
        // Still held: the slice runs out.
        EXPECT_EQ(platform::WaitForRelease(50), platform::LockViolation);
        Clock::time_point released;
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            released = Clock::now();
            holder.reset();
        });
        int result;
        int slices = 0;
        while ((result = platform::WaitForRelease(5000)) == platform::LockViolation)
            ++slices;
        const Clock::time_point woken = Clock::now();
        release.join();
        EXPECT_EQ(result, platform::FileOk);
        EXPECT_EQ(slices, 0) << "woken by the slice, not by the release";
        EXPECT_LT(woken - released, std::chrono::milliseconds(5000));
        EXPECT_EQ(platform::OpenFile(File, c.Wanted, fd), platform::FileOk);
        platform::CloseFile(fd);
    }
}

// The whole-file holders from outside the scheme.
TEST_F(ReleaseWaitTest, WholeFileAndFlockHoldersAreWaitedOnToo) {
    const std::function<bool()> holds[] = {
        [] { return filetest::PosixLock(File, F_WRLCK, 0, 0); },
        [] {
            int fd = ::open(File, O_RDONLY);
            return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        },
    };
    for (const auto& hold : holds) {
        for (uint8_t wanted : {0x40, 0x11}) {
            auto holder = std::make_unique<ChildHolder>(hold);
            ASSERT_TRUE(holder->Held());
            int fd = -1;
            ASSERT_EQ(platform::OpenFile(File, wanted, fd), platform::AccessDenied) << int(wanted);
            EXPECT_EQ(platform::WaitForRelease(50), platform::LockViolation) << int(wanted);
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                holder.reset();
            });
            EXPECT_EQ(platform::WaitForRelease(5000), platform::FileOk) << int(wanted);
            release.join();
            EXPECT_EQ(platform::OpenFile(File, wanted, fd), platform::FileOk) << int(wanted);
            platform::CloseFile(fd);
        }
    }
}

// A record lock is waited for and then kept, for the retry that follows.
TEST_F(ReleaseWaitTest, ARecordLockWaitedForIsTaken) {
    auto holder =
        std::make_unique<ChildHolder>([] { return filetest::PosixLock(File, F_WRLCK, 256, 256); });
    ASSERT_TRUE(holder->Held());
    int fd = -1;
    ASSERT_EQ(platform::OpenFile(File, 0x12, fd), platform::FileOk);
    EXPECT_EQ(platform::LockBytes(fd, 256, 256, true), platform::LockViolation);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.reset();
    });
    EXPECT_EQ(platform::WaitForRelease(5000), platform::FileOk);
    release.join();
    EXPECT_FALSE(filetest::PosixLock(File, F_RDLCK, 256, 1)) << "the lock is ours now";
    platform::CloseFile(fd);
}

// A refusal that no lock stands behind has nothing to block on.
TEST_F(ReleaseWaitTest, NothingToBlockOnIsSaid) {
    ::chmod(File, 0444);
    int fd = -1;
    EXPECT_EQ(platform::OpenFile(File, 0x11, fd), platform::AccessDenied);
    EXPECT_EQ(platform::WaitForRelease(50), platform::FileNotFound);
    platform::ForgetRefusal();
    EXPECT_EQ(platform::WaitForRelease(50), platform::FileNotFound);
}

// A held open keeps its probe: an exclusive flock is kept out for as long as
// the open lasts (a shared one too, for a write), and gets in after it.
TEST_F(ReleaseWaitTest, AHeldOpenKeepsFlockUsersOutUntilItCloses) {
    for (uint8_t mode : {0x40, 0x11}) {
        int fd = -1;
        ASSERT_EQ(platform::OpenHeldFile(File, mode, fd), platform::FileOk) << int(mode);
        int other = ::open(File, O_RDONLY);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << int(mode);
        EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB) == 0, mode == 0x40) << int(mode);
        ::flock(other, LOCK_UN);
        platform::CloseFile(fd);
        EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << int(mode);
        ::close(other);
    }
}

}  // namespace
