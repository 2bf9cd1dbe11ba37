// Input bytes waiting to be decoded, and the keys decoded but not yet taken.
// Pure: the keyboard device reads the bytes in and waits the escape time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/key_decoder.h"
#include "platform/key_press.h"
#include "platform/pointer_track.h"
#include "platform/typed_char.h"

namespace tarv::platform {

struct KeyQueue {
    static constexpr size_t Size = 512;
    uint8_t Pending[Size];
    size_t Count = 0;
    bool TimedOut = false;  // every pending byte has outlived the escape time
    bool InPaste = false;   // inside a bracketed paste: bytes are text, not keys
    std::deque<KeyPress> Ready;
    PointerTrack Pointer;
    // How characters beyond ASCII come; none: as UTF-8.
    const TypedCharset* Typed = nullptr;
};

// Where new bytes go, and how many fit (0 when the queue is full).
uint8_t* QueueSpace(KeyQueue& queue, size_t& room);

// Counts count bytes written at QueueSpace; they have not yet waited.
void QueueAdded(KeyQueue& queue, size_t count);

// Decodes the pending bytes into ready keys, applying pointer reports on the
// way. True when it stopped at a possible sequence start with no key ready:
// the caller waits up to the escape time for more bytes, and calls
// NoteEscapeTimeOver when none came. With a key ready, such a start waits
// for a later call instead.
bool DecodeQueued(KeyQueue& queue, uint8_t eraseByte);

// The pending bytes are all that came within the escape time.
void NoteEscapeTimeOver(KeyQueue& queue);

// Ends the paste under way as its end would (a paste's end key queued).
void EndPaste(KeyQueue& queue);

// Ctrl-Break goes before every key typed.
void QueueBreakFirst(KeyQueue& queue);

// True when a whole key is ready.
bool KeyReady(const KeyQueue& queue);

// Takes the first ready key; false when none is ready.
bool TakeKey(KeyQueue& queue, KeyPress& key);

}  // namespace tarv::platform
