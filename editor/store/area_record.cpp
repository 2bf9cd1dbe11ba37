// Field access on the raw bytes of an area record.
#include "editor/store/area_record.h"

namespace tarv::editor {

// A string field: the stored length, held to the capacity, then the text.
ShortString TextAt(const AreaRecord& record, int offset, int capacity) {
    int length = record.Bytes[offset];
    // A length byte of 200 in the description is held to 40, so the view covers bytes 3 to 42 and
    // stops before the download path's length byte at 43.
    if (length > capacity)
        length = capacity;
    ShortString text;
    text.Assign(std::string_view(reinterpret_cast<const char*>(record.Bytes + offset + 1),
                                 static_cast<size_t>(length)));
    return text;
}

// Stores the length and the characters; the bytes behind them stay.
void SetTextAt(AreaRecord& record, int offset, int capacity, const ShortString& text) {
    // A 70-character download path is stored as length 60 at byte 43 and text in bytes 44 to 103,
    // leaving the upload path's length byte at 104 alone.
    int length = text.size() > capacity ? capacity : text.size();
    // The cast keeps the length only while capacity is at most 255; the setters below pass 40 or
    // 60.
    record.Bytes[offset] = static_cast<uint8_t>(length);
    for (int i = 0; i < length; ++i)
        record.Bytes[offset + 1 + i] = text.Byte(i);
}

int16_t Security(const AreaRecord& record) {
    // The low byte comes first, and the cast brings back the sign: bytes F6 FF give 0xFFF6, which
    // is -10.
    return static_cast<int16_t>(record.Bytes[SecurityOffset] |
                                (record.Bytes[SecurityOffset + 1] << 8));
}

ShortString Description(const AreaRecord& record) {
    return TextAt(record, DescriptionOffset, DescriptionCapacity);
}

ShortString DownloadPath(const AreaRecord& record) {
    return TextAt(record, DownloadPathOffset, PathCapacity);
}

ShortString UploadPath(const AreaRecord& record) {
    return TextAt(record, UploadPathOffset, PathCapacity);
}

uint8_t PreviewArea(const AreaRecord& record) {
    return record.Bytes[PreviewAreaOffset];
}

uint8_t AccessEqual(const AreaRecord& record) {
    return record.Bytes[AccessEqualOffset];
}

void SetSecurity(AreaRecord& record, int16_t level) {
    // The unsigned copy keeps the bit pattern for the split: -10 becomes 0xFFF6, stored as F6 then
    // FF, the order Security reads.
    auto bits = static_cast<uint16_t>(level);
    record.Bytes[SecurityOffset] = static_cast<uint8_t>(bits & 0xFF);
    record.Bytes[SecurityOffset + 1] = static_cast<uint8_t>(bits >> 8);
}

void SetDescription(AreaRecord& record, const ShortString& text) {
    SetTextAt(record, DescriptionOffset, DescriptionCapacity, text);
}

void SetDownloadPath(AreaRecord& record, const ShortString& text) {
    SetTextAt(record, DownloadPathOffset, PathCapacity, text);
}

void SetUploadPath(AreaRecord& record, const ShortString& text) {
    SetTextAt(record, UploadPathOffset, PathCapacity, text);
}

void SetPreviewArea(AreaRecord& record, uint8_t value) {
    record.Bytes[PreviewAreaOffset] = value;
}

void SetAccessEqual(AreaRecord& record, uint8_t value) {
    record.Bytes[AccessEqualOffset] = value;
}

}  // namespace tarv::editor
