// The field switches checked, applied and described; and the lines of an
// import read back into new areas.
#include "editor/fields/field_switches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/commands/area_import.h"
#include "editor/commands/area_list.h"

namespace {

using namespace tarv::editor;

// Paths on drive C: pass; any other is refused, as by a check that found
// no such drive.
bool OnDriveC(const ShortString& path) {
    // The size test comes first so that an empty or one-character path is refused before path[0]
    // and path[1] are read. Only a capital C passes, so cases typed as "c:" also show that the
    // path is upper-cased before this check sees it.
    return path.size() >= 2 && path[0] == 'C' && path[1] == ':';
}

// The stored form is upper case, without blanks, and ends in exactly one backslash however many
// were typed: three after "my files" become one, and a bare "C:" gains one.
TEST(FieldSwitches, PathsAreTidiedAsThePromptsTidyThem) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"c:\\files", "C:\\FILES\\"},
        {" c:\\my files\\\\\\", "C:\\MYFILES\\"},
        {"C:", "C:\\"},
        {"c:\\a\\b.c", "C:\\A\\B.C\\"},
    };
    for (const Case& c : cases) {
        ShortString stored;
        std::string why;
        EXPECT_TRUE(CheckScriptPath(c.typed, OnDriveC, stored, why)) << c.typed << why;
        EXPECT_EQ(stored.str(), c.stored);
    }
}

// The first path is 3 + 48 = 51 characters, one over the limit. The second is not empty as typed,
// but nothing is left once its blanks and backslashes are tidied away. The third reaches the drive
// check, and its message quotes the tidied path, not the typed one.
TEST(FieldSwitches, PathRefusals) {
    struct Case {
        std::string typed;
        std::string why;
    } cases[] = {
        {"C:\\" + std::string(48, 'A'), "the path is longer than 50 characters"},
        {"  \\\\ ", "the path is empty"},
        {"d:\\x",
         "Invalid Path Specified! (D:\\X\\ needs a drive letter and a colon first, a "
         "mapped drive, and every level but the last existing)"},
    };
    for (const Case& c : cases) {
        ShortString stored = "kept";
        std::string why;
        EXPECT_FALSE(CheckScriptPath(c.typed, OnDriveC, stored, why)) << c.typed;
        EXPECT_EQ(why, c.why);
        // A refused path must leave the caller's value as it was, so the text put in before the
        // call has to survive.
        EXPECT_EQ(stored.str(), "kept");
    }
    // Fifty characters as typed are taken, blanks included.
    ShortString stored;
    std::string why;
    // 3 + 40 + 7 blanks make exactly 50. The limit is applied to the typed length, although the
    // blanks are not stored.
    EXPECT_TRUE(CheckScriptPath("C:\\" + std::string(40, 'A') + "       ", OnDriveC, stored, why));
}

TEST(FieldSwitches, Descriptions) {
    ShortString stored;
    std::string why;
    EXPECT_TRUE(CheckScriptDescription("Général", stored, why));
    // The UTF-8 text is stored as code page 437, where é is the single byte 0x82. The hex escapes
    // end by themselves here because n and r are not hex digits.
    EXPECT_EQ(stored.str(), "G\x82n\x82ral");
    // Three blanks are a valid description, unlike a path of blanks; only the empty string is
    // refused as empty.
    EXPECT_TRUE(CheckScriptDescription("   ", stored, why));
    // This text is 41 bytes in UTF-8 but 40 characters, so the limit has to be counted in
    // characters or converted bytes; counting the typed bytes would wrongly refuse it.
    EXPECT_TRUE(CheckScriptDescription(std::string(39, 'x') + "é", stored, why));
    EXPECT_EQ(stored.size(), 40);
    EXPECT_FALSE(CheckScriptDescription(std::string(41, 'x'), stored, why));
    EXPECT_EQ(why, "the description is longer than 40 characters");
    EXPECT_FALSE(CheckScriptDescription("", stored, why));
    EXPECT_EQ(why, "the description is empty");
    EXPECT_FALSE(CheckScriptDescription("5 \xE2\x82\xAC", stored, why));
    EXPECT_EQ(why, "the character U+20AC (\xE2\x82\xAC) has no code page 437 glyph");
}

