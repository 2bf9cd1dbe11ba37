// The keyboard over standard input: pending bytes, decoded a key at a time.
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/key_decoder.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace tarv::platform {
namespace {

constexpr int kInputFd = 0;
constexpr int kDefaultEscapeMs = 25;
constexpr int kLongestEscapeMs = 2000;
constexpr size_t kBufferSize = 512;

// Bytes read but not yet decoded, and the key decoded but not yet taken.
uint8_t PendingBytes[kBufferSize];
size_t PendingCount = 0;
bool PendingTimedOut = false;  // every pending byte has outlived the escape time
KeyPress ReadyKey;
bool HaveReadyKey = false;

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

// Decodes the pending bytes until a key is ready or none are left; a
// possible sequence start waits up to the escape time for its rest.
bool DecodePending() {
    while (PendingCount > 0) {
        KeyPress key;
        size_t consumed = 0;
        DecodeStatus status =
            DecodeKey(PendingBytes, PendingCount, PendingTimedOut, key, consumed, EraseByte());
        if (status == DecodeStatus::Key) {
            TakePending(consumed);
            ReadyKey = key;
            HaveReadyKey = true;
            return true;
        }
        if (status == DecodeStatus::Dropped) {
            TakePending(consumed);
            continue;
        }
        if (!ReadMoreWithin(EscapeTimeMs())) {
            PendingTimedOut = true;
        }
    }
    return false;
}

}  // namespace

// A Ctrl-C delivered as SIGINT comes first, then keys in typing order.
bool KeyWaiting() {
    if (TakeBreakSignal()) {
        ReadyKey = KeyPress{};
        ReadyKey.Break = true;
        HaveReadyKey = true;
    }
    if (HaveReadyKey || DecodePending()) {
        return true;
    }
    ReadAvailable(0);
    return DecodePending();
}

// Blocks in poll until a key is ready.
KeyPress ReadKey() {
    while (!KeyWaiting()) {
        ReadAvailable(-1);
    }
    HaveReadyKey = false;
    return ReadyKey;
}

// Returns at once when a key or bytes are pending; a signal ends the wait.
void WaitForInput(int timeoutMs) {
    if (HaveReadyKey || PendingCount > 0) {
        return;
    }
    PollInput(timeoutMs < 0 ? 0 : timeoutMs);
}

}  // namespace tarv::platform
