// The table as text: the header, the columns, and data that holds the
// format's own separators.
#include "editor/commands/area_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editor/store/area_record.h"

namespace {

using namespace tarv::editor;

AreaRecord MakeRecord(int16_t level, const std::string& description, const std::string& download,
                      const std::string& upload, uint8_t preview, uint8_t access) {
    AreaRecord record{};
    SetSecurity(record, level);
    SetDescription(record, description);
    SetDownloadPath(record, download);
    SetUploadPath(record, upload);
    SetPreviewArea(record, preview);
    SetAccessEqual(record, access);
    return record;
}

// The rest column comes last, so the seven before it stay where they were.
TEST(AreaList, HeaderNamesTheEightColumns) {
    EXPECT_EQ(AreaListHeader(),
              "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\tRest\n");
}

TEST(AreaList, OneLineOfTabSeparatedColumns) {
    AreaRecord record = MakeRecord(20, "New Uploads", "C:\\KORVANTE\\UPLOAD\\", "C:\\IN\\", 1, 0);
    EXPECT_EQ(AreaListLine(2, record),
              "2\t20\tequal-or-greater\tyes\tNew Uploads\tC:\\KORVANTE\\UPLOAD\\\tC:\\IN\\\t\n");
    record = MakeRecord(-5, "", "", "", 0, 1);
    EXPECT_EQ(AreaListLine(32767, record), "32767\t-5\tequal\tno\t\t\t\t\n");
}

// The words for 0 and 1; any other byte as its number, so that it comes
// back as it was.
TEST(AreaList, OtherFlagValuesAsTheirNumbers) {
    const struct {
        uint8_t value;
        const char* shown;
    } cases[] = {{0, "equal-or-greater\tno"}, {1, "equal\tyes"}, {2, "2\t2"}, {255, "255\t255"}};
    for (const auto& c : cases) {
        AreaRecord record = MakeRecord(1, "x", "", "", c.value, c.value);
        EXPECT_EQ(AreaListLine(1, record), std::string("1\t1\t") + c.shown + "\tx\t\t\t\n")
            << int(c.value);
    }
}

// The bytes no other column shows: the filler and the bytes behind each
// text's length, trailing zeros left out, and a length byte past its field.
TEST(AreaList, TheRestColumnHoldsTheHiddenBytes) {
    AreaRecord record = MakeRecord(1, "abc", "C:\\", std::string(60, 'u'), 0, 0);
    record.Bytes[DescriptionOffset + 1 + 3] = 0xFF;
    record.Bytes[DescriptionOffset + 1 + 5] = 0x0A;
    record.Bytes[FillerOffset + 1] = 0x7F;
    record.Bytes[UploadPathOffset] = 61;
    EXPECT_EQ(AreaListLine(1, record),
              "1\t1\tequal-or-greater\tno\tabc\tC:\\\t" + std::string(60, 'u') +
                  "\tfiller=007f description-tail=ff000a upload-length=61\n");
}

// A tab, a line feed, a carriage return, the bell, an escape sequence and
// the upper half all come out as their glyphs in UTF-8.
TEST(AreaList, ControlCharactersShowAsGlyphs) {
    AreaRecord record = MakeRecord(10, std::string("A\tB\nC\rD\x07\x1B[2J\x7F\xAE\xAF\xE1\0E", 18),
                                   "C:\\\x01\\", std::string("\xFF\x0C", 2), 0, 0);
    std::string line = AreaListLine(1, record);
    EXPECT_EQ(line, "1\t10\tequal-or-greater\tno\tA○B◙C♪D•←[2J⌂«»ß␀E\tC:\\☺\\\t\u00A0♀\t\n");
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 7);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\x1B'), 0);
}

// The list is lossless: each of the 256 byte values comes out as a
// character of its own, none of them a separator of the format.
TEST(AreaList, EveryByteHasItsOwnCharacter) {
    std::set<std::string> seen;
    for (int byte = 0; byte < 256; ++byte) {
        AreaRecord record = MakeRecord(1, std::string(1, static_cast<char>(byte)), "", "", 0, 0);
        std::string line = AreaListLine(1, record);
        std::string prefix = "1\t1\tequal-or-greater\tno\t";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << byte;
        ASSERT_GE(line.size(), prefix.size() + 4) << byte;
        std::string shown = line.substr(prefix.size(), line.size() - prefix.size() - 4);
        EXPECT_FALSE(shown.empty()) << byte;
        EXPECT_EQ(shown.find_first_of("\t\n\r"), std::string::npos) << byte;
        EXPECT_TRUE(seen.insert(shown).second) << "byte " << byte << " shares " << shown;
    }
    EXPECT_EQ(seen.size(), 256u);
}

// A length byte above a field's capacity shows the capacity only, and the
// byte itself in the rest column.
TEST(AreaList, OverlongLengthByteShowsTheFieldOnly) {
    AreaRecord record = MakeRecord(1, std::string(40, 'd'), std::string(60, 'p'), "u", 0, 0);
    record.Bytes[DescriptionOffset] = 255;
    record.Bytes[DownloadPathOffset] = 200;
    EXPECT_EQ(AreaListLine(1, record), "1\t1\tequal-or-greater\tno\t" + std::string(40, 'd') +
                                           "\t" + std::string(60, 'p') +
                                           "\tu\tdescription-length=255 download-length=200\n");
}

// The comment line before the header: the areas counted and the CRC-32 of
// their bytes, so that a restore can tell the table it was made from.
TEST(AreaList, TheFingerprintCountsAndSumsTheRecords) {
    EXPECT_EQ(ListFingerprint("TARVREA.DAT", 1, 0xAB),
              "# TARVREA.DAT: 1 area, checksum 000000ab\n");
    EXPECT_EQ(ListFingerprint("TARVREA.DAT", 12, 0xCBF43926u),
              "# TARVREA.DAT: 12 areas, checksum cbf43926\n");
    EXPECT_EQ(TableChecksum({}), 0u);
    // One record of the bytes 0 to 255: the CRC-32 every zip tool gives them.
    AreaRecord counting;
    for (int i = 0; i < RecordSize; ++i)
        counting.Bytes[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(TableChecksum({counting}), 0x29058C73u);
    std::vector<AreaRecord> records(2, counting);
    const uint32_t two = TableChecksum(records);
    records[1].Bytes[200] ^= 1;
    EXPECT_NE(TableChecksum(records), two);
}

}  // namespace