// One request with six bad values has to yield six refusals, so checking goes on after the first
// failure. Their order is fixed as /s, /d, /u, /f, then the flags e and p.
TEST(FieldSwitches, EveryRefusalIsListed) {
    FieldRequest request;
    request.HasSecurity = true;
    // A level that was given but could not be read as a number is marked this way; it is refused
    // with its own message instead of a range message.
    request.SecurityReadable = false;
    request.Download = "q:\\x";
    // An empty string still counts as a given upload path and is refused, whereas a path that was
    // not set at all is simply not checked.
    request.Upload = "";
    request.Description = std::string(41, 'x');
    request.Flags['e'] = "maybe";
    request.Flags['p'] = "1";
    FieldChanges changes;
    std::vector<std::string> refusals;
    EXPECT_FALSE(CheckFieldRequest(request, OnDriveC, changes, refusals));
    // ASSERT stops the test here on a wrong count, since the indexing below would otherwise run
    // past the end of the vector.
    ASSERT_EQ(refusals.size(), 6u);
    EXPECT_EQ(refusals[0], "/s: no number");
    // The first 28 characters cover the switch and the fixed start of the message; the rest quotes
    // the path and is checked in PathRefusals.
    EXPECT_EQ(refusals[1].substr(0, 28), "/d: Invalid Path Specified! ");
    EXPECT_EQ(refusals[2], "/u: the path is empty");
    EXPECT_EQ(refusals[3], "/f: the description is longer than 40 characters");
    EXPECT_EQ(refusals[4], "/e: yes or no, not \"maybe\"");
    EXPECT_EQ(refusals[5], "/p: yes or no, not \"1\"");
}

// As in A's dialogue, the download path is made before the upload path is
// checked: an upload path under it passes, one under anything else missing
// does not.
TEST(FieldSwitches, AnUploadPathMayGoUnderTheNewDownloadPath) {
    // Only a level straight under the root of C: could be made.
    auto onlyTheRoot = [](const ShortString& path) {
        return path.str().rfind("C:\\", 0) == 0 && path.str().find('\\', 3) == std::string::npos;
    };
    FieldRequest request;
    request.Download = "c:\\new";
    request.Upload = "c:\\new\\in";
    FieldChanges changes;
    std::vector<std::string> refusals;
    // The drive check alone would refuse C:\NEW\IN, so this passes only because /d in the same
    // request supplies C:\NEW.
    EXPECT_TRUE(CheckFieldRequest(request, onlyTheRoot, changes, refusals));
    EXPECT_EQ(changes.Upload->str(), "C:\\NEW\\IN\\");
    request.Upload = "c:\\other\\in";
    EXPECT_FALSE(CheckFieldRequest(request, onlyTheRoot, changes, refusals));
    // The upload path accepted above is now refused, because no download path in the request
    // provides its parent.
    request.Download.reset();
    request.Upload = "c:\\new\\in";
    // Emptied so that the count of 1 below belongs to the last call alone.
    refusals.clear();
    EXPECT_FALSE(CheckFieldRequest(request, onlyTheRoot, changes, refusals));
    EXPECT_EQ(refusals.size(), 1u);
}

AreaRecord SampleRecord() {
    AreaRecord record;
    // Each byte first gets a patterned value, i * 7 cut to eight bits (byte 37 holds 259 - 256 =
    // 3). Bytes that the setters below do not touch keep it, so a comparison of whole records
    // notices if they are lost or zeroed.
    for (int i = 0; i < RecordSize; ++i)
        record.Bytes[i] = static_cast<uint8_t>(i * 7);
    SetSecurity(record, 10);
    SetDescription(record, "Games");
    SetDownloadPath(record, "C:\\OLD\\");
    SetUploadPath(record, "C:\\UP\\");
    SetAccessEqual(record, 0);
    // 2 is neither of the values that yes and no store, which lets a test see how an odd byte is
    // shown and replaced.
    SetPreviewArea(record, 2);
    return record;
}

