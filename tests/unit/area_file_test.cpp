// Record access on a real TARVREA.DAT: counting, reading and writing single
// records, the retries while another program holds the file, and the halt.
#include "editor/store/area_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "editor/commands/io_check.h"
#include "editor/store/area_record.h"
#include "editor/store/io_places.h"
#include "editor/store/record_read.h"
#include "editor/store/record_write.h"
#include "platform/files.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/browse_test_support.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using namespace tarv::editor;
using filetest::ChildHolder;
using filetest::ReadWholeFile;
using filetest::WriteWholeFile;

// records whole records, record i filled with 0x10 + i, then partial bytes
// of 0xF0.
std::vector<uint8_t> Table(int records, int partial = 0) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < records; ++i)
        bytes.insert(bytes.end(), RecordSize, static_cast<uint8_t>(0x10 + i));
    bytes.insert(bytes.end(), partial, 0xF0);
    return bytes;
}

using browsetest::AreaBuffer;
using browsetest::AreaCount;
using browsetest::browse;
using browsetest::CountAreas;
using browsetest::ReadArea;
using browsetest::table;

// The table's one open, as the tests below reach it.
void OpenAreaFile(ShareMode mode) {
    editor::OpenAreaFile(table, mode);
}
void CloseAreaFile() {
    editor::CloseAreaFile(table);
}
bool AreaFileOpen() {
    return editor::AreaFileOpen(table);
}
int AreaFileHandle() {
    return table.Open.Handle;
}

bool AreaBufferFilled() {
    return browse.Filled;
}

// The plain write of the buffer, without comparing.
int WriteArea(int16_t index) {
    return WriteAreaUnchecked(table, index, AreaBuffer);
}

// Whether the fault the table met is the runtime error result.
bool FaultIsRuntimeError(int result) {
    return table.Fault.Kind == FaultKind::RuntimeError && table.Fault.Result == result;
}

void FillBuffer(uint8_t fill) {
    std::memset(AreaBuffer.Bytes, fill, RecordSize);
}

// Whether the bytes of AreaBuffer from from up to to all hold fill.
bool BufferHolds(uint8_t fill, int from = 0, int to = RecordSize) {
    for (int i = from; i < to; ++i) {
        if (AreaBuffer.Bytes[i] != fill)
            return false;
    }
    return true;
}

// A child that holds the area file through the sharing scheme.
bool HoldDenyAll() {
    int fd = -1;
    return platform::OpenFile(AreaFileName, 0x12, fd) == 0;
}

class AreaFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::Reset();
        fake::SetOutputIsTerminal(false);
        CloseAreaFile();
        table.Fault = {};
        AreaCount = 0;
    }
    void TearDown() override { CloseAreaFile(); }

    // Writes the area file and binds it.
    void MakeAreaFile(const std::vector<uint8_t>& bytes) {
        WriteWholeFile(AreaFileName, bytes);
        BindAreaFile();
    }

    filetest::TempDir dir_;
};

using AreaFileDeathTest = AreaFileTest;

TEST_F(AreaFileTest, CountIsWholeRecordsAndLeavesTheFileOpen) {
    const int partials[] = {0, 1, 100, 255};
    for (int partial : partials) {
        MakeAreaFile(Table(3, partial));
        CountAreas(ReadDenyNone);
        EXPECT_EQ(AreaCount, 3) << partial;
        EXPECT_TRUE(AreaFileOpen());
        CloseAreaFile();
    }
    MakeAreaFile({});
    CountAreas(ReadDenyNone);
    EXPECT_EQ(AreaCount, 0);
}

