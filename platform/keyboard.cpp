// The keyboard over standard input: pending bytes decoded into keys and
// pointer reports.
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace tarv::platform {
namespace {

constexpr int kInputFd = 0;
constexpr int kDefaultEscapeMs = 25;
constexpr int kLongestEscapeMs = 2000;
constexpr size_t kBufferSize = 512;

// Bytes read but not yet decoded, and the keys decoded but not yet taken.
uint8_t PendingBytes[kBufferSize];
size_t PendingCount = 0;
bool PendingTimedOut = false;  // every pending byte has outlived the escape time
std::deque<KeyPress> ReadyKeys;

// The pointer as its reports leave it. Its place moves by the reported
// motion from where PlacePointer put it, kept on the grid.
struct PointerTrack {
    bool On = false;
    bool LeftDown = false, RightDown = false;
    bool LeftPressed = false, RightPressed = false;  // since the last reading
    bool Seen = false;                               // a report gave Column, Row
    int SeenColumn = 0, SeenRow = 0;
    int Column = 0, Row = 0;
};
PointerTrack Pointer;

constexpr int kGridColumns = 80;
constexpr int kGridRows = 25;
constexpr int kMotionBit = 32;
constexpr int kWheelBits = 64 | 128;

// The wait for the rest of a sequence: TARV_ESCDELAY ms, else 25 ms.
int EscapeTimeMs() {
    static const int escapeMs = [] {
        const char* text = std::getenv("TARV_ESCDELAY");
        if (text == nullptr || *text == '\0') {
            return kDefaultEscapeMs;
        }
        char* end = nullptr;
        long value = std::strtol(text, &end, 10);
        if (*end != '\0' || value < 0 || value > kLongestEscapeMs) {
            return kDefaultEscapeMs;
        }
        return static_cast<int>(value);
    }();
    return escapeMs;
}

// The terminal's Backspace byte (VERASE), read once.
uint8_t EraseByte() {
    static const uint8_t erase = [] {
        termios settings{};
        if (isatty(kInputFd) && tcgetattr(kInputFd, &settings) == 0 &&
            settings.c_cc[VERASE] != _POSIX_VDISABLE) {
            return static_cast<uint8_t>(settings.c_cc[VERASE]);
        }
        return kDefaultEraseByte;
    }();
    return erase;
}

// A terminal that has gone away ends the program the way a hangup does,
// rather than spinning on input that never comes.
[[noreturn]] void InputLost() {
    EndProcess(1);
}

// Sleeps in poll until input is readable or timeoutMs pass (-1: no limit).
// False on a timeout or an interrupting signal.
bool PollInput(int timeoutMs) {
    pollfd fd{kInputFd, POLLIN, 0};
    int ready = poll(&fd, 1, timeoutMs);
    if (ready <= 0) {
        if (ready < 0 && errno != EINTR && errno != EAGAIN) {
            InputLost();
        }
        return false;
    }
    if (fd.revents & POLLIN) {
        return true;
    }
    // Hangup, error or a closed descriptor with nothing left to read.
    InputLost();
}

// Reads what standard input holds now into the pending bytes; true when
// something new arrived.
bool ReadAvailable(int timeoutMs) {
    if (PendingCount == kBufferSize || !PollInput(timeoutMs)) {
        return false;
    }
    ssize_t got = read(kInputFd, PendingBytes + PendingCount, kBufferSize - PendingCount);
    if (got == 0) {
        InputLost();
    }
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
            return false;
        }
        InputLost();
    }
    PendingCount += static_cast<size_t>(got);
    PendingTimedOut = false;
    return true;
}

// Waits up to the escape time for more bytes, through interrupting signals;
// true when some arrived.
bool ReadMoreWithin(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (PendingCount < kBufferSize) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        int leftMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        if (ReadAvailable(leftMs)) {
            return true;
        }
        if (leftMs == 0 || Clock::now() >= deadline) {
            return false;
        }
    }
    return false;
}

// Removes decoded bytes from the front of the pending bytes.
void TakePending(size_t count) {
    std::memmove(PendingBytes, PendingBytes + count, PendingCount - count);
    PendingCount -= count;
}

