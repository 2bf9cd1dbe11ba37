// The 256-byte area record of TARVREA.DAT, kept as its raw bytes so that
// everything the editor does not interpret travels with the record.
#pragma once

#include <cstdint>

#include "platform/short_string.h"

namespace tarv::editor {

using platform::ShortString;

inline constexpr int RecordSize = 256;

// Field offsets and capacities.
inline constexpr int SecurityOffset = 0;
inline constexpr int DescriptionOffset = 2;
inline constexpr int DescriptionCapacity = 40;
inline constexpr int DownloadPathOffset = 43;
inline constexpr int UploadPathOffset = 104;
inline constexpr int PathCapacity = 60;
inline constexpr int PreviewAreaOffset = 165;
inline constexpr int AccessEqualOffset = 166;
inline constexpr int FillerOffset = 167;
inline constexpr int FillerSize = 89;

struct AreaRecord {
    uint8_t Bytes[RecordSize];
};

// A text field at offset of at most capacity characters, read and written
// as the named fields below are.
ShortString TextAt(const AreaRecord& record, int offset, int capacity);
void SetTextAt(AreaRecord& record, int offset, int capacity, const ShortString& text);

// Field reads. A stored length byte above the field's capacity reads as the
// capacity; nothing past the field is ever read.
int16_t Security(const AreaRecord& record);
ShortString Description(const AreaRecord& record);
ShortString DownloadPath(const AreaRecord& record);
ShortString UploadPath(const AreaRecord& record);
uint8_t PreviewArea(const AreaRecord& record);
uint8_t AccessEqual(const AreaRecord& record);

// Field writes: the text is cut to the capacity; the bytes behind the new
// length stay as they were.
void SetSecurity(AreaRecord& record, int16_t level);
void SetDescription(AreaRecord& record, const ShortString& text);
void SetDownloadPath(AreaRecord& record, const ShortString& text);
void SetUploadPath(AreaRecord& record, const ShortString& text);
void SetPreviewArea(AreaRecord& record, uint8_t value);
void SetAccessEqual(AreaRecord& record, uint8_t value);

}  // namespace tarv::editor