// A signed 16-bit index reaches record 32766 at most: a longer file is
// counted up to there, never wrapped round to a small count.
TEST_F(AreaFileTest, CountStopsAtTheLastRecordAnIndexReaches) {
    const std::pair<int64_t, int> cases[] = {
        {32767, 32767}, {32768, 32767}, {65535, 32767}, {65536, 32767}, {65537, 32767},
    };
    for (const auto& [records, count] : cases) {
        MakeAreaFile(Table(2));
        std::filesystem::resize_file(AreaFileName, records * RecordSize + 17);
        {
            std::fstream file(AreaFileName, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(32766 * RecordSize);
            file.write(std::string(RecordSize, '\x66').data(), RecordSize);
        }
        CountAreas(ReadDenyNone);
        EXPECT_EQ(AreaCount, count) << records;
        ReadArea(32766);
        EXPECT_TRUE(BufferHolds(0x66)) << records;
        ReadArea(1);
        EXPECT_TRUE(BufferHolds(0x11)) << records;
    }
}

TEST_F(AreaFileTest, ReadFillsTheBufferAndClosesTheFile) {
    MakeAreaFile(Table(3));
    CountAreas(ReadDenyNone);
    ReadArea(1);
    EXPECT_TRUE(BufferHolds(0x11));
    EXPECT_FALSE(AreaFileOpen());
    ReadArea(2);
    EXPECT_TRUE(BufferHolds(0x12));
}

TEST_F(AreaFileTest, ReadOutsideTheRecordsLeavesTheBuffer) {
    MakeAreaFile(Table(3));
    CountAreas(ReadDenyNone);
    const int16_t indexes[] = {-1, 3, 4, 5000, INT16_MIN, INT16_MAX};
    for (int16_t index : indexes) {
        FillBuffer(0xEE);
        ReadArea(index);
        EXPECT_TRUE(BufferHolds(0xEE)) << index;
        EXPECT_FALSE(AreaFileOpen()) << index;
    }
}

TEST_F(AreaFileTest, ReadOfAnEmptyFileLeavesTheBuffer) {
    MakeAreaFile({});
    CountAreas(ReadDenyNone);
    FillBuffer(0xEE);
    ReadArea(0);
    EXPECT_TRUE(BufferHolds(0xEE));
}

TEST_F(AreaFileTest, PartialRecordLandsAtTheFrontOfTheBuffer) {
    MakeAreaFile(Table(2, 100));
    CountAreas(ReadDenyNone);
    ASSERT_EQ(AreaCount, 2);
    FillBuffer(0xEE);
    ReadArea(AreaCount);
    EXPECT_TRUE(BufferHolds(0xF0, 0, 100));
    EXPECT_TRUE(BufferHolds(0xEE, 100, RecordSize));
}

TEST_F(AreaFileTest, WriteReplacesOneRecordInPlace) {
    MakeAreaFile(Table(3));
    CountAreas(ReadDenyNone);
    FillBuffer(0x77);
    WriteArea(1);
    EXPECT_FALSE(AreaFileOpen());
    std::vector<uint8_t> expected = Table(3);
    std::fill(expected.begin() + RecordSize, expected.begin() + 2 * RecordSize, 0x77);
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
}

TEST_F(AreaFileTest, WriteAtTheCountAppends) {
    MakeAreaFile(Table(2));
    CountAreas(ReadDenyNone);
    FillBuffer(0x77);
    WriteArea(AreaCount);
    CountAreas(ReadDenyNone);
    EXPECT_EQ(AreaCount, 3);
    ReadArea(2);
    EXPECT_TRUE(BufferHolds(0x77));
    ReadArea(1);
    EXPECT_TRUE(BufferHolds(0x11));
}

TEST_F(AreaFileTest, WriteAtTheCountOverwritesAPartialRecord) {
    MakeAreaFile(Table(2, 100));
    CountAreas(ReadDenyNone);
    FillBuffer(0x77);
    WriteArea(AreaCount);
    std::vector<uint8_t> expected = Table(2);
    expected.insert(expected.end(), RecordSize, 0x77);
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
}

TEST_F(AreaFileTest, WriteOutsideTheRangeWritesNothing) {
    MakeAreaFile(Table(2));
    CountAreas(ReadDenyNone);
    FillBuffer(0x77);
    const int16_t indexes[] = {-1, 3, 4, INT16_MIN, INT16_MAX};
    for (int16_t index : indexes) {
        WriteArea(index);
        EXPECT_EQ(ReadWholeFile(AreaFileName), Table(2)) << index;
    }
}

// Filler, odd flag bytes and a length byte past the capacity travel unchanged.
TEST_F(AreaFileTest, RecordRoundTripKeepsEveryByte) {
    MakeAreaFile(Table(1));
    CountAreas(ReadDenyNone);
    AreaRecord original;
    for (int i = 0; i < RecordSize; ++i)
        original.Bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    original.Bytes[DescriptionOffset] = 200;
    original.Bytes[PreviewAreaOffset] = 9;
    original.Bytes[AccessEqualOffset] = 0xFF;
    AreaBuffer = original;
    SetSecurity(AreaBuffer, Security(AreaBuffer));
    WriteArea(0);
    FillBuffer(0);
    ReadArea(0);
    EXPECT_EQ(std::memcmp(AreaBuffer.Bytes, original.Bytes, RecordSize), 0);
    std::vector<uint8_t> onDisk = ReadWholeFile(AreaFileName);
    ASSERT_EQ(onDisk.size(), static_cast<size_t>(RecordSize));
    EXPECT_EQ(std::memcmp(onDisk.data(), original.Bytes, RecordSize), 0);
}

TEST_F(AreaFileTest, OpenModeIsBackToCompatAfterEveryOpenAndClose) {
    MakeAreaFile(Table(1));
    OpenAreaFile(WriteDenyAll);
    EXPECT_TRUE(AreaFileOpen());
    OpenAreaFile(ReadDenyNone);  // closes and opens anew
    EXPECT_TRUE(AreaFileOpen());
    CloseAreaFile();
    CloseAreaFile();
    EXPECT_FALSE(AreaFileOpen());

    std::filesystem::remove(AreaFileName);
    OpenAreaFile(WriteDenyAll);
    EXPECT_FALSE(AreaFileOpen());
    EXPECT_EQ(fake::TotalSleptMs(), 0);  // only a sharing conflict is waited on
}

TEST_F(AreaFileTest, ShareModesSelectTheirOpenModes) {
    const uint8_t expected[] = {0x20, 0x11, 0x02, 0x40, 0x41, 0x12};
    for (uint8_t mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(OpenModeFor(static_cast<ShareMode>(mode)), expected[mode]) << int(mode);
    }
    EXPECT_EQ(OpenModeFor(static_cast<ShareMode>(6)), 0x41);
    EXPECT_EQ(OpenModeFor(static_cast<ShareMode>(255)), 0x41);
}

// The wait blocks on the holder's claim rather than pausing, and gives up
// once ten seconds have gone by.
TEST_F(AreaFileTest, OpenGivesUpAfterTenSeconds) {
    MakeAreaFile(Table(2));
    ChildHolder host(HoldDenyAll);
    ASSERT_TRUE(host.Held());
    fake::Reset();
    OpenAreaFile(ReadDenyNone);
    EXPECT_FALSE(AreaFileOpen());
    EXPECT_EQ(fake::TotalSleptMs(), 0);
    host.Release();
    OpenAreaFile(ReadDenyNone);
    EXPECT_TRUE(AreaFileOpen());
}

TEST_F(AreaFileTest, ReadersOpenBesideAnotherReader) {
    MakeAreaFile(Table(2));
    ChildHolder host([] {
        int fd = -1;
        return platform::OpenFile(AreaFileName, 0x40, fd) == 0;
    });
    ASSERT_TRUE(host.Held());
    ReadArea(1);
    EXPECT_TRUE(BufferHolds(0x11));
    EXPECT_EQ(fake::TotalSleptMs(), 0);
}

// A record another program keeps locked is waited on like a held file, then
// neither read nor written; the editor carries on.
TEST_F(AreaFileTest, LockedRecordIsWaitedOnThenDropped) {
    MakeAreaFile(Table(2));
    CountAreas(ReadDenyNone);
    ChildHolder host([] { return filetest::PosixLock(AreaFileName, F_WRLCK, 256, 256); });
    ASSERT_TRUE(host.Held());
    FillBuffer(0x77);
    EXPECT_EQ(WriteArea(1), platform::LockViolation);
    EXPECT_EQ(fake::TotalSleptMs(), 0);  // blocked on the lock, no pauses
    EXPECT_EQ(WriteArea(0), platform::FileOk);
    std::vector<uint8_t> expected = Table(2);
    std::fill(expected.begin(), expected.begin() + RecordSize, 0x77);
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
    FillBuffer(0xEE);
    EXPECT_EQ(ReadArea(1), platform::LockViolation);
    EXPECT_FALSE(AreaBufferFilled());
    EXPECT_TRUE(BufferHolds(0xEE));
    ReadArea(0);
    EXPECT_TRUE(AreaBufferFilled());
}

// A host locks a record only for a moment: once it lets go, the waiting
// write lands and the waiting read sees the whole record, woken by the
// release itself rather than by a pause running out.
TEST_F(AreaFileTest, RecordLockLetGoDuringTheRetriesLetsTheTransferThrough) {
    for (bool write : {true, false}) {
        fake::Reset();
        MakeAreaFile(Table(3));
        CountAreas(ReadDenyNone);
        auto host = std::make_unique<ChildHolder>(
            [] { return filetest::PosixLock(AreaFileName, F_WRLCK, 512, 256); });
        ASSERT_TRUE(host->Held());
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            host.reset();
        });
        FillBuffer(0x55);
        int result = write ? WriteArea(2) : ReadArea(2);
        release.join();
        EXPECT_EQ(result, platform::FileOk) << write;
        EXPECT_EQ(fake::TotalSleptMs(), 0) << write;
        std::vector<uint8_t> expected = Table(3);
        if (write)
            std::fill(expected.begin() + 512, expected.end(), 0x55);
        else
            EXPECT_TRUE(BufferHolds(0x12));
        EXPECT_EQ(ReadWholeFile(AreaFileName), expected) << write;
    }
}

