// An area record as a list gives it back: every byte of the 256, split into
// the values a person reads and edits and the bytes behind them, so that a
// list read back makes the very record it was written from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editor/fields/field_table.h"
#include "editor/store/area_record.h"

namespace tarv::editor {

struct ListedRecord {
    int16_t Security = 0;
    // Any byte, not only the 0 and 1 the screen and the switches give.
    uint8_t Access = 0;
    uint8_t Preview = 0;
    // The text up to its length byte, at most its capacity.
    ShortString Description, Download, Upload;
    // The length byte, only when it is beyond the capacity.
    std::optional<uint8_t> DescriptionLength, DownloadLength, UploadLength;
    // The bytes behind the text's length up to its capacity, trailing zero
    // bytes dropped.
    std::string DescriptionTail, DownloadTail, UploadTail;
    // The filler bytes, trailing zero bytes dropped.
    std::string Filler;

    friend bool operator==(const ListedRecord&, const ListedRecord&) = default;
};

// The parts of one text field of a listed record.
struct ListedTextParts {
    ShortString ListedRecord::*Text;
    std::optional<uint8_t> ListedRecord::*Length;
    std::string ListedRecord::*Tail;
};

// The parts of a text or path field of the field table; nullptr for a
// field of another kind.
const ListedTextParts* TextPartsOf(const FieldSpec& field);

// The byte of a flag field of the field table; nullptr for a field of
// another kind.
uint8_t ListedRecord::*FlagPartOf(const FieldSpec& field);

// The field's short name in the items of the hidden bytes: "description",
// "download", "upload".
std::string ListedTextKey(const FieldSpec& field);

// Whether the record holds anything beyond what the readable values show.
bool HasHiddenBytes(const ListedRecord& listed);

ListedRecord ListRecord(const AreaRecord& record);

// The exact inverse of ListRecord. A tail is placed behind the text's
// length (which an edit may have changed) and cut at the capacity; a text
// longer than its capacity, and a filler longer than the filler, are cut.
AreaRecord RecordFromListed(const ListedRecord& listed);

}  // namespace tarv::editor
