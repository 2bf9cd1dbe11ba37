// Opens on a file system that cannot hold every sharing claim.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "tests/faults/syscall_faults.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;

constexpr off_t EmulatorByte = 0x100000000;
constexpr off_t ClaimEnd = 0x100000106;

// Whether any lock of another description lies on the claim bytes.
bool ClaimsHeld(const char* name) {
    int fd = ::open(name, O_RDWR);
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = EmulatorByte;
    f.l_len = ClaimEnd - EmulatorByte;
    bool held = ::fcntl(fd, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

class SharingFaultTest : public ::testing::Test {
  protected:
    void TearDown() override { faults::DisarmAll(); }
    filetest::TempDir dir;
};

// Whichever claim the file system refuses, the open goes on with its access
// part only and keeps none of the claims it had placed.
TEST_F(SharingFaultTest, ClaimsThatCannotAllBePlacedAreAllDropped) {
    filetest::WriteWholeFile("TARVREA.DAT", std::vector<uint8_t>(512, 1));
    for (int err : {ENOLCK, EINVAL}) {
        // A deny-all open for reading and writing places its claims in two
        // ranges and the emulators' byte in a third call.
        for (int nth = 1; nth <= 3; ++nth) {
            faults::Arm(faults::Call::SetLock, "/TARVREA.DAT", nth, err);
            int fd = -1;
            EXPECT_EQ(platform::OpenFile("TARVREA.DAT", 0x12, fd), platform::FileOk) << nth;
            faults::DisarmAll();
            EXPECT_FALSE(ClaimsHeld("TARVREA.DAT")) << "claim " << nth << " errno " << err;
            platform::CloseFile(fd);
        }
    }
}

// The same open with locks working keeps its claims (the check above can
// see them).
TEST_F(SharingFaultTest, ClaimsPlacedWholeAreKept) {
    filetest::WriteWholeFile("TARVREA.DAT", std::vector<uint8_t>(512, 1));
    int fd = -1;
    ASSERT_EQ(platform::OpenFile("TARVREA.DAT", 0x12, fd), platform::FileOk);
    EXPECT_TRUE(ClaimsHeld("TARVREA.DAT"));
    platform::CloseFile(fd);
}

}  // namespace