// While a record is read, its bytes carry a shared lock of ours, so a
// program that locks around its writes cannot change it half way.
TEST_F(AreaFileTest, ReadHoldsASharedLockOnTheRecord) {
    MakeAreaFile(Table(3));
    CountAreas(ReadDenyNone);
    OpenAreaFile(ReadDenyNone);
    int fd = AreaFileHandle();
    ASSERT_EQ(platform::LockBytes(fd, 256, RecordSize, true), platform::FileOk);
    // Our own shared lock is what a reader holds; a writer's lock is refused.
    EXPECT_FALSE(filetest::PosixLock(AreaFileName, F_WRLCK, 256, 1));
    EXPECT_TRUE(filetest::PosixLock(AreaFileName, F_RDLCK, 256, 1));
    CloseAreaFile();
    // And the read takes it itself: a writer's lock held meanwhile keeps it
    // waiting (the case above); with nobody else the read leaves no lock.
    ReadArea(1);
    EXPECT_TRUE(filetest::PosixLock(AreaFileName, F_WRLCK, 256, RecordSize));
}

// The bytes of name from offset, count of them.
std::vector<uint8_t> ReadAt(const char* name, int64_t offset, int count) {
    std::ifstream in(name, std::ios::binary);
    in.seekg(offset);
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), count);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// No index below 0 reaches the file, whatever its size: record -1 taken as
// an unsigned offset would lie just below 4 GiB.
TEST_F(AreaFileTest, NegativeIndexesTouchNothing) {
    MakeAreaFile(Table(3));
    constexpr int64_t Size = 0x100000000LL + 4096;
    std::filesystem::resize_file(AreaFileName, Size);
    {
        std::fstream file(AreaFileName, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0xFFFFFF00LL);
        file.write(std::string(RecordSize, '\x42').data(), RecordSize);
    }
    CountAreas(ReadDenyNone);
    for (int16_t index : {int16_t(-1), int16_t(-2), int16_t(INT16_MIN)}) {
        FillBuffer(0xEE);
        EXPECT_NE(ReadArea(index), platform::FileOk) << index;
        EXPECT_TRUE(BufferHolds(0xEE)) << index;
        EXPECT_FALSE(AreaBufferFilled());
        EXPECT_NE(WriteArea(index), platform::FileOk) << index;
    }
    EXPECT_EQ(std::filesystem::file_size(AreaFileName), static_cast<uintmax_t>(Size));
    EXPECT_EQ(ReadAt(AreaFileName, 0xFFFFFF00LL, RecordSize),
              std::vector<uint8_t>(RecordSize, 0x42));
    EXPECT_EQ(ReadAt(AreaFileName, 0, 3 * RecordSize), Table(3));
}

