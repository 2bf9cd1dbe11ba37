// Reading and writing single records, each access opening and closing the
// file itself.
#include <cstddef>
#include <cstdint>

#include "console/console_output.h"
#include "editor/area_file.h"
#include "editor/io_check.h"
#include "editor/time_of_day.h"
#include "platform/files.h"

namespace tarv::editor {

namespace {

constexpr uint16_t ReadAreaPlace = 0x0101;
constexpr uint16_t ReadScratchPlace = 0x0102;
constexpr uint16_t WriteAreaPlace = 0x0103;
constexpr int TransferRetryMs = 625;
constexpr int16_t RetrySeconds = 10;

// Record index's byte offset: a 32-bit signed product, which the system
// takes as an unsigned position (so record -1 lies far past any data).
int32_t RecordOffset(int16_t index) {
    return static_cast<int32_t>(index) * RecordSize;
}

int64_t Position(int32_t offset) {
    return static_cast<int64_t>(static_cast<uint32_t>(offset));
}

// One attempt at a whole record; fewer bytes count as a failed read, though
// those that came stay at the front of AreaBuffer.
int ReadRecord(int handle) {
    size_t got = 0;
    int result = platform::ReadBytes(handle, AreaBuffer.Bytes, RecordSize, got);
    return result == 0 && got < RecordSize ? platform::DiskReadError : result;
}

int WriteRecord(int handle) {
    size_t put = 0;
    int result = platform::WriteBytes(handle, AreaBuffer.Bytes, RecordSize, put);
    return result == 0 && put < RecordSize ? platform::DiskWriteError : result;
}

// Repeats attempt every 625 ms while it meets a sharing conflict, until 10
// seconds have passed since start; any other failure is dropped.
template <typename Attempt>
int TransferWithRetries(double start, Attempt attempt) {
    int result;
    while ((result = attempt()) == platform::AccessDenied) {
        console::Delay(TransferRetryMs);
        if (TimeElapsed(start, RetrySeconds))
            break;
    }
    return result;
}

bool bufferFilled = false;

}  // namespace

bool AreaBufferFilled() {
    return bufferFilled;
}

int ReadArea(int16_t index) {
    OpenAreaFile(ReadDenyNone);
    int handle = AreaFileHandle();
    IoCheck(platform::SeekFile(handle, Position(RecordOffset(index))), ReadAreaPlace);
    int result = TransferWithRetries(SecondsOfDay(), [&] { return ReadRecord(handle); });
    CloseAreaFile();
    bufferFilled = result == platform::FileOk;
    return result;
}

int ReadScratchArea(int16_t index) {
    OpenScratchFile(ReadDenyNone);
    int handle = ScratchFileHandle();
    IoCheck(platform::SeekFile(handle, Position(RecordOffset(index))), ReadScratchPlace);
    int result = TransferWithRetries(SecondsOfDay(), [&] { return ReadRecord(handle); });
    CloseScratchFile();
    bufferFilled = result == platform::FileOk;
    return result;
}

// Only indexes from 0 to AreaCount are written: anything else would leave a
// gap of undefined records or write before the file.
int WriteArea(int16_t index) {
    if (index < 0 || index > AreaCount)
        return platform::FileNotOpen;
    OpenAreaFile(WriteDenyAll);
    int handle = AreaFileHandle();
    int32_t offset = RecordOffset(index);
    IoCheck(platform::SeekFile(handle, Position(offset)), WriteAreaPlace);
    double start = SecondsOfDay();
    LockFileRegion(handle, LockRegion, offset, RecordSize);
    int result = TransferWithRetries(start, [&] { return WriteRecord(handle); });
    LockFileRegion(handle, UnlockRegion, offset, RecordSize);
    CloseAreaFile();
    return result;
}

void LockFileRegion(int handle, uint8_t code, int32_t offset, int32_t length) {
    if (code != LockRegion && code != UnlockRegion)
        return;
    platform::LockBytes(handle, Position(offset), length, code == LockRegion);
}

}  // namespace tarv::editor
