// The scripted keyboard: a queue of keys with pauses between them.
#include <cstdio>
#include <cstdlib>

#include "platform/keyboard.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

namespace {

// Queues one key behind the pauses pushed since the last key.
void Push(const platform::KeyPress& key) {
    DeviceState& s = State();
    // With nothing queued the pause runs from now: at ElapsedMs 500, PushPause(200) and then a key
    // give HeadReadyAt 700. Behind other keys the moment can't be known yet, so ReadKey sets it
    // when the key in front is taken.
    if (s.Keys.empty())
        s.HeadReadyAt = s.ElapsedMs + s.PendingPauseMs;
    s.Keys.push_back(QueuedKey{key, s.PendingPauseMs});
    // The pause belongs to this key alone; left standing, it would delay the keys after it too.
    s.PendingPauseMs = 0;
}

// A key is ready from the very millisecond its pause ends. The empty check comes first because
// HeadReadyAt keeps its old value once the queue has run dry.
bool HeadReady() {
    const DeviceState& s = State();
    return !s.Keys.empty() && s.ElapsedMs >= s.HeadReadyAt;
}

}  // namespace

void RanOutOfKeys() {
    std::fputs("fake keyboard: script ran out of keys\n", stderr);
    std::fflush(stderr);
    std::abort();
}

void PushChar(uint8_t ch) {
    platform::KeyPress key;
    key.Char = ch;
    Push(key);
}

void PushText(const std::string& text) {
    for (char c : text)
        PushChar(static_cast<uint8_t>(c));
}

void PushExtended(uint8_t scan) {
    platform::KeyPress key;
    key.Scan = scan;
    Push(key);
}

void PushGlyph(uint8_t ch) {
    platform::KeyPress key;
    key.Glyph = ch;
    Push(key);
}

void PushNoGlyph() {
    platform::KeyPress key;
    key.NoGlyph = true;
    Push(key);
}

void PushBreak() {
    platform::KeyPress key;
    key.Break = true;
    Push(key);
}

void PushSuspend() {
    platform::KeyPress key;
    key.Suspend = true;
    Push(key);
}

// A pause pushed beforehand delays just the first byte. The end mark is a queue entry of its own,
// so "ab" adds three to KeysLeft and an empty text still adds one.
void PushPaste(const std::string& text) {
    for (char c : text) {
        platform::KeyPress key;
        key.Char = static_cast<uint8_t>(c);
        key.Pasted = true;
        Push(key);
    }
    platform::KeyPress end;
    end.PasteEnd = true;
    Push(end);
}

// Zero and negative values are ignored, so a pause can't be shortened; 100 and then 50 make the
// next key wait 150.
void PushPause(int ms) {
    if (ms > 0)
        State().PendingPauseMs += ms;
}

int KeysLeft() {
    return static_cast<int>(State().Keys.size());
}

void SetPointerPresent(bool yes) {
    State().PointerPresent = yes;
}

void PushPointerReading(bool left, bool right, int column, int row) {
    platform::PointerState reading;
    reading.Left = left;
    reading.Right = right;
    reading.Column = column;
    reading.Row = row;
    State().PointerReadings.push_back(reading);
}

int PointerReadingsLeft() {
    return static_cast<int>(State().PointerReadings.size());
}

int PointerReads() {
    return State().PointerReads;
}

const std::vector<std::pair<int, int>>& PointerPlacements() {
    return State().PointerPlacements;
}

const std::vector<bool>& PointerDiscards() {
    return State().PointerDiscards;
}

int InputWaitCount() {
    return State().InputWaits;
}

long TotalWaitedMs() {
    return State().WaitedMs;
}

}  // namespace tarv::fake

namespace tarv::platform {

// A key still in its pause counts as absent here, though KeysLeft includes it.
bool KeyWaiting() {
    return fake::HeadReady();
}

bool KeyQueued() {
    return fake::HeadReady();
}

bool PeekKey(KeyPress& key) {
    if (!fake::HeadReady())
        return false;
    key = fake::State().Keys.front().Key;
    return true;
}

// The end mark counts as part of the paste, so a caller looping on this takes it along with the
// pasted bytes.
bool PastedKeyFirst() {
    const fake::DeviceState& s = fake::State();
    return fake::HeadReady() && (s.Keys.front().Key.Pasted || s.Keys.front().Key.PasteEnd);
}

// Waits for a paused key as the real keyboard would block.
KeyPress ReadKey() {
    fake::DeviceState& s = fake::State();
    if (s.Keys.empty())
        fake::RanOutOfKeys();
    // This wait moves the clock but is not added to InputWaits or WaitedMs, which belong to
    // WaitForInput.
    if (s.ElapsedMs < s.HeadReadyAt)
        fake::Advance(s.HeadReadyAt - s.ElapsedMs);
    KeyPress key = s.Keys.front().Key;
    s.Keys.pop_front();
    // The next key's pause starts at this moment, however long ago it was pushed: taken at 1000
    // with a following pause of 300, the next is ready at 1300.
    if (!s.Keys.empty())
        s.HeadReadyAt = s.ElapsedMs + s.Keys.front().PauseMs;
    return key;
}

// Returns at once when a key is ready, else advances to the next key or by
// the timeout, whichever comes first. A negative timeout waits for the key.
// With no key but pointer readings queued it waits the timeout.
void WaitForInput(int timeoutMs) {
    fake::DeviceState& s = fake::State();
    // Nothing could ever arrive, so the test ends here even when the timeout is finite.
    if (s.Keys.empty() && s.PointerReadings.empty())
        fake::RanOutOfKeys();
    // Counted before the early returns, so a call that finds a key ready counts as well.
    ++s.InputWaits;
    if (s.Keys.empty()) {
        // Only pointer readings are left: the wait runs to its timeout.
        long step = timeoutMs < 0 ? 0 : timeoutMs;
        s.WaitedMs += step;
        fake::Advance(step);
        return;
    }
    if (fake::HeadReady())
        return;
    // Above zero here, since HeadReady has just said no. With the key 300 ms away, a timeout of
    // 100 advances 100, while 500 or -1 advances 300.
    long untilKey = s.HeadReadyAt - s.ElapsedMs;
    long step = timeoutMs < 0 || untilKey < timeoutMs ? untilKey : timeoutMs;
    s.WaitedMs += step;
    fake::Advance(step);
}

bool StartPointer() {
    return fake::State().PointerPresent;
}

void PlacePointer(int column, int row) {
    fake::DeviceState& s = fake::State();
    s.PointerPlacements.emplace_back(column, row);
    s.PointerAt = PointerState{};
    s.PointerAt.Column = column;
    s.PointerAt.Row = row;
}

PointerState ReadPointer() {
    fake::DeviceState& s = fake::State();
    ++s.PointerReads;
    // Taking a queued reading leaves PointerAt alone, so once the queue is empty the pointer is
    // back where PlacePointer last put it, not at the last reading.
    if (s.PointerReadings.empty())
        return s.PointerAt;
    PointerState reading = s.PointerReadings.front();
    s.PointerReadings.pop_front();
    return reading;
}

void DiscardPointerPresses(bool left) {
    fake::State().PointerDiscards.push_back(left);
}

}  // namespace tarv::platform