// A write goes to a record the file holds or just past its end; a record
// another program appended since the count is overwritten only by name.
TEST_F(AreaFileTest, WritesAreCheckedAgainstTheFileItself) {
    MakeAreaFile(Table(2));
    CountAreas(ReadDenyNone);
    ASSERT_EQ(AreaCount, 2);
    FillBuffer(0x99);
    EXPECT_NE(WriteArea(3), platform::FileOk);  // would leave a gap
    EXPECT_EQ(ReadWholeFile(AreaFileName), Table(2));
    EXPECT_EQ(WriteArea(2), platform::FileOk);  // appends
    EXPECT_EQ(WriteArea(3), platform::FileOk);  // appends past the count
    std::vector<uint8_t> expected = Table(2);
    expected.insert(expected.end(), 2 * RecordSize, 0x99);
    EXPECT_EQ(ReadWholeFile(AreaFileName), expected);
}

int leaseFd = -1;

// A lease holder told that someone wants the file lets it go, as a file
// server does.
void LetLeaseGo(int) {
    ::fcntl(leaseFd, F_SETLEASE, F_UNLCK);
}

// Another program's file lease refuses our open for a moment: the open is
// retried like a sharing conflict and gets in once the lease is given up.
TEST_F(AreaFileTest, FileLeaseIsWaitedOut) {
    MakeAreaFile(Table(2));
    ChildHolder host([] {
        ::signal(SIGIO, LetLeaseGo);
        leaseFd = ::open(AreaFileName, O_RDONLY);
        return leaseFd >= 0 && ::fcntl(leaseFd, F_SETLEASE, F_RDLCK) == 0;
    });
    if (!host.Held())
        GTEST_SKIP() << "leases are not available here";
    // The fake pauses cost no time; give the holder real time to let go.
    fake::SetSleepHook([](long) { ::usleep(50000); });
    OpenAreaFile(WriteDenyAll);
    EXPECT_TRUE(AreaFileOpen());
    EXPECT_GT(fake::TotalSleptMs(), 0);
    EXPECT_LT(fake::TotalSleptMs(), 10000);
    CloseAreaFile();
}

