// The keyboard over standard input: bytes read into the key queue, the
// escape time waited, a lost terminal met.
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/device_internal.h"
#include "platform/key_queue.h"
#include "platform/settings.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/terminfo_caps.h"
#include "platform/typed_char.h"

namespace tarv::platform {
namespace {

constexpr int InputFd = 0;

KeyQueue queue;
// The terminal went away while ends were held: nothing more will come.
bool inputGone = false;

// A paste whose end has not come after this long with no input has lost
// it: from then on keys are typed ones again, Ctrl-C among them.
constexpr long long LostPasteEndMs = 3000;
long long lastInputMs = 0;

// TARV_ESCDELAY, read once.
int EscapeTimeMs() {
    static const int escapeMs = EscapeDelayMs(std::getenv("TARV_ESCDELAY"));
    return escapeMs;
}

// The terminal's Backspace byte (VERASE), read once.
uint8_t EraseByte() {
    static const uint8_t erase = [] {
        termios settings{};
        if (isatty(InputFd) && tcgetattr(InputFd, &settings) == 0 &&
            settings.c_cc[VERASE] != _POSIX_VDISABLE) {
            return static_cast<uint8_t>(settings.c_cc[VERASE]);
        }
        return DefaultEraseByte;
    }();
    return erase;
}

// A terminal that has gone away ends the program as a hang-up does, rather
// than spinning on input that never comes; while ends are held it is only
// noted, for the caller to end the program on its way.
void InputLost() {
    if (EndsHeld()) {
        NoteEnd(EndCause::TerminalLost);
        inputGone = true;
        return;
    }
    EndFor(EndCause::TerminalLost);
}

// Milliseconds since an arbitrary start.
long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Sleeps until input is readable, timeoutMs pass (-1: no limit) or a flag
// in wakeFor is raised. False on a timeout, a signal or a lost terminal.
bool PollInput(int timeoutMs, unsigned wakeFor) {
    if (inputGone)
        return false;
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    short revents = 0;
    int ready = PollWoken(InputFd, timeoutMs < 0 ? nullptr : &timeout, wakeFor, revents);
    if (ready <= 0) {
        if (ready < 0 && errno != EINTR && errno != EAGAIN)
            InputLost();
        return false;
    }
    if (revents & POLLIN)
        return true;
    // Hangup, error or a closed descriptor with nothing left to read.
    InputLost();
    return false;
}

// Reads what standard input holds now into the queue; true when something
// new arrived.
bool ReadAvailable(int timeoutMs, unsigned wakeFor) {
    size_t room = 0;
    uint8_t* space = QueueSpace(queue, room);
    if (room == 0 || !PollInput(timeoutMs, wakeFor))
        return false;
    ssize_t got = read(InputFd, space, room);
    if (got > 0) {
        // Bytes after a long quiet inside a paste are typed ones: its end
        // was lost.
        long long now = NowMs();
        if (queue.InPaste && queue.Count == 0 && now - lastInputMs > LostPasteEndMs)
            EndPaste(queue);
        lastInputMs = now;
        QueueAdded(queue, static_cast<size_t>(got));
        return true;
    }
    if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        InputLost();
    return false;
}

// Waits up to timeoutMs for more bytes, through interrupting signals; true
// when some arrived.
bool ReadMoreWithin(int timeoutMs) {
    long long deadline = NowMs() + timeoutMs;
    for (;;) {
        size_t room = 0;
        QueueSpace(queue, room);
        if (room == 0)
            return false;
        long long left = deadline - NowMs();
        int leftMs = left > 0 ? static_cast<int>(left) : 0;
        if (ReadAvailable(leftMs, WakeOnEnd))
            return true;
        if (leftMs == 0 || inputGone || EndWaiting())
            return false;
    }
}

// How the terminal sends characters beyond ASCII, as the locale says.
const TypedCharset& TerminalTyping() {
    static const TypedCharset typed = [] {
        LocaleCharset charset = ReadLocaleCharset(false, nullptr);
        return OpenTypedCharset(charset.Glyphs, charset.Codeset.c_str());
    }();
    return typed;
}

// Decodes the queue, giving a possible sequence start the escape time to
// complete.
void DecodePending() {
    queue.Typed = &TerminalTyping();
    while (DecodeQueued(queue, EraseByte())) {
        if (!ReadMoreWithin(EscapeTimeMs()))
            NoteEscapeTimeOver(queue);
    }
}

// Takes the input that is there now, without waiting for more.
void TakeInputNow() {
    DecodePending();
    if (ReadAvailable(0, 0))
        DecodePending();
}

}  // namespace

// A Ctrl-C delivered as SIGINT comes first, then keys in typing order.
bool KeyQueued() {
    if (TakeBreakSignal())
        QueueBreakFirst(queue);
    if (!KeyReady(queue))
        DecodePending();
    if (queue.InPaste && !KeyReady(queue) && NowMs() - lastInputMs > LostPasteEndMs)
        EndPaste(queue);
    return KeyReady(queue);
}

bool KeyWaiting() {
    if (KeyQueued())
        return true;
    if (ReadAvailable(0, 0))
        DecodePending();
    return KeyReady(queue);
}

bool PeekKey(KeyPress& key) {
    if (!KeyWaiting())
        return false;
    key = queue.Ready.front();
    return true;
}

void KeepTypedAhead(const char* bytes, size_t count) {
    size_t room = 0;
    uint8_t* space = QueueSpace(queue, room);
    count = count < room ? count : room;
    for (size_t i = 0; i < count; ++i)
        space[i] = static_cast<uint8_t>(bytes[i]);
    QueueAdded(queue, count);
}

bool PastedKeyFirst() {
    return KeyReady(queue) && (queue.Ready.front().Pasted || queue.Ready.front().PasteEnd);
}

// Blocks in poll until a key is ready; a held end or a lost terminal gives
// an empty key instead, for the caller to act on.
KeyPress ReadKey() {
    while (!KeyWaiting()) {
        if (inputGone || EndWaiting())
            return KeyPress{};
        ReadAvailable(-1, WakeOnEnd | WakeOnBreak);
    }
    KeyPress key;
    TakeKey(queue, key);
    return key;
}

// Returns at once when a key or bytes are pending; a signal ends the wait.
// What the wake-up brought is read at once, for KeyQueued to find.
void WaitForInput(int timeoutMs) {
    if (KeyReady(queue) || queue.Count > 0)
        return;
    ReadAvailable(timeoutMs < 0 ? 0 : timeoutMs, WakeOnEnd | WakeOnBreak | WakeOnRepaint);
}

bool StartPointer() {
    if (queue.Pointer.On)
        return true;
    if (!PointerWanted(std::getenv("TARV_MOUSE")) || !isatty(InputFd))
        return false;
    queue.Pointer.On = StartPointerReports();
    return queue.Pointer.On;
}

void PlacePointer(int column, int row) {
    PlaceTrackedPointer(queue.Pointer, column, row);
}

// Reports behind keys not yet taken count too: the pointer is read apart
// from the keys.
PointerState ReadPointer() {
    TakeInputNow();
    return TakePointerState(queue.Pointer);
}

// Presses that arrived meanwhile are taken in first, then forgotten.
void DiscardPointerPresses(bool left) {
    TakeInputNow();
    DiscardPresses(queue.Pointer, left);
}

}  // namespace tarv::platform
