// The lines of a restore read back into the records they were listed from,
// the rest column's items, the fingerprint line, and the input's lines
// sorted into comments, the header and areas.
#include "editor/commands/area_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/commands/area_list.h"
#include "editor/commands/import_lines.h"
#include "editor/commands/listed_rest.h"

namespace {

using namespace tarv::editor;

// The path check for cases where the paths are not what is tested: it accepts whatever it is
// given.
bool AnyPath(const ShortString&) {
    return true;
}

// Drops the one line feed that AreaListLine and AreaListHeader end with, since the parsers take
// lines already split. The line must not be empty, as pop_back on an empty string is undefined.
std::string WithoutLineEnd(std::string line) {
    line.pop_back();
    return line;
}

// Every byte in every place: record n holds n + 3 * i at byte i.
TEST(RestoreLine, EveryListedRecordComesBackWhole) {
    // For a fixed byte i, the 256 values of n run through every byte value once, modulo 256. Byte
    // 10, for example, is 30 at n = 0, 255 at n = 225, 0 at n = 226 and 29 at n = 255.
    for (int n = 0; n < 256; ++n) {
        AreaRecord record;
        for (int i = 0; i < RecordSize; ++i)
            record.Bytes[i] = static_cast<uint8_t>(n + 3 * i);
        // The line is listed under n + 1, and the same number is passed below as the one due,
        // because a restore refuses a line whose area number is not the next in the count.
        const std::string line = WithoutLineEnd(AreaListLine(n + 1, record));
        ImportedArea area;
        std::string why;
        ASSERT_TRUE(ParseImportLine(line, 8, ImportUse::Restore, n + 1, AnyPath, area, why))
            << n << ": " << why << "\n"
            << line;
        const AreaRecord back = RecordFromListed(area.Listed);
        ASSERT_EQ(std::memcmp(back.Bytes, record.Bytes, RecordSize), 0) << n;
    }
}

// The values a person would be refused come back as they are: levels of
// any 16-bit value, any flag byte, empty texts, paths of 60 characters
// without a drive, no path check at all.
TEST(RestoreLine, TakesWhatTheRecordCanHold) {
    // Seven tabs make eight columns: the description between two tabs is empty, and so is the rest
    // column behind the last one.
    const std::string path60 = std::string(60, 'p');
    const std::string line = "7\t-32768\t2\t255\t\t" + path60 + "\tnot a path\t";
    ImportedArea area;
    std::string why;
    // This check refuses every path, so a line that is still taken shows that a restore does not
    // let the check decide.
    auto noPath = [](const ShortString&) { return false; };
    ASSERT_TRUE(ParseImportLine(line, 8, ImportUse::Restore, 7, noPath, area, why)) << why;
    EXPECT_EQ(area.Listed.Security, -32768);
    EXPECT_EQ(area.Listed.Access, 2);
    EXPECT_EQ(area.Listed.Preview, 255);
    EXPECT_EQ(area.Listed.Description, "");
    EXPECT_EQ(area.Listed.Download, path60);
    EXPECT_EQ(area.Listed.Upload, "not a path");
    // The words, in any case, and the numbers 0 and 1 alike.
    ASSERT_TRUE(
        ParseImportLine("1\t32767\tEQUAL\t0\tx\t\t\t", 8, ImportUse::Restore, 1, noPath, area, why))
        << why;
    EXPECT_EQ(area.Listed.Security, 32767);
    EXPECT_EQ(area.Listed.Access, 1);
    EXPECT_EQ(area.Listed.Preview, 0);

    // Each line breaks one rule, and its message is compared whole, so a change of wording fails
    // here too. The level 32768 is one past the highest, "01" is refused although its value is the
    // 1 that is due, and the last line has six tabs and so seven columns.
    const struct {
        const char* line;
        const char* why;
    } refused[] = {
        {"1\t32768\t0\t0\tx\t\t\t", "security: \"32768\" is no level from -32768 to 32767"},
        {"1\t+5\t0\t0\tx\t\t\t", "security: \"+5\" is no level from -32768 to 32767"},
        {"1\t\t0\t0\tx\t\t\t", "security: \"\" is no level from -32768 to 32767"},
        {"1\t5\t-1\t0\tx\t\t\t",
         "access: \"-1\" is neither equal nor equal-or-greater nor a byte from 0 to 255"},
        {"1\t5\t0\t0x1\tx\t\t\t",
         "preview: \"0x1\" is neither yes nor no nor a byte from 0 to 255"},
        {"01\t5\t0\t0\tx\t\t\t",
         "area: \"01\" where 1 is due: a restore takes the areas as the list counts them, 1, 2, "
         "3 and on, and does not guess at a line left out or moved"},
        {"1\t5\t0\t0\tx\t\t", "7 columns, not 8"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ParseImportLine(c.line, 8, ImportUse::Restore, 1, noPath, area, why))
            << c.line;
        EXPECT_EQ(why, c.why) << c.line;
    }
}

// A plain import carries the filler and the tails of the rest column
// behind the values it checked, never a length byte.
TEST(AppendLine, CarriesTheRestBehindTheCheckedValues) {
    // The area column says 9 while the number due is passed as 0, and the line is still taken: an
    // append does not hold the number to a count as a restore does.
    ImportedArea area;
    std::string why;
    ASSERT_TRUE(
        ParseImportLine("9\t5\tequal\tno\tNews\tc:/news\tC:\\UP\tfiller=01 "
                        "description-tail=AbCd download-tail=ee",
                        8, ImportUse::Append, 0, AnyPath, area, why))
        << why;
    const AreaRecord record = NewAreaRecord(nullptr, area);
    EXPECT_EQ(Security(record), 5);
    EXPECT_EQ(AccessEqual(record), 1);
    EXPECT_EQ(PreviewArea(record), 0);
    EXPECT_EQ(Description(record), "News");
    // The field starts with its length byte, then the four letters of "News" at offsets 1 to 4, so
    // the first tail byte belongs at offset 5. The hex digits may be in mixed case.
    EXPECT_EQ(record.Bytes[DescriptionOffset + 5], 0xAB);
    EXPECT_EQ(record.Bytes[DescriptionOffset + 6], 0xCD);
    // Behind the path as it is stored, formed as /add forms it.
    EXPECT_EQ(DownloadPath(record), "C:\\NEWS\\");
    // The path is given as the seven characters c:/news but stored as the eight of C:\NEWS\, so
    // the tail has to be placed by the stored length. Placed by the given length it would fall on
    // the closing backslash.
    EXPECT_EQ(record.Bytes[DownloadPathOffset + 1 + 8], 0xEE);
    EXPECT_EQ(record.Bytes[FillerOffset], 1);
    EXPECT_EQ(record.Bytes[FillerOffset + 1], 0);
}

TEST(RestText, ItemsAreReadOnceEachAndInTheirRoom) {
    // The length items are tried on both sides of their limits: for the 60-byte paths 60 is
    // refused and 61 taken, 255 is taken and 256 refused. Extra spaces around and between items do
    // no harm.
    const struct {
        const char* text;
        bool lengths;
        const char* why;  // empty when taken
    } cases[] = {
        {"", true, ""},
        {"  filler=00ff  upload-tail=41 ", true, ""},
        {"description-length=41 download-length=255 upload-length=61", true, ""},
        {"download-length=60", true,
         "rest: download-length: \"60\" is no length byte from 61 to 255 (a length within the "
         "field is the text's own)"},
        {"upload-length=256", true,
         "rest: upload-length: \"256\" is no length byte from 61 to 255 (a length within the "
         "field is the text's own)"},
        {"description-length=50", false,
         "rest: description-length: a length byte is restored only by /replace; a new area's "
         "is its text's"},
        {"filler=0", true, "rest: filler: an odd number of hex digits"},
        {"filler", true, "rest: filler: no value: an item is name=value"},
        {"upload-tail=41 upload-tail=42", true, "rest: upload-tail is given twice"},
    };
    for (const auto& c : cases) {
        ListedRecord listed;
        std::string why;
        // An empty why in the table stands for an item list that must be taken, so the expected
        // result is derived from it.
        EXPECT_EQ(ReadRestText(c.text, c.lengths, listed, why), *c.why == '\0') << c.text;
        if (*c.why != '\0') {
            EXPECT_EQ(why, c.why) << c.text;
        }
    }
    ListedRecord listed;
    std::string why;
    // Two hex digits make one byte: 178 digits fill the 89 filler bytes exactly, and two more make
    // the 90 that are refused.
    EXPECT_TRUE(ReadRestText("filler=" + std::string(2 * FillerSize, 'f'), true, listed, why));
    EXPECT_FALSE(ReadRestText("filler=" + std::string(2 * FillerSize + 2, 'f'), true, listed, why));
    EXPECT_EQ(why, "rest: filler: 90 bytes, more than the 89 there are");
    // A refused item leaves the record as it was.
    ListedRecord tail;
    // 80 digits are 40 bytes, the whole description field; 82 digits would be 41. The second call
    // uses the same record, so the ones still found in it afterwards show that nothing of the
    // refused item was stored.
    EXPECT_TRUE(ReadRestText("description-tail=" + std::string(80, '1'), true, tail, why));
    EXPECT_FALSE(ReadRestText("description-tail=" + std::string(82, '2'), true, tail, why));
    EXPECT_EQ(RestText(tail), "description-tail=" + std::string(80, '1'));
}

TEST(FingerprintLine, ReadsOnlyTheLineTheListWrites) {
    ListedTable listed;
    // A carriage return left over from a CRLF file is tolerated at the end, whereas the trailing
    // space in the list below is not.
    ASSERT_TRUE(ReadListFingerprint("# TARVREA.DAT: 12 areas, checksum 0a1b2c3d\r", listed));
    EXPECT_EQ(listed.Name, "TARVREA.DAT");
    EXPECT_EQ(listed.Areas, 12u);
    EXPECT_EQ(listed.Checksum, 0x0A1B2C3Du);
    ASSERT_TRUE(ReadListFingerprint("# TARVREA.DAT: 1 area, checksum 00000000", listed));
    EXPECT_EQ(listed.Areas, 1u);
    // Apart from the last, an ordinary comment, these are near misses: a plural that does not fit
    // the count, upper-case or seven-digit checksums, a stray space, a sign, a leading zero. They
    // are to be passed over as plain comments, not read as fingerprints.
    for (const char* other : {
             "# TARVREA.DAT: 12 area, checksum 0a1b2c3d",
             "# TARVREA.DAT: 1 areas, checksum 0a1b2c3d",
             "# TARVREA.DAT: 12 areas, checksum 0A1B2C3D",
             "# TARVREA.DAT: 12 areas, checksum a1b2c3d",
             "# TARVREA.DAT: 12 areas, checksum 0a1b2c3d ",
             "#  TARVREA.DAT: 12 areas, checksum 0a1b2c3d",
             "# TARVREA.DAT: -1 areas, checksum 0a1b2c3d",
             "# TARVREA.DAT: 012 areas, checksum 0a1b2c3d",
             "# kept by the sysop",
         }) {
        EXPECT_FALSE(ReadListFingerprint(other, listed)) << other;
    }
}

TEST(ImportLines, CommentsBlankLinesAndTheMarkAreSkippedAndLinesCounted) {
    // The header is needed without its line feed, as the input is a vector of split lines; one
    // case below adds a carriage return to it instead.
    const std::string header = WithoutLineEnd(AreaListHeader());
    const std::vector<std::string> text = {
        "\xEF\xBB\xBF# TARVREA.DAT: 2 areas, checksum 0000abcd",
        "",
        "  # a note",
        header + "\r",
        "1\tarea one",
        "\t ",
        "# TARVREA.DAT: 9 areas, checksum 00000000",
        "2\tarea two",
        "",
    };
    ImportLines lines;
    std::vector<std::string> refusals;
    ASSERT_TRUE(SortImportLines(text, lines, refusals));
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(lines.Columns, 8u);
    ASSERT_TRUE(lines.Fingerprint.has_value());
    EXPECT_EQ(lines.Fingerprint->Checksum, 0xABCDu);
    EXPECT_EQ(lines.FingerprintLine, 1);
    ASSERT_EQ(lines.Areas.size(), 2u);
    // Number is the line's place in the input, counted from 1 with the skipped lines included, not
    // the area number in its first column.
    EXPECT_EQ(lines.Areas[0].Number, 5);
    EXPECT_EQ(lines.Areas[0].Text, "1\tarea one");
    EXPECT_EQ(lines.Areas[1].Number, 8);

    // The header before the rest column; a mark anywhere but the start is
    // no mark.
    ASSERT_TRUE(SortImportLines({header.substr(0, header.rfind('\t'))}, lines, refusals));
    // Cutting the header at its last tab takes away the Rest column and leaves seven.
    EXPECT_EQ(lines.Columns, 7u);
    EXPECT_FALSE(SortImportLines({"# x", "\xEF\xBB\xBF" + header}, lines, refusals));
    EXPECT_EQ(refusals.back(), "line 2: not the header line of tarv /list");

    // The earlier refusal is cleared so that the whole vector can be compared with the one message
    // expected here.
    refusals.clear();
    EXPECT_FALSE(SortImportLines({"# TARVREA.DAT: 2 areas, checksum 0000abcd",
                                  "# TARVREA.DAT: 2 areas, checksum 0000abcd", header},
                                 lines, refusals));
    EXPECT_EQ(refusals, std::vector<std::string>{"line 2: a second fingerprint line (the first "
                                                 "is line 1): one list at a time"});

    refusals.clear();
    // An overlong line is refused by itself: the call still returns true and the lines around it
    // are kept. A caller therefore has to look at refusals as well as at the result.
    EXPECT_TRUE(SortImportLines({header, "1", std::string(ImportLineLimit + 1, 'x'), "3"}, lines,
                                refusals));
    EXPECT_EQ(refusals, std::vector<std::string>{"line 3: longer than 4096 bytes"});
    // The same lines object has served the earlier calls, so a count of 2 also shows that areas do
    // not pile up from one call to the next.
    EXPECT_EQ(lines.Areas.size(), 2u);
}

}  // namespace