TEST_F(AreaFileTest, RegionLockKeepsOtherHandlesOut) {
    MakeAreaFile(Table(2));
    OpenAreaFile(ReadWriteCompat);
    int other = -1;
    ASSERT_EQ(platform::OpenFile(AreaFileName, 0x02, other), 0);
    uint8_t record[RecordSize] = {};
    size_t put = 0;
    LockFileRegion(AreaFileHandle(), 7, 256, RecordSize);  // no such code
    ASSERT_EQ(platform::SeekFile(other, 256), 0);
    EXPECT_EQ(platform::WriteBytes(other, record, RecordSize, put), 0);
    LockFileRegion(AreaFileHandle(), LockRegion, 256, RecordSize);
    ASSERT_EQ(platform::SeekFile(other, 256), 0);
    EXPECT_EQ(platform::WriteBytes(other, record, RecordSize, put), 33);
    LockFileRegion(AreaFileHandle(), UnlockRegion, 256, RecordSize);
    EXPECT_EQ(platform::WriteBytes(other, record, RecordSize, put), 0);
    platform::CloseFile(other);
}

TEST_F(AreaFileTest, AreaFileIsFoundWithoutRegardToCase) {
    WriteWholeFile("tarvrea.dat", Table(2));
    BindAreaFile();
    EXPECT_EQ(AreaFilePath(), "tarvrea.dat");
    CountAreas(ReadDenyNone);
    EXPECT_EQ(AreaCount, 2);
    ReadArea(1);
    EXPECT_TRUE(BufferHolds(0x11));
}

