/*
 * Goes through table records already in memory and gathers a line for each problem, changing
 * nothing. CheckTable runs one AreaChecker over the records in order and then adds lines about the
 * table's size, and CheckSummary words the closing count. The checker remembers download paths as
 * it goes, so a later area can be compared with earlier ones.
 */
#include "editor/commands/table_check.h"

#include <map>

#include "editor/fields/field_table.h"
#include "editor/fields/glyph_text.h"
#include "editor/fields/tidy_path.h"
#include "editor/store/area_file.h"
#include "platform/drives.h"
#include "platform/result_codes.h"
#include "platform/text.h"

namespace tarv::editor {

namespace {

std::string Plural(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool IsDriveLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

struct AreaChecker {
    // Refers to CheckTable's own vector, so a checker must not outlive it.
    std::vector<std::string>& Lines;
    DirectoryFinder Find;
    // From a path's PathForm to the first area that uses it.
    std::map<std::string, int> DownloadPaths;

    void Say(int area, const std::string& text) {
        Lines.push_back("area " + std::to_string(area) + ": " + text);
    }

    void Flag(int area, const AreaRecord& record, int offset, const char* name) {
        // The raw byte is looked at, since reading it as true or false would hide a value such as
        // 7.
        uint8_t value = record.Bytes[offset];
        if (value > 1)
            Say(area, std::string(name) + " byte " + std::to_string(value) + " is neither 0 nor 1");
    }

    void Length(int area, const AreaRecord& record, int offset, int capacity, const char* name) {
        uint8_t value = record.Bytes[offset];
        // A value equal to the capacity is a full field and passes.
        if (value > capacity)
            Say(area, std::string(name) + " length byte " + std::to_string(value) +
                          " is beyond its " + std::to_string(capacity) + " characters");
    }

    void Path(int area, const ShortString& path, const char* name) {
        std::string shown = GlyphText(path);
        // The size test comes first, so that the two characters are read only when they are there.
        if (path.size() < 2 || path[1] != ':' || !IsDriveLetter(path[0])) {
            Say(area, std::string(name) + " \"" + shown +
                          "\" does not start with a drive letter and a colon");
            return;
        }
        // Each known drive failure gets its own words; other nonzero answers are reported as a
        // path that does not exist.
        int found = Find(TidyPath(path).view());
        std::string drive = path.str().substr(0, 2);
        if (found == platform::InvalidDrive)
            Say(area, std::string(name) + " " + shown + ": drive " + drive + " is not mapped");
        else if (found == platform::DriveNotReady)
            Say(area,
                std::string(name) + " " + shown + ": the folder of drive " + drive + " is missing");
        else if (found != 0)
            Say(area, std::string(name) + " " + shown + " does not exist");
    }

    void SameDownload(int area, const ShortString& path) {
        std::string key = PathForm(path).str();
        if (key.empty())
            return;
        // An existing entry is kept, so repeats are reported against the first user: if areas 2, 5
        // and 9 share a path, the lines for 5 and 9 both name area 2.
        auto [at, added] = DownloadPaths.emplace(key, area);
        if (!added)
            Say(area, "download path " + GlyphText(path) + " is also area " +
                          std::to_string(at->second) + "'s");
    }

    void Description(int area, const ShortString& text) {
        for (int i = 0; i < text.size(); ++i) {
            // The first such byte ends the scan, so a description gives at most one line.
            if (text.Byte(i) < 0x20 || text.Byte(i) == 0x7F) {
                Say(area, "control characters in the description");
                return;
            }
        }
    }

    void Check(int area, const AreaRecord& record) {
        int16_t level = Security(record);
        if (!LevelInRange(level, ChangedAreaLevels))
            Say(area, "security level " + std::to_string(level) + " is outside " +
                          RangeText(ChangedAreaLevels));
        // The flags come from the field table, so a flag added there is checked without a change
        // here.
        for (const FieldSpec& flag : Fields()) {
            if (flag.Kind == FieldKind::Flag)
                Flag(area, record, flag.Offset, flag.CheckName);
        }
        Length(area, record, DescriptionOffset, DescriptionCapacity, "description");
        Length(area, record, DownloadPathOffset, PathCapacity, "download path");
        Length(area, record, UploadPathOffset, PathCapacity, "upload path");
        Path(area, DownloadPath(record), "download path");
        Path(area, UploadPath(record), "upload path");
        SameDownload(area, DownloadPath(record));
        // A length byte beyond the capacity has been reported by Length already, and the text is
        // then not scanned.
        if (record.Bytes[DescriptionOffset] <= DescriptionCapacity)
            Description(area, editor::Description(record));
    }
};

}  // namespace

std::vector<std::string> CheckTable(const TableFacts& table, DirectoryFinder find) {
    std::vector<std::string> lines;
    AreaChecker checker{lines, find, {}};
    for (size_t i = 0; i < table.Records.size(); ++i)
        checker.Check(static_cast<int>(i + 1), table.Records[i]);
    // WholeRecords is compared, not the size of Records, which may hold only the first part of a
    // large table.
    if (table.WholeRecords > MaxAreas)
        checker.Say(MaxAreas + 1, "the table holds " + std::to_string(table.WholeRecords) +
                                      " areas, more than the " + std::to_string(MaxAreas) +
                                      " the editor adds");
    if (table.WholeRecords > MostRecords)
        checker.Say(static_cast<int>(MostRecords) + 1,
                    "areas beyond " + std::to_string(MostRecords) +
                        " cannot be reached by any record number; they were not checked");
    // The fragment is numbered as the next area: 3 whole records and 10 more bytes are reported as
    // area 4, "a partial record of 10 bytes".
    if (table.TrailingBytes > 0)
        checker.Say(static_cast<int>(table.WholeRecords + 1),
                    "a partial record of " + Plural(table.TrailingBytes, "byte", "bytes") +
                        " at the end, not the 256 of an area");
    return lines;
}

// For 3 areas and 1 problem this gives "3 areas, 1 problem".
std::string CheckSummary(int64_t areas, size_t problems) {
    return Plural(areas, "area", "areas") + ", " +
           (problems == 0 ? std::string("no problems")
                          : Plural(static_cast<int64_t>(problems), "problem", "problems"));
}

}  // namespace tarv::editor