TEST(FieldSwitches, ChangesLandTogetherAndTheRestStays) {
    FieldRequest request;
    request.HasSecurity = true;
    request.SecurityReadable = true;
    request.Security = 70;
    request.Download = "c:\\new";
    request.Flags['e'] = "YES";
    request.Flags['p'] = "no";
    FieldChanges changes;
    std::vector<std::string> refusals;
    ASSERT_TRUE(CheckFieldRequest(request, OnDriveC, changes, refusals));
    AreaRecord before = SampleRecord();
    AreaRecord after = WithChanges(before, changes);
    // The expected record is built from the same start with the same setters, so the comparison
    // covers the whole record, including the description and upload path that the request did not
    // name.
    AreaRecord expected = before;
    SetSecurity(expected, 70);
    SetDownloadPath(expected, "C:\\NEW\\");
    SetAccessEqual(expected, 1);
    SetPreviewArea(expected, 0);
    EXPECT_EQ(std::memcmp(after.Bytes, expected.Bytes, RecordSize), 0);
    // A preview byte of 2 shows as /list gives it, so making it 0 is a change.
    EXPECT_EQ(DescribeChanges(3, before, after),
              "area 3: security 10 -> 70\n"
              "area 3: download path \"C:\\OLD\\\" -> \"C:\\NEW\\\"\n"
              "area 3: access equal-or-greater -> equal\n"
              "area 3: preview 2 -> no\n");
    // Equal records give an empty text, not a line saying that nothing changed.
    EXPECT_EQ(DescribeChanges(3, before, before), "");
}

TEST(AreaImport, ListedLinesComeBackAsNewAreas) {
    AreaRecord record = SampleRecord();
    // A tab separates the columns of a list line, so a raw one here would split the description in
    // two. The list line has to carry the tab and the control byte in another form, and the import
    // has to turn them back.
    SetDescription(record, "New\tUploads\x01");
    SetPreviewArea(record, 1);
    SetAccessEqual(record, 1);
    SetSecurity(record, 999);
    std::string line = AreaListLine(12, record);
    // The listed line ends in a newline, which is dropped; the "\r" added below stands for a line
    // read from a file with CRLF endings.
    line.pop_back();
    ImportedArea area;
    std::string why;
    ASSERT_TRUE(ParseImportLine(line + "\r", 8, ImportUse::Append, 0, OnDriveC, area, why)) << why;
    AreaRecord last = SampleRecord();
    // XOR with a nonzero value is sure to change the byte, so the last area's filler now differs
    // from the listed record's. Without this the test could not tell which of the two the new area
    // took.
    last.Bytes[FillerOffset + 5] ^= 0x5A;
    // The rest column carried: every byte as listed, not the last area's.
    AreaRecord made = NewAreaRecord(&last, area);
    EXPECT_EQ(std::memcmp(made.Bytes, record.Bytes, RecordSize), 0);

    // A list made before the rest column: the filler of the last area, as
    // /add takes it, and zeros behind the texts.
    const std::string seven = line.substr(0, line.rfind('\t'));
    // The same area object is parsed into again. If the rest column of the earlier parse stayed in
    // it, the filler comparison below would fail on the altered byte.
    ASSERT_TRUE(ParseImportLine(seven, 7, ImportUse::Append, 0, OnDriveC, area, why)) << why;
    made = NewAreaRecord(&last, area);
    // Only the first seven columns are compared, as the rest column now reflects the other filler.
    EXPECT_EQ(AreaListLine(12, made).substr(0, seven.size()), seven);
    EXPECT_EQ(std::memcmp(made.Bytes + FillerOffset, last.Bytes + FillerOffset, FillerSize), 0);
    // With no last area to copy from, everything from the filler to the end of the record is zero.
    AreaRecord first = NewAreaRecord(nullptr, area);
    for (int i = FillerOffset; i < RecordSize; ++i)
        EXPECT_EQ(first.Bytes[i], 0) << i;
}