TEST_F(AreaFileTest, DirectoryIsNoAreaFile) {
    std::filesystem::create_directory(AreaFileName);
    BindAreaFile();
    EXPECT_EQ(AreaFilePath(), AreaFileName);
    OpenAreaFile(ReadDenyNone);
    EXPECT_FALSE(AreaFileOpen());
}

TEST_F(AreaFileTest, ScratchFileIsBoundToAnExistingMatchOrItsOwnName) {
    BindScratchFile();
    EXPECT_EQ(ScratchFilePath(), ScratchFileName);
    WriteWholeFile("Tarvrea.$$$", Table(3));
    BindScratchFile();
    EXPECT_EQ(ScratchFilePath(), "Tarvrea.$$$");
}

TEST_F(AreaFileTest, RuntimeErrorLineHasItsFixedForm) {
    EXPECT_EQ(RuntimeErrorLine(103, 0x00A4), "Runtime error 103 at 0000:00A4.");
    EXPECT_EQ(RuntimeErrorLine(5, 0xBEEF), "Runtime error 005 at 0000:BEEF.");
    IoCheck(0, 0x0101);  // success carries on
}

TEST_F(AreaFileDeathTest, IoCheckEndsWithTheCode) {
    EXPECT_EXIT(IoCheck(162, 0x0101), ::testing::ExitedWithCode(162), "");
}

// The store ends nothing itself: what the program ends on comes back as the
// table's fault, with the code the end gives and the place it names.
TEST_F(AreaFileTest, CountAfterAnOpenThatGaveUpIsFault103) {
    MakeAreaFile(Table(2));
    ChildHolder host(HoldDenyAll);
    ASSERT_TRUE(host.Held());
    CountAreas(ReadDenyNone);
    EXPECT_TRUE(FaultIsRuntimeError(103));
    EXPECT_EQ(table.Fault.Place, CountPlace);
}

TEST_F(AreaFileTest, ReadOfAMissingFileIsFault103) {
    BindAreaFile();
    FillBuffer(0xEE);
    EXPECT_NE(ReadArea(0), platform::FileOk);
    EXPECT_TRUE(FaultIsRuntimeError(103));
    EXPECT_EQ(table.Fault.Place, ReadAreaPlace);
    EXPECT_TRUE(BufferHolds(0xEE));
}

// Browsing works; the first change waits its 10.5 seconds and is the fault
// the run ends on, with nothing written.
TEST_F(AreaFileTest, ReadOnlyAreaFileFaultsTheFirstChange) {
    MakeAreaFile(Table(2));
    ASSERT_EQ(::chmod(AreaFileName, 0444), 0);
    CountAreas(ReadDenyNone);
    ReadArea(1);
    EXPECT_TRUE(BufferHolds(0x11));
    EXPECT_FALSE(table.Fault);
    EXPECT_NE(WriteArea(1), platform::FileOk);
    EXPECT_TRUE(FaultIsRuntimeError(103));
    EXPECT_EQ(table.Fault.Place, WriteAreaPlace);
    EXPECT_EQ(ReadWholeFile(AreaFileName), Table(2));
}

}  // namespace