// Keeps a value within low..high.
int Within(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// Moves the pointer and its buttons as one report says. The first report
// only tells where the pointer is; later ones move it by their difference.
void ApplyPointerReport(const PointerReport& report) {
    if (!Pointer.On) {
        return;
    }
    if (Pointer.Seen) {
        Pointer.Column =
            Within(Pointer.Column + report.Column - Pointer.SeenColumn, 0, kGridColumns - 1);
        Pointer.Row = Within(Pointer.Row + report.Row - Pointer.SeenRow, 0, kGridRows - 1);
    }
    Pointer.Seen = true;
    Pointer.SeenColumn = report.Column;
    Pointer.SeenRow = report.Row;
    if ((report.Button & (kMotionBit | kWheelBits)) != 0) {
        return;
    }
    bool down = !report.Release;
    switch (report.Button & 3) {
        case 0:
            Pointer.LeftDown = down;
            Pointer.LeftPressed = Pointer.LeftPressed || down;
            break;
        case 2:
            Pointer.RightDown = down;
            Pointer.RightPressed = Pointer.RightPressed || down;
            break;
        default:
            break;
    }
}

// Decodes the pending bytes into ready keys, applying pointer reports on
// the way. A possible sequence start waits up to the escape time for its
// rest, unless a key is ready already (it is then decided later).
void DecodePending() {
    while (PendingCount > 0) {
        KeyPress key;
        PointerReport report;
        size_t consumed = 0;
        DecodeStatus status = DecodeKey(PendingBytes, PendingCount, PendingTimedOut, key, consumed,
                                        EraseByte(), &report);
        if (status == DecodeStatus::NeedMore) {
            if (!ReadyKeys.empty()) {
                return;
            }
            if (!ReadMoreWithin(EscapeTimeMs())) {
                PendingTimedOut = true;
            }
            continue;
        }
        TakePending(consumed);
        if (status == DecodeStatus::Key) {
            ReadyKeys.push_back(key);
        } else if (status == DecodeStatus::Pointer) {
            ApplyPointerReport(report);
        }
    }
}

// Takes the input that is there now, without waiting for more.
void TakeInputNow() {
    DecodePending();
    if (ReadAvailable(0)) {
        DecodePending();
    }
}

}  // namespace

// A Ctrl-C delivered as SIGINT comes first, then keys in typing order.
bool KeyWaiting() {
    if (TakeBreakSignal()) {
        KeyPress breakKey;
        breakKey.Break = true;
        ReadyKeys.push_front(breakKey);
    }
    if (ReadyKeys.empty()) {
        TakeInputNow();
    }
    return !ReadyKeys.empty();
}

// Blocks in poll until a key is ready.
KeyPress ReadKey() {
    while (!KeyWaiting()) {
        ReadAvailable(-1);
    }
    KeyPress key = ReadyKeys.front();
    ReadyKeys.pop_front();
    return key;
}

// Returns at once when a key or bytes are pending; a signal ends the wait.
void WaitForInput(int timeoutMs) {
    if (!ReadyKeys.empty() || PendingCount > 0) {
        return;
    }
    PollInput(timeoutMs < 0 ? 0 : timeoutMs);
}

// TARV_MOUSE=1 and a terminal that takes the reports.
bool StartPointer() {
    if (Pointer.On) {
        return true;
    }
    const char* wanted = std::getenv("TARV_MOUSE");
    if (wanted == nullptr || std::strcmp(wanted, "1") != 0 || !isatty(kInputFd)) {
        return false;
    }
    Pointer.On = StartPointerReports();
    return Pointer.On;
}

void PlacePointer(int column, int row) {
    Pointer.Column = Within(column, 0, kGridColumns - 1);
    Pointer.Row = Within(row, 0, kGridRows - 1);
}

// Reports behind keys not yet taken count too: the pointer is read apart
// from the keys.
PointerState ReadPointer() {
    TakeInputNow();
    PointerState state;
    state.Left = Pointer.LeftDown || Pointer.LeftPressed;
    state.Right = Pointer.RightDown || Pointer.RightPressed;
    state.Column = Pointer.Column;
    state.Row = Pointer.Row;
    Pointer.LeftPressed = false;
    Pointer.RightPressed = false;
    return state;
}

// Presses that arrived meanwhile are taken in first, then forgotten.
void DiscardPointerPresses(bool left) {
    TakeInputNow();
    if (left) {
        Pointer.LeftPressed = false;
    } else {
        Pointer.RightPressed = false;
    }
}

}  // namespace tarv::platform