// Each line has a single fault and is otherwise valid, so the message can only come from the
// column meant. A trailing tab still counts as a column: the line ending in one has seven, the
// last of them empty.
TEST(AreaImport, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {"1\t10\tequal\tyes\tGames\tC:\\G\\", "6 columns, not 7"},
        {"1\t10\tequal\tyes\tGames\tC:\\G\\\tC:\\U\\\tx", "8 columns, not 7"},
        {"1\t0\tequal\tyes\tGames\tC:\\G\\\tC:\\U\\", "security: \"0\" is no level from 1 to 999"},
        {"1\t1000\tequal\tyes\tGames\tC:\\G\\\tC:\\U\\",
         "security: \"1000\" is no level from 1 to 999"},
        {"1\t-5\tequal\tyes\tGames\tC:\\G\\\tC:\\U\\",
         "security: \"-5\" is no level from 1 to 999"},
        {"1\t10\tsame\tyes\tGames\tC:\\G\\\tC:\\U\\",
         "access: \"same\" is neither equal nor equal-or-greater"},
        {"1\t10\tequal\tmaybe\tGames\tC:\\G\\\tC:\\U\\",
         "preview: \"maybe\" is neither yes nor no"},
        {"1\t10\tequal\tyes\t\tC:\\G\\\tC:\\U\\", "description: empty"},
        {"1\t10\tequal\tyes\tGames\tD:\\G\\\tC:\\U\\",
         "download path: Invalid Path Specified! (D:\\G\\ needs a drive letter and a colon "
         "first, a mapped drive, and every level but the last existing)"},
        {"1\t10\tequal\tyes\tGames\tC:\\G\\\t", "upload path: the path is empty"},
        // As /d and /u: a blank is refused, not dropped into another path.
        {"1\t10\tequal\tyes\tGames\tC:\\G H\\\tC:\\U\\",
         "download path: a path holds no blank: \"C:\\G H\\\""},
    };
    for (const Case& c : cases) {
        ImportedArea area;
        std::string why;
        EXPECT_FALSE(ParseImportLine(c.line, 7, ImportUse::Append, 0, OnDriveC, area, why))
            << c.line;
        EXPECT_EQ(why, c.why) << c.line;
    }
    std::string header = AreaListHeader();
    header.pop_back();
    // The result is the column count that ParseImportLine takes, 8 with the rest column and 7
    // without. A header with a column too many or too few gives 0.
    EXPECT_EQ(ListHeaderColumns(header), 8u);
    EXPECT_EQ(ListHeaderColumns(header + "\r"), 8u);
    EXPECT_EQ(ListHeaderColumns(header.substr(0, header.rfind('\t'))), 7u);
    EXPECT_EQ(ListHeaderColumns(header + "\tMore"), 0u);
    EXPECT_EQ(ListHeaderColumns("Area\tSecurity"), 0u);
}

