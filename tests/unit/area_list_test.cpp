// The table as text: the header, the columns, and data that holds the
// format's own separators.
#include "editor/commands/area_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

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

TEST(AreaList, HeaderNamesTheSevenColumns) {
    EXPECT_EQ(AreaListHeader(),
              "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n");
}

TEST(AreaList, OneLineOfTabSeparatedColumns) {
    AreaRecord record = MakeRecord(20, "New Uploads", "C:\\KORVANTE\\UPLOAD\\", "C:\\IN\\", 1, 0);
    EXPECT_EQ(AreaListLine(2, record),
              "2\t20\tequal-or-greater\tyes\tNew Uploads\tC:\\KORVANTE\\UPLOAD\\\tC:\\IN\\\n");
    record = MakeRecord(-5, "", "", "", 0, 1);
    EXPECT_EQ(AreaListLine(32767, record), "32767\t-5\tequal\tno\t\t\t\n");
}

// Only 1 sets a flag, as on the browse screen.
TEST(AreaList, OtherFlagValuesReadAsNotSet) {
    for (uint8_t value : {0, 2, 255}) {
        AreaRecord record = MakeRecord(1, "x", "", "", value, value);
        EXPECT_EQ(AreaListLine(1, record), "1\t1\tequal-or-greater\tno\tx\t\t\n") << int(value);
    }
}

// A tab, a line feed, a carriage return, the bell, an escape sequence and
// the upper half all come out as their glyphs in UTF-8.
TEST(AreaList, ControlCharactersShowAsGlyphs) {
    AreaRecord record = MakeRecord(10, std::string("A\tB\nC\rD\x07\x1B[2J\x7F\xAE\xAF\xE1\0E", 18),
                                   "C:\\\x01\\", std::string("\xFF\x0C", 2), 0, 0);
    std::string line = AreaListLine(1, record);
    EXPECT_EQ(line, "1\t10\tequal-or-greater\tno\tA○B◙C♪D•←[2J⌂«»ß␀E\tC:\\☺\\\t\u00A0♀\n");
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 6);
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
        ASSERT_GE(line.size(), prefix.size() + 3) << byte;
        std::string shown = line.substr(prefix.size(), line.size() - prefix.size() - 3);
        EXPECT_FALSE(shown.empty()) << byte;
        EXPECT_EQ(shown.find_first_of("\t\n\r"), std::string::npos) << byte;
        EXPECT_TRUE(seen.insert(shown).second) << "byte " << byte << " shares " << shown;
    }
    EXPECT_EQ(seen.size(), 256u);
}

// A length byte above a field's capacity shows the capacity only.
TEST(AreaList, OverlongLengthByteShowsTheFieldOnly) {
    AreaRecord record = MakeRecord(1, std::string(40, 'd'), std::string(60, 'p'), "u", 0, 0);
    record.Bytes[DescriptionOffset] = 255;
    record.Bytes[DownloadPathOffset] = 200;
    EXPECT_EQ(AreaListLine(1, record), "1\t1\tequal-or-greater\tno\t" + std::string(40, 'd') +
                                           "\t" + std::string(60, 'p') + "\tu\n");
}

}  // namespace
