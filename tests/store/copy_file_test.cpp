// The whole-file copy and its five results, on real files.
#include "editor/store/copy_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/store/area_file.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// count bytes of a pattern that repeats neither every block nor every record.
std::vector<uint8_t> Pattern(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class CopyFileTest : public ::testing::Test {
  protected:
    void SetUp() override { fake::Reset(); }
    filetest::TempDir dir;
};

TEST_F(CopyFileTest, ResultsForEachOutcome) {
    StoreFault fault;
    WriteWholeFile("SOURCE.DAT", Pattern(3000));
    std::filesystem::create_directory("folder");
    struct Case {
        const char* Source;
        const char* Target;
        uint8_t Result;
    };
    const Case cases[] = {
        {"SOURCE.DAT", "SOURCE.DAT", CopySameName},
        {"MISSING.DAT", "COPY.DAT", CopyNoSource},
        {"SOURCE.DAT", "NO/SUCH/COPY.DAT", CopyNoTarget},
        {"SOURCE.DAT", "/dev/full", CopyTargetFull},
        {"SOURCE.DAT", "COPY.DAT", CopyDone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopyFile(c.Source, c.Target, fault), c.Result) << c.Source << " -> " << c.Target;
    }
    // Nothing waits: none of these is another program's hold.
    EXPECT_EQ(fake::TotalSleptMs(), 0);
    EXPECT_EQ(ReadWholeFile("SOURCE.DAT"), Pattern(3000));
    // A folder in the target's place refuses access, which is how a sharing
    // conflict shows too: waited on (with nothing to block on, in short
    // pauses), then given up after ten seconds.
    EXPECT_EQ(CopyFile("SOURCE.DAT", "folder", fault), CopyNoTarget);
    EXPECT_EQ(fake::TotalSleptMs(), 10000);
}

// A length that is no multiple of the block, and an existing longer target,
// end byte for byte equal to the source.
TEST_F(CopyFileTest, CopiesEveryByteOverALongerTarget) {
    StoreFault fault;
    for (size_t size : {size_t(0), size_t(1), size_t(2048), size_t(5000)}) {
        WriteWholeFile("SOURCE.DAT", Pattern(size));
        WriteWholeFile("COPY.DAT", std::vector<uint8_t>(9000, 0xEE));
        ASSERT_EQ(CopyFile("SOURCE.DAT", "COPY.DAT", fault), CopyDone) << size;
        EXPECT_EQ(ReadWholeFile("COPY.DAT"), Pattern(size)) << size;
    }
}

// The scratch copy is never written through a link.
TEST_F(CopyFileTest, TargetLinkIsRefusedUnlessItIsTheAreaTable) {
    StoreFault fault;
    WriteWholeFile("SOURCE.DAT", Pattern(600));
    WriteWholeFile("elsewhere", Pattern(10));
    std::filesystem::create_symlink("elsewhere", "TARVREA.$$$");
    EXPECT_EQ(CopyFile("SOURCE.DAT", "TARVREA.$$$", fault), CopyNoTarget);
    EXPECT_EQ(ReadWholeFile("elsewhere"), Pattern(10));
}

}  // namespace