// One level rule per kind of area: a changed area's level is 0 to 999 for
// the bulk /s as on the screen and for /check; a new area's 1 to 999.
TEST(FieldRules, TheBulkLevelIsAChangedAreasAndANewAreaNeverZero) {
    struct Case {
        int32_t level;
        bool changed;
        bool added;
    } cases[] = {{0, true, false},     {1, true, true},    {999, true, true},
                 {1000, false, false}, {-1, false, false}, {70000, false, false}};
    for (const Case& c : cases) {
        FieldRequest request;
        request.HasSecurity = true;
        request.SecurityReadable = true;
        request.Security = c.level;
        FieldChanges changes;
        std::vector<std::string> refusals;
        // Without a last argument the range for a changed area applies; NewAreaLevels below
        // selects the one for a new area. Level 0 is the case that tells them apart.
        EXPECT_EQ(CheckFieldRequest(request, OnDriveC, changes, refusals), c.changed) << c.level;
        if (!c.changed) {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0], "/s: the level of an area is 0 to 999");
            // A refused level must not be left among the changes, where it could still be applied.
            EXPECT_FALSE(changes.Security);
        }
        // Cleared so that the first entry read below comes from the second call.
        refusals.clear();
        EXPECT_EQ(CheckFieldRequest(request, OnDriveC, changes, refusals, NewAreaLevels), c.added)
            << c.level;
        if (!c.added) {
            EXPECT_EQ(refusals.at(0), "/s: the level of a new area is 1 to 999");
        }
    }
}

// The switches and an import line take the same words for a flag, in any
// case: yes and no, and the flag's own words as /list writes them.
TEST(FieldRules, SwitchesAndImportTakeTheSameFlagWordsInAnyCase) {
    // -1 means that the word is refused for that flag. "equal" is a word for access only, so it
    // gives 1 there and -1 for preview.
    struct Case {
        const char* word;
        int access;
        int preview;
    } cases[] = {{"yes", 1, 1},    {"YES", 1, 1},    {"No", 0, 0},
                 {"equal", 1, -1}, {"Equal", 1, -1}, {"EQUAL-OR-GREATER", 0, -1},
                 {"maybe", -1, -1}};
    for (const Case& c : cases) {
        FieldRequest request;
        request.Flags['e'] = c.word;
        request.Flags['p'] = c.word;
        FieldChanges changes;
        std::vector<std::string> refusals;
        // The return value is left unchecked because a word such as "equal" suits one flag and not
        // the other. The accepted flag must still be recorded in the changes when its neighbour is
        // refused.
        CheckFieldRequest(request, OnDriveC, changes, refusals);
        EXPECT_EQ(changes.Flags.count('e') ? changes.Flags.at('e') : -1, c.access) << c.word;
        EXPECT_EQ(changes.Flags.count('p') ? changes.Flags.at('p') : -1, c.preview) << c.word;
        // The word fills both the access and the preview column, so the line as a whole is
        // accepted only for words that both flags take, such as "No".
        const std::string line =
            std::string("1\t10\t") + c.word + "\t" + c.word + "\tGames\tC:\\G\\\tC:\\U\\";
        ImportedArea area;
        std::string why;
        EXPECT_EQ(ParseImportLine(line, 7, ImportUse::Append, 0, OnDriveC, area, why),
                  c.access >= 0 && c.preview >= 0)
            << line << ": " << why;
        if (c.access >= 0 && c.preview >= 0) {
            EXPECT_EQ(area.Fields.Flags.at('e'), c.access) << line;
            EXPECT_EQ(area.Fields.Flags.at('p'), c.preview) << line;
        }
    }
}

// One path form: "/" separates levels as "\" does, so the switches store
// C:/NEW as C:\NEW\ and the same path either way is one path.
TEST(FieldRules, APathWithSlashesIsTidiedAsThePromptTidiesIt) {
    // PathForm drops closing separators, so spellings with and without one compare equal;
    // CheckScriptPath below stores the path with one closing backslash.
    EXPECT_EQ(PathForm("c:/bbs/f1").str(), "C:\\BBS\\F1");
    EXPECT_EQ(PathForm("C:\\BBS\\F1\\").str(), "C:\\BBS\\F1");
    EXPECT_EQ(PathForm(" C:/BBS / F1// ").str(), "C:\\BBS\\F1");
    ShortString stored;
    std::string why;
    ASSERT_TRUE(CheckScriptPath("c:/new/", OnDriveC, stored, why)) << why;
    EXPECT_EQ(stored.str(), "C:\\NEW\\");
}

}  // namespace
