// The health check's problems, one line each, and its summary.
#include "editor/commands/table_check.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tarv::editor;

// C:\ and C:\FILES\... exist, in any case and with "/" for "\" as the
// drives take it; drive D: has no folder; no other drive.
int FakeFinder(std::string_view path) {
    // Works on a copy folded to one form, so "c:/files/f2" and "C:\FILES\F2" get the same answer.
    // Only a to z and the slash change; other bytes pass as they are.
    std::string upper(path);
    for (char& ch : upper)
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch == '/' ? '\\' : ch);
    // The three failure codes lead to different lines in the report: 152 becomes "the folder of
    // drive D: is missing", 15 "drive Q: is not mapped" and 3 "does not exist".
    if (upper.substr(0, 2) == "D:")
        return 152;
    if (upper.substr(0, 2) != "C:")
        return 15;
    // Only the first eight characters are compared, so any numbered folder such as C:\FILES\7 is
    // found without being listed here, while C:\NONE gives 3.
    return upper == "C:" || upper.substr(0, 8) == "C:\\FILES" ? 0 : 3;
}

// A record that passes the check. Zero initialising leaves the access and preview bytes at 0,
// which is a valid value for both. Every record gets the same upload path, so the clean table also
// shows that a shared upload path is no problem; only download paths must differ.
AreaRecord Good(const std::string& download) {
    AreaRecord record{};
    SetSecurity(record, 10);
    SetDescription(record, "Good");
    SetDownloadPath(record, download);
    SetUploadPath(record, "C:\\FILES\\UP\\");
    return record;
}

TEST(TableCheck, ACleanTableHasNoProblem) {
    TableFacts facts;
    facts.Records = {Good("C:\\FILES\\A\\"), Good("C:\\FILES\\B\\")};
    facts.WholeRecords = 2;
    EXPECT_TRUE(CheckTable(facts, FakeFinder).empty());
    EXPECT_EQ(CheckSummary(2, 0), "2 areas, no problems");
    EXPECT_EQ(CheckSummary(1, 1), "1 area, 1 problem");
}

TEST(TableCheck, EachKindOfProblem) {
    TableFacts facts;
    facts.Records.assign(12, Good("C:\\FILES\\X\\"));
    // Each area gets its own download path, so the only duplicate is the one planted below. The
    // folders count from 0 and the areas from 1: area 2 holds C:\FILES\1\.
    for (int i = 0; i < 12; ++i)
        SetDownloadPath(facts.Records[i], "C:\\FILES\\" + std::to_string(i) + "\\");
    // One step past each end of the range 0 to 999.
    SetSecurity(facts.Records[0], 1000);
    SetSecurity(facts.Records[1], -1);
    // Written straight into the record's bytes. Two faults in one record give two lines, the
    // access rule before the preview byte.
    facts.Records[2].Bytes[AccessEqualOffset] = 2;
    facts.Records[2].Bytes[PreviewAreaOffset] = 255;
    // One more than the 40 and 60 characters that the fields hold.
    facts.Records[3].Bytes[DescriptionOffset] = 41;
    facts.Records[3].Bytes[UploadPathOffset] = 61;
    SetDownloadPath(facts.Records[4], "\\FILES\\");
    SetDownloadPath(facts.Records[5], "C:\\NONE\\");
    SetUploadPath(facts.Records[6], "Q:\\UP\\");
    SetUploadPath(facts.Records[7], "D:\\UP\\");
    // Area 2's path in lower case and without the closing backslash. It still counts as the same
    // folder, and the later area is the one reported.
    SetDownloadPath(facts.Records[8], "c:\\files\\1");
    SetDescription(facts.Records[9], "Tab\there");
    SetUploadPath(facts.Records[10], "");
    facts.WholeRecords = 12;
    // The partial record is numbered after the whole ones, hence area 13 for 12 whole records.
    facts.TrailingBytes = 100;
    std::vector<std::string> expected = {
        "area 1: security level 1000 is outside 0 to 999",
        "area 2: security level -1 is outside 0 to 999",
        "area 3: access rule byte 2 is neither 0 nor 1",
        "area 3: preview byte 255 is neither 0 nor 1",
        "area 4: description length byte 41 is beyond its 40 characters",
        "area 4: upload path length byte 61 is beyond its 60 characters",
        "area 5: download path \"\\FILES\\\" does not start with a drive letter and a colon",
        "area 6: download path C:\\NONE\\ does not exist",
        "area 7: upload path Q:\\UP\\: drive Q: is not mapped",
        "area 8: upload path D:\\UP\\: the folder of drive D: is missing",
        "area 9: download path c:\\files\\1 is also area 2's",
        "area 10: control characters in the description",
        "area 11: upload path \"\" does not start with a drive letter and a colon",
        "area 13: a partial record of 100 bytes at the end, not the 256 of an area",
    };
    // Compares the whole list, so the order of the lines and the absence of extra ones are tested
    // too.
    EXPECT_EQ(CheckTable(facts, FakeFinder), expected);
}

// One path form: the same folder written with "/" or with "\\" and a closing
// backslash is one download path.
TEST(TableCheck, SlashesAndAClosingBackslashNameTheSamePath) {
    TableFacts facts;
    facts.Records = {Good("C:\\FILES\\F1\\"), Good("C:/FILES/F1"), Good("c:/files/f2/")};
    facts.WholeRecords = 3;
    const std::vector<std::string> expected = {
        "area 2: download path C:/FILES/F1 is also area 1's"};
    EXPECT_EQ(CheckTable(facts, FakeFinder), expected);
}

TEST(TableCheck, TooManyAreas) {
    TableFacts facts;
    facts.Records.assign(1001, Good("C:\\FILES\\"));
    // Distinct paths keep duplicate reports out, leaving the count as the only problem.
    for (int i = 0; i < 1001; ++i)
        SetDownloadPath(facts.Records[i], "C:\\FILES\\" + std::to_string(i) + "\\");
    facts.WholeRecords = 1001;
    std::vector<std::string> expected = {
        "area 1001: the table holds 1001 areas, more than the 1000 the editor adds"};
    EXPECT_EQ(CheckTable(facts, FakeFinder), expected);
    facts.Records.resize(1000);
    // The count now comes from WholeRecords and not from the 1000 records held: 40000 passes both
    // limits, and each limit is reported at the first area beyond it, 1001 and 32768.
    facts.WholeRecords = 40000;
    expected = {"area 1001: the table holds 40000 areas, more than the 1000 the editor adds",
                "area 32768: areas beyond 32767 cannot be reached by any record number; they "
                "were not checked"};
    EXPECT_EQ(CheckTable(facts, FakeFinder), expected);
}

}  // namespace
