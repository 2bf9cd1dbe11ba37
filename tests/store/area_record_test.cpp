// The area record's fields on its raw bytes.
#include "editor/store/area_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace tarv::editor;

// A record whose every byte is fill, so that untouched bytes show.
AreaRecord Filled(uint8_t fill) {
    AreaRecord record;
    std::memset(record.Bytes, fill, sizeof record.Bytes);
    return record;
}

// The two bytes are two's complement with the low byte first, so -2 is stored as FE FF and 999,
// which is 0x03E7, as E7 03. Byte 2 must keep its fill, because the description's length byte sits
// there.
TEST(AreaRecordTest, SecurityIsSignedLittleEndian) {
    AreaRecord record = Filled(0xAA);
    SetSecurity(record, -2);
    EXPECT_EQ(record.Bytes[0], 0xFE);
    EXPECT_EQ(record.Bytes[1], 0xFF);
    EXPECT_EQ(record.Bytes[2], 0xAA);
    EXPECT_EQ(Security(record), -2);
    record.Bytes[0] = 0x34;
    record.Bytes[1] = 0x12;
    EXPECT_EQ(Security(record), 0x1234);
    SetSecurity(record, 999);
    EXPECT_EQ(record.Bytes[0], 0xE7);
    EXPECT_EQ(record.Bytes[1], 0x03);
}

// One row per string field, so the tests below put each field through the same checks. Offset is
// where the length byte sits and the text starts one byte later, so a field takes Capacity + 1
// bytes.
struct StringField {
    const char* Name;
    int Offset;
    int Capacity;
    ShortString (*Get)(const AreaRecord&);
    void (*Set)(AreaRecord&, const ShortString&);
};

// The fields lie back to back: 2 + 1 + 40 is 43, 43 + 1 + 60 is 104, and 104 + 1 + 60 is 165, the
// first flag byte. A change to one capacity would move everything behind it and break existing
// tables.
const StringField StringFields[] = {
    {"Description", 2, 40, Description, SetDescription},
    {"DownloadPath", 43, 60, DownloadPath, SetDownloadPath},
    {"UploadPath", 104, 60, UploadPath, SetUploadPath},
};

TEST(AreaRecordTest, StringFieldsSitAtTheirOffsets) {
    for (const StringField& f : StringFields) {
        AreaRecord record = Filled(0xAA);
        f.Set(record, ShortString("C:\\FILES\\"));
        EXPECT_EQ(record.Bytes[f.Offset], 9) << f.Name;
        EXPECT_EQ(std::memcmp(record.Bytes + f.Offset + 1, "C:\\FILES\\", 9), 0) << f.Name;
        // The byte before the length belongs to the field in front, for the description the high
        // byte of the security level.
        EXPECT_EQ(record.Bytes[f.Offset - 1], 0xAA) << f.Name;
        EXPECT_EQ(f.Get(record), std::string_view("C:\\FILES\\")) << f.Name;
    }
}

// The bytes behind the new length, and the next field, stay as they were.
TEST(AreaRecordTest, SettingAStringLeavesTheBytesBehindIt) {
    for (const StringField& f : StringFields) {
        AreaRecord record = Filled(0xAA);
        f.Set(record, ShortString(std::string(f.Capacity, 'x')));
        f.Set(record, ShortString("ab"));
        EXPECT_EQ(record.Bytes[f.Offset], 2) << f.Name;
        // "ab" fills Offset + 1 and Offset + 2, so this is the first byte left over from the
        // longer text.
        EXPECT_EQ(record.Bytes[f.Offset + 3], 'x') << f.Name;
        // The last text byte sits at Offset + Capacity, and the one after it already belongs to
        // the next field.
        EXPECT_EQ(record.Bytes[f.Offset + f.Capacity], 'x') << f.Name;
        EXPECT_EQ(record.Bytes[f.Offset + f.Capacity + 1], 0xAA) << f.Name;
    }
}

TEST(AreaRecordTest, LongTextIsCutToTheCapacity) {
    for (const StringField& f : StringFields) {
        AreaRecord record = Filled(0xAA);
        f.Set(record, ShortString(std::string(f.Capacity + 20, 'y')));
        EXPECT_EQ(record.Bytes[f.Offset], f.Capacity) << f.Name;
        EXPECT_EQ(record.Bytes[f.Offset + f.Capacity + 1], 0xAA) << f.Name;
        EXPECT_EQ(f.Get(record).size(), f.Capacity) << f.Name;
    }
}

// A length byte above the capacity reads as the capacity and is left alone.
TEST(AreaRecordTest, AbsurdLengthReadsAsTheCapacity) {
    for (const StringField& f : StringFields) {
        AreaRecord record = Filled('z');
        // 200 is above the largest capacity, 60, so a getter that believed it would run on into
        // the fields behind.
        record.Bytes[f.Offset] = 200;
        ShortString text = f.Get(record);
        EXPECT_EQ(text.size(), f.Capacity) << f.Name;
        EXPECT_EQ(text, std::string(f.Capacity, 'z')) << f.Name;
        EXPECT_EQ(record.Bytes[f.Offset], 200) << f.Name;
    }
}

// The flags are raw bytes: 7 and 0xFF come back as they are, not folded to 0 or 1.
TEST(AreaRecordTest, FlagBytesKeepAnyValue) {
    AreaRecord record = Filled(0xAA);
    record.Bytes[165] = 7;
    record.Bytes[166] = 0xFF;
    EXPECT_EQ(PreviewArea(record), 7);
    EXPECT_EQ(AccessEqual(record), 0xFF);
    SetPreviewArea(record, 1);
    SetAccessEqual(record, 0);
    EXPECT_EQ(record.Bytes[165], 1);
    EXPECT_EQ(record.Bytes[166], 0);
    EXPECT_EQ(record.Bytes[164], 0xAA);
    EXPECT_EQ(record.Bytes[167], 0xAA);
}

// Setting every field touches nothing from the filler on.
TEST(AreaRecordTest, FillerIsNeverTouched) {
    AreaRecord record = Filled(0x5C);
    SetSecurity(record, 12);
    // All three texts are longer than their fields, so a missing cut would show as well.
    SetDescription(record, ShortString(std::string(60, 'd')));
    SetDownloadPath(record, ShortString(std::string(80, 'p')));
    SetUploadPath(record, ShortString(std::string(80, 'u')));
    SetPreviewArea(record, 1);
    SetAccessEqual(record, 1);
    for (int i = FillerOffset; i < RecordSize; ++i)
        EXPECT_EQ(record.Bytes[i], 0x5C) << i;
    EXPECT_EQ(FillerOffset + FillerSize, RecordSize);
}

}  // namespace
