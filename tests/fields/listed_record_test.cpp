// A record as a list gives it back: every byte of every field comes back,
// and a text edited in the list takes the bytes behind it along.
#include "editor/fields/listed_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tarv::editor;

// The size is passed on explicitly because records are full of zero bytes, at which a string built
// from the pointer alone would end.
std::string Bytes(const AreaRecord& record, int from, int size) {
    return std::string(reinterpret_cast<const char*>(record.Bytes + from),
                       static_cast<size_t>(size));
}

TEST(ListedRecord, EveryByteValueInEveryPlaceComesBack) {
    // Record n holds n + 7 * i at byte i: each of the 256 records puts
    // another value in every place, length bytes and flags among them.
    for (int n = 0; n < 256; ++n) {
        AreaRecord record;
        // The sum wraps at 256: in record 0, byte 37 gets 259, stored as 3. As n runs through 256
        // values, each byte of the record takes every value once.
        for (int i = 0; i < RecordSize; ++i)
            record.Bytes[i] = static_cast<uint8_t>(n + 7 * i);
        const AreaRecord back = RecordFromListed(ListRecord(record));
        ASSERT_EQ(Bytes(back, 0, RecordSize), Bytes(record, 0, RecordSize)) << "record " << n;
    }
}

TEST(ListedRecord, EveryLengthByteOfEveryTextComesBack) {
    for (const FieldSpec& field : Fields()) {
        if (TextPartsOf(field) == nullptr)
            continue;
        for (int length = 0; length < 256; ++length) {
            AreaRecord record;
            // A filler that is not zero makes any byte lost behind the text visible. It also gives
            // the other texts a length byte of 165, while the field under test goes through all
            // 256, those beyond its capacity included.
            std::memset(record.Bytes, 0xA5, sizeof record.Bytes);
            record.Bytes[field.Offset] = static_cast<uint8_t>(length);
            const AreaRecord back = RecordFromListed(ListRecord(record));
            ASSERT_EQ(Bytes(back, 0, RecordSize), Bytes(record, 0, RecordSize))
                << field.Name << " length " << length;
        }
    }
}

TEST(ListedRecord, SplitsAFieldIntoItsTextItsLengthAndItsTail) {
    AreaRecord record{};
    SetSecurity(record, -300);
    SetAccessEqual(record, 7);
    SetPreviewArea(record, 0);
    SetDescription(record, "Files");
    // The five letters fill the bytes after the length byte, so this is the first byte behind the
    // text. The y comes two bytes later, with a zero left between them.
    record.Bytes[DescriptionOffset + 1 + 5] = 'x';
    record.Bytes[DescriptionOffset + 1 + 7] = 'y';
    // A length greater than the field can hold: the text is then all PathCapacity bytes, and the
    // 200 has to be kept separately or it could not be written back.
    record.Bytes[DownloadPathOffset] = 200;
    std::memset(record.Bytes + DownloadPathOffset + 1, 'D', PathCapacity);
    SetUploadPath(record, "C:\\UP");
    record.Bytes[FillerOffset + 3] = 9;

    const ListedRecord listed = ListRecord(record);
    EXPECT_EQ(listed.Security, -300);
    EXPECT_EQ(listed.Access, 7);
    EXPECT_EQ(listed.Preview, 0);
    EXPECT_EQ(listed.Description, "Files");
    // No length is listed where the text tells it: "Files" gives 5.
    EXPECT_EQ(listed.DescriptionLength, std::nullopt);
    // A tail ends at its last byte that is not zero. The zero inside it stays, since dropping it
    // would move the y when the record is rebuilt.
    EXPECT_EQ(listed.DescriptionTail, std::string("x\0y", 3));
    EXPECT_EQ(listed.Download, std::string(PathCapacity, 'D'));
    EXPECT_EQ(listed.DownloadLength, 200);
    EXPECT_EQ(listed.DownloadTail, "");
    EXPECT_EQ(listed.Upload, "C:\\UP");
    EXPECT_EQ(listed.UploadTail, "");
    // The filler is trimmed the same way: the three zeros in front of the 9 hold it in its place,
    // those after it are dropped.
    EXPECT_EQ(listed.Filler, std::string("\0\0\0\x09", 4));
    EXPECT_TRUE(HasHiddenBytes(listed));
}

