/*
 * Splits an area record into readable values and the bytes behind them, and joins the two again.
 * Both directions walk the same field table and choose a ListedRecord member by the field's kind
 * and offset, through member pointers, so they agree on where each byte belongs. RecordFromListed
 * starts from an all-zero record, which is why dropped trailing zeros need no mark.
 */
#include "editor/fields/listed_record.h"

#include <algorithm>
#include <cstring>

namespace tarv::editor {

namespace {

constexpr ListedTextParts DescriptionParts{
    &ListedRecord::Description, &ListedRecord::DescriptionLength, &ListedRecord::DescriptionTail};
constexpr ListedTextParts DownloadParts{&ListedRecord::Download, &ListedRecord::DownloadLength,
                                        &ListedRecord::DownloadTail};
constexpr ListedTextParts UploadParts{&ListedRecord::Upload, &ListedRecord::UploadLength,
                                      &ListedRecord::UploadTail};

// Only the run at the end goes; zeros between other bytes stay, so 41 00 42 00 00 becomes 41 00
// 42.
std::string WithoutTrailingZeros(const uint8_t* bytes, size_t size) {
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

// Copies at most room bytes, none when room is negative. Bytes past the copied ones stay as they
// were.
void PlaceBytes(AreaRecord& record, int offset, int room, const std::string& bytes) {
    const size_t size = std::min(bytes.size(), static_cast<size_t>(std::max(room, 0)));
    std::memcpy(record.Bytes + offset, bytes.data(), size);
}

}  // namespace

const ListedTextParts* TextPartsOf(const FieldSpec& field) {
    if (field.Kind != FieldKind::Text && field.Kind != FieldKind::Path)
        return nullptr;
    switch (field.Offset) {
        case DescriptionOffset:
            return &DescriptionParts;
        case DownloadPathOffset:
            return &DownloadParts;
        case UploadPathOffset:
            return &UploadParts;
        default:
            return nullptr;
    }
}

uint8_t ListedRecord::*FlagPartOf(const FieldSpec& field) {
    if (field.Kind != FieldKind::Flag)
        return nullptr;
    // Every flag field not at AccessEqualOffset maps to Preview, so a third flag would need its
    // own case.
    return field.Offset == AccessEqualOffset ? &ListedRecord::Access : &ListedRecord::Preview;
}

std::string ListedTextKey(const FieldSpec& field) {
    const std::string name = field.Name;
    return name.substr(0, name.find(' '));
}

bool HasHiddenBytes(const ListedRecord& listed) {
    if (!listed.Filler.empty())
        return true;
    for (const FieldSpec& field : Fields()) {
        const ListedTextParts* parts = TextPartsOf(field);
        if (parts != nullptr &&
            ((listed.*parts->Length).has_value() || !(listed.*parts->Tail).empty()))
            return true;
    }
    return false;
}

ListedRecord ListRecord(const AreaRecord& record) {
    ListedRecord listed;
    for (const FieldSpec& field : Fields()) {
        if (field.Kind == FieldKind::Level) {
            listed.Security = LevelOf(field, record);
        } else if (field.Kind == FieldKind::Flag) {
            listed.*FlagPartOf(field) = FlagOf(field, record);
        } else if (const ListedTextParts* parts = TextPartsOf(field)) {
            const uint8_t length = record.Bytes[field.Offset];
            const ShortString text = TextOf(field, record);
            // A length within Width is already told by the text's size; only a larger one, such as
            // 200 for a Width of 40, is kept apart.
            if (length > field.Width)
                listed.*parts->Length = length;
            // The 1 steps over the length byte. With Width 40 and a text of 12, the tail starts at
            // Offset + 13 and covers 28 bytes.
            const int behind = field.Offset + 1 + text.size();
            listed.*parts->Tail = WithoutTrailingZeros(
                record.Bytes + behind, static_cast<size_t>(field.Width - text.size()));
            listed.*parts->Text = text;
        }
    }
    listed.Filler = WithoutTrailingZeros(record.Bytes + FillerOffset, FillerSize);
    return listed;
}

AreaRecord RecordFromListed(const ListedRecord& listed) {
    AreaRecord record{};
    for (const FieldSpec& field : Fields()) {
        if (field.Kind == FieldKind::Level) {
            // Unsigned bits keep the sign out of the shift: -2 is FFFE, stored low byte first as
            // FE, FF.
            const auto bits = static_cast<uint16_t>(listed.Security);
            record.Bytes[field.Offset] = static_cast<uint8_t>(bits & 0xFF);
            record.Bytes[field.Offset + 1] = static_cast<uint8_t>(bits >> 8);
        } else if (field.Kind == FieldKind::Flag) {
            record.Bytes[field.Offset] = listed.*FlagPartOf(field);
        } else if (const ListedTextParts* parts = TextPartsOf(field)) {
            ShortString text = listed.*parts->Text;
            text.Cut(field.Width);
            SetTextAt(record, field.Offset, field.Width, text);
            if (const std::optional<uint8_t>& length = listed.*parts->Length)
                record.Bytes[field.Offset] = *length;
            // If an edit lengthens a text from 10 to 15 in a Width of 40, the tail moves to Offset
            // + 16 with room for 25 bytes.
            PlaceBytes(record, field.Offset + 1 + text.size(), field.Width - text.size(),
                       listed.*parts->Tail);
        }
    }
    PlaceBytes(record, FillerOffset, FillerSize, listed.Filler);
    return record;
}

}  // namespace tarv::editor
