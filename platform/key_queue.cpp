// Pending input bytes decoded into keys and pointer reports.
#include "platform/key_queue.h"

#include <cstring>

namespace tarv::platform {

// Input bytes pass through a fixed buffer and leave as keys in Ready or as updates to the pointer
// state. A caller writes at QueueSpace, reports the amount to QueueAdded, then runs DecodeQueued,
// which decodes from the front of Pending. InPaste and TimedOut outlast a call, so a paste or a
// half-received sequence can span several reads.
uint8_t* QueueSpace(KeyQueue& queue, size_t& room) {
    room = KeyQueue::Size - queue.Count;
    return queue.Pending + queue.Count;
}

void QueueAdded(KeyQueue& queue, size_t count) {
    queue.Count += count;
    // The flag covers the whole buffer, so an ESC already timed out but not yet decoded can still
    // join bytes that arrive now.
    queue.TimedOut = false;
}

bool DecodeQueued(KeyQueue& queue, uint8_t eraseByte) {
    while (queue.Count > 0) {
        KeyPress key;
        PointerReport report;
        size_t consumed = 0;
        // Bytes below 0x80, ESC among them, still go to DecodeKey, whatever the charset.
        const bool typed = !queue.InPaste && queue.Typed != nullptr && queue.Pending[0] >= 0x80 &&
                           queue.Typed->From != TypedCharset::Kind::Utf8;
        DecodeStatus status =
            queue.InPaste ? DecodePasted(queue.Pending, queue.Count, queue.TimedOut, key, consumed)
            : typed ? DecodeTypedChar(*queue.Typed, queue.Pending, queue.Count, queue.TimedOut, key,
                                      consumed)
                    : DecodeKey(queue.Pending, queue.Count, queue.TimedOut, key, consumed,
                                eraseByte, &report);
        if (status == DecodeStatus::NeedMore)
            return queue.Ready.empty();
        if (consumed == 0 || consumed > queue.Count)
            consumed = queue.Count;  // a decoder that takes nothing cannot hold the queue up
        // With Count 5 and consumed 3, bytes 3 and 4 move to 0 and 1; the ranges may overlap,
        // hence memmove.
        std::memmove(queue.Pending, queue.Pending + consumed, queue.Count - consumed);
        queue.Count -= consumed;
        if (status == DecodeStatus::PasteStart) {
            // Takes effect on the next pass, so text from the same read is already decoded as
            // pasted.
            queue.InPaste = true;
        } else if (status == DecodeStatus::PasteEnd) {
            EndPaste(queue);
        } else if (status == DecodeStatus::Key) {
            queue.Ready.push_back(key);
        } else if (status == DecodeStatus::Pointer) {
            ApplyPointerReport(queue.Pointer, report);
        }
    }
    return false;
}

void NoteEscapeTimeOver(KeyQueue& queue) {
    queue.TimedOut = true;
}

void EndPaste(KeyQueue& queue) {
    // Keeps a second call from queuing another end key.
    if (!queue.InPaste)
        return;
    queue.InPaste = false;
    KeyPress end;
    end.PasteEnd = true;
    queue.Ready.push_back(end);
}

void QueueBreakFirst(KeyQueue& queue) {
    KeyPress breakKey;
    breakKey.Break = true;
    queue.Ready.push_front(breakKey);
}

bool KeyReady(const KeyQueue& queue) {
    return !queue.Ready.empty();
}

bool TakeKey(KeyQueue& queue, KeyPress& key) {
    if (queue.Ready.empty())
        return false;
    key = queue.Ready.front();
    queue.Ready.pop_front();
    return true;
}

}  // namespace tarv::platform