TEST(ListedRecord, AZeroedRecordHidesNothing) {
    AreaRecord record{};
    SetDescription(record, "Plain");
    SetDownloadPath(record, "C:\\DL");
    EXPECT_FALSE(HasHiddenBytes(ListRecord(record)));
    // One byte at the very end of the record is enough to count as hidden, and it keeps the whole
    // filler listed, as nothing after it can be trimmed.
    record.Bytes[RecordSize - 1] = 1;
    const ListedRecord listed = ListRecord(record);
    EXPECT_TRUE(HasHiddenBytes(listed));
    EXPECT_EQ(listed.Filler.size(), static_cast<size_t>(FillerSize));
}

TEST(ListedRecord, AnEditedTextTakesItsTailBehindItsNewLength) {
    ListedRecord listed;
    listed.Description = "Longer text";
    listed.DescriptionTail = "tail";
    AreaRecord record = RecordFromListed(listed);
    // With no length listed, the length byte follows the edited text: 11 letters. The tail then
    // takes bytes 12 to 15 of the field, and byte 16 stays zero.
    EXPECT_EQ(record.Bytes[DescriptionOffset], 11);
    EXPECT_EQ(Bytes(record, DescriptionOffset + 1, 15), "Longer texttail");
    EXPECT_EQ(record.Bytes[DescriptionOffset + 16], 0);

    // Cut at the capacity, never spilling into the next field.
    listed.Description = std::string(DescriptionCapacity - 2, 'a');
    record = RecordFromListed(listed);
    // The text leaves two free bytes, so of "tail" just "ta" fits.
    EXPECT_EQ(Bytes(record, DescriptionOffset + 1 + DescriptionCapacity - 2, 2), "ta");
    EXPECT_EQ(record.Bytes[DescriptionOffset + 1 + DescriptionCapacity], 0);
}

TEST(ListedRecord, TextsAndFillerBeyondTheirRoomAreCut) {
    ListedRecord listed;
    listed.Upload = std::string(PathCapacity + 5, 'U');
    listed.UploadTail = "zz";
    listed.Filler = std::string(FillerSize + 4, '\x01');
    const AreaRecord record = RecordFromListed(listed);
    // The length byte follows the text as cut, not the five letters more that were given. A full
    // text leaves no room for its tail, so "zz" is dropped.
    EXPECT_EQ(record.Bytes[UploadPathOffset], PathCapacity);
    EXPECT_EQ(Bytes(record, UploadPathOffset + 1, PathCapacity), std::string(PathCapacity, 'U'));
    EXPECT_EQ(record.Bytes[PreviewAreaOffset], 0);
    EXPECT_EQ(Bytes(record, FillerOffset, FillerSize), std::string(FillerSize, '\x01'));
}

TEST(ListedRecord, EveryTextFieldHasPartsOfItsOwn) {
    std::set<const ListedTextParts*> seen;
    std::set<std::string> keys;
    for (const FieldSpec& field : Fields()) {
        const ListedTextParts* parts = TextPartsOf(field);
        const bool text = field.Kind == FieldKind::Text || field.Kind == FieldKind::Path;
        EXPECT_EQ(parts != nullptr, text) << field.Name;
        if (parts != nullptr) {
            // The insert fails when two fields give the same parts, which would make one field's
            // text overwrite the other's.
            EXPECT_TRUE(seen.insert(parts).second) << field.Name;
            EXPECT_TRUE(keys.insert(ListedTextKey(field)).second) << field.Name;
        }
    }
    // These keys are not the fields' names: FieldNamed knows "download path", the list says
    // "download".
    EXPECT_EQ(keys, (std::set<std::string>{"description", "download", "upload"}));
}

TEST(ListedRecord, EachFlagHasAByteOfItsOwn) {
    // Pointers to members can be compared for equality but have no order, so a set cannot hold
    // them and each is compared with those before it.
    std::vector<uint8_t ListedRecord::*> seen;
    for (const FieldSpec& field : Fields()) {
        uint8_t ListedRecord::*flag = FlagPartOf(field);
        EXPECT_EQ(flag != nullptr, field.Kind == FieldKind::Flag) << field.Name;
        if (flag == nullptr)
            continue;
        for (uint8_t ListedRecord::*other : seen)
            EXPECT_NE(other, flag) << field.Name;
        seen.push_back(flag);
        AreaRecord record{};
        // Neither 0 nor 1, so a flag listed as a plain yes or no would lose it.
        record.Bytes[field.Offset] = 0x5C;
        EXPECT_EQ(ListRecord(record).*flag, 0x5C) << field.Name;
    }
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
