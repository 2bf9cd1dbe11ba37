// Any byte stream through the key decoder and the key queue: no crash, the
// decoder always makes progress and decides by the escape time, and every
// key is a valid one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/keyboard.h"
#include "console/scan_codes.h"
#include "platform/key_decoder.h"
#include "platform/key_queue.h"

namespace {

using namespace tarv::platform;

// A key is Ctrl-Break, Ctrl-Z, a typed character beyond ASCII (its glyph
// 128..255, or none), a character 1..255, or an extended key with its scan
// code; an extended key translates to 128..255 or is dropped. A paste's keys
// are characters only (0 when it has no code), its end no key.
void CheckKey(const KeyPress& key) {
    if (key.PasteEnd || key.Pasted) {
        if (key.Scan != 0 || key.Break || key.Suspend || (key.PasteEnd && key.Pasted) ||
            (key.PasteEnd && key.Char != 0))
            std::abort();
        return;
    }
    const bool typed = key.Glyph != 0 || key.NoGlyph;
    if (key.Break || key.Suspend || typed) {
        if (key.Char != 0 || key.Scan != 0 || (key.Break + key.Suspend + typed) != 1)
            std::abort();
        if (key.Glyph != 0 && (key.NoGlyph || key.Glyph < 128))
            std::abort();
        return;
    }
    if ((key.Char == 0) == (key.Scan == 0))
        std::abort();
    uint8_t code = 0;
    if (key.Char == 0 && tarv::console::TranslateScanCode(key.Scan, code) && code < 128)
        std::abort();
}

// The cell a report names is counted from 0; a parameter 0 reads as -1.
void CheckReport(const PointerReport& report) {
    if (report.Column < -1 || report.Row < -1 || report.Button < 0)
        std::abort();
}

// The decoder alone, as the keyboard drives it: a prefix waits for more
// until the escape time has passed, after which it must be decided.
void DecodeAll(const uint8_t* data, size_t size, uint8_t erase, bool pointer) {
    size_t at = 0;
    bool timedOut = false;
    while (at < size) {
        KeyPress key;
        PointerReport report;
        size_t consumed = 0;
        DecodeStatus status = DecodeKey(data + at, size - at, timedOut, key, consumed, erase,
                                        pointer ? &report : nullptr);
        if (status == DecodeStatus::NeedMore) {
            if (timedOut || size - at >= MaxKeySequence)
                std::abort();
            timedOut = true;
            continue;
        }
        if (consumed == 0 || consumed > size - at)
            std::abort();
        if (status == DecodeStatus::Key)
            CheckKey(key);
        if (status == DecodeStatus::PasteEnd)
            std::abort();
        if (status == DecodeStatus::Pointer) {
            if (!pointer)
                std::abort();
            CheckReport(report);
        }
        at += consumed;
    }
}

// The same bytes as a paste's body: progress, decided by the escape time,
// nothing but pasted characters and the end.
void DecodePastedAll(const uint8_t* data, size_t size) {
    size_t at = 0;
    bool timedOut = false;
    while (at < size) {
        KeyPress key;
        size_t consumed = 0;
        DecodeStatus status = DecodePasted(data + at, size - at, timedOut, key, consumed);
        if (status == DecodeStatus::NeedMore) {
            if (timedOut || size - at >= MaxKeySequence)
                std::abort();
            timedOut = true;
            continue;
        }
        if (consumed == 0 || consumed > size - at ||
            (status != DecodeStatus::Key && status != DecodeStatus::PasteEnd))
            std::abort();
        if (!key.Pasted && !key.PasteEnd)
            std::abort();
        CheckKey(key);
        at += consumed;
    }
}

// The same bytes through the key queue, fed in pieces as reads bring them.
void QueueAll(const uint8_t* data, size_t size, uint8_t erase, size_t piece) {
    KeyQueue queue;
    queue.Pointer.On = true;
    size_t at = 0;
    while (at < size || queue.Count > 0) {
        size_t room = 0;
        uint8_t* space = QueueSpace(queue, room);
        size_t take = size - at < piece ? size - at : piece;
        take = take < room ? take : room;
        for (size_t i = 0; i < take; ++i)
            space[i] = data[at + i];
        if (take > 0)
            QueueAdded(queue, take);
        at += take;
        if (DecodeQueued(queue, erase) && at == size)
            NoteEscapeTimeOver(queue);
        KeyPress key;
        while (TakeKey(queue, key))
            CheckKey(key);
        PointerState state = TakePointerState(queue.Pointer);
        if (state.Column < 0 || state.Column > 79 || state.Row < 0 || state.Row > 24)
            std::abort();
    }
}

}  // namespace

// The first byte chooses the terminal's Backspace byte, whether pointer
// reports are asked for and how the queue's reads are cut.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    uint8_t setup = data[0];
    uint8_t erase = (setup & 1) != 0 ? 0x08 : DefaultEraseByte;
    bool pointer = (setup & 2) != 0;
    size_t piece = 1 + (setup >> 2);
    DecodeAll(data + 1, size - 1, erase, pointer);
    DecodePastedAll(data + 1, size - 1);
    QueueAll(data + 1, size - 1, erase, piece);
    return 0;
}
