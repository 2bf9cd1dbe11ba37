// The command lines README.md, the manual page and --help show, each run
// through the shell as a reader would type it, on the sample table that
// make_sample writes, with the exit code, the output and the table's bytes
// checked against what the text next to the line says. A change that makes
// one of these lines mean something else fails here. Lines that need a
// terminal, wait out the retries or name the system's own folders (/srv,
// /etc, /usr/local in the cron lines) are left out; where a line names such
// a folder, the case runs it in the sample's folder instead and says so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using tarv_e2e::Capture;
using tarv_e2e::Crc32Of;
using tarv_e2e::TempDir;

// Runs each documented command line in a shell on a newly made sample table and checks what it
// printed, returned and wrote. PlainLines and JqLines list the cases as Shown rows; RunOne gives
// each to RunShown, which makes the sample, runs the preparation, reads the table, runs the line
// and reads the table again. The resulting Outcome goes to the row's Check. The small readers
// below decode the table independently of tarv, as records of 256 bytes with fields at fixed
// offsets.
constexpr size_t RecordBytes = 256;
// Two bytes, low byte first, signed.
constexpr size_t LevelAt = 0;
// A length byte and 40 characters, which puts the next field at 2 + 1 + 40 = 43.
constexpr size_t DescriptionAt = 2;
// Each path takes a length byte and 60 characters: 43 + 61 = 104 and 104 + 61 = 165.
constexpr size_t DownloadAt = 43;
constexpr size_t UploadAt = 104;
constexpr size_t PreviewAt = 165;
// The offset also appears as a plain number in a shell line below: seek=678 is 2 * 256 + 166, this
// byte in area 3.
constexpr size_t AccessAt = 166;

// What one documented line did: its exit code, its output, the table before
// the line (after the case's preparation) and after it, and the board's
// folder for the folders it made.
struct Outcome {
    // Stays -1 when the sample could not be made or the shell did not exit by itself, so it cannot
    // pass for an expected code.
    int Code = -1;
    std::string Out;
    std::string Err;
    // Read after the preparation, so a check that compares it with After sees the effect of the
    // documented line alone.
    std::string Before;
    std::string After;
    std::string Board;
    // False also when the preparation's last command failed; RunOne then stops before checking
    // anything.
    bool Made = false;  // the sample and the case's preparation
};

// Where and Line appear in the trace of a failing case. The strings are held as plain pointers, so
// they must be literals or constants that outlive the list.
struct Shown {
    const char* Where;  // the section of README.md, the manual or --help
    const char* Setup;  // shell lines run first, in the board's folder
    const char* Line;   // the line as the text shows it
    int Code;
    std::function<void(const Outcome&)> Check;
};

// Areas count from 1: area 3 starts at 2 * 256 = 512, the seek=512 in the preparations. An area
// past the end gives an empty string, which the other readers test for; area must be at least 1.
std::string Record(const std::string& table, int area) {
    const size_t at = static_cast<size_t>(area - 1) * RecordBytes;
    return at + RecordBytes <= table.size() ? table.substr(at, RecordBytes) : std::string();
}

// Whole records only; a cut-off record at the end is not counted.
int Areas(const std::string& table) {
    return static_cast<int>(table.size() / RecordBytes);
}

// The value for an absent area lies outside the range of 16 bits, so it cannot be confused with a
// stored level.
int Level(const std::string& table, int area) {
    const std::string record = Record(table, area);
    if (record.empty())
        return -99999;
    // The bytes are made unsigned first so that one of 128 or more does not spread its sign over
    // the other. The cast to int16_t then restores negative levels: FB FF reads as -5.
    return static_cast<int16_t>(static_cast<uint8_t>(record[LevelAt]) |
                                (static_cast<uint8_t>(record[LevelAt + 1]) << 8));
}

// A text field: its length byte, then the characters.
std::string Text(const std::string& table, int area, size_t at) {
    const std::string record = Record(table, area);
    // The angle brackets make an absent area fail with a telling message instead of looking like
    // an empty field.
    if (record.empty())
        return "<no area>";
    // The length byte decides where the text ends, so whatever fills the rest of the field is not
    // compared.
    return record.substr(at + 1, static_cast<uint8_t>(record[at]));
}

// Gives -1 for an absent area, which no stored byte can equal.
int Byte(const std::string& table, int area, size_t at) {
    const std::string record = Record(table, area);
    return record.empty() ? -1 : static_cast<uint8_t>(record[at]);
}

// Every area but those named is as it was.
void OthersUnchanged(const Outcome& o, std::set<int> changed) {
    // The sizes come first: a table that grew or shrank would otherwise compare areas that no
    // longer correspond or miss the new ones.
    ASSERT_EQ(Areas(o.After), Areas(o.Before));
    for (int area = 1; area <= Areas(o.Before); ++area) {
        if (changed.count(area) == 0) {
            EXPECT_EQ(Record(o.After, area), Record(o.Before, area)) << "area " << area;
        }
    }
}

void Unchanged(const Outcome& o) {
    // Compares inside EXPECT_TRUE so that a failure prints this message and not two whole binary
    // tables.
    EXPECT_TRUE(o.After == o.Before) << "the table was written";
}

std::string FirstLine(const std::string& text) {
    // Without a newline find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

bool IsFolder(const Outcome& o, const std::string& path) {
    // The path is relative to the board's folder. Drive C: is mapped to its folder c, so C:\UPLOAD
    // is asked for as c/UPLOAD.
    return fs::is_directory(o.Board + "/" + path);
}

// A refusal: exit code 2 is the case's, the table untouched, the reason's
// line first and the short usage after it.
std::function<void(const Outcome&)> RefusedWith(std::string reason) {
    // The reason is captured by value because the returned function runs long after this call has
    // ended.
    return [reason](const Outcome& o) {
        Unchanged(o);
        EXPECT_EQ(o.Out, "");
        // The first line must match in full, while of the usage only its start is looked for, so
        // this check does not depend on the usage's wording.
        EXPECT_EQ(FirstLine(o.Err), reason);
        EXPECT_NE(o.Err.find("\nUsage: tarv "), std::string::npos) << o.Err;
    };
}

// Also requires empty output, so it fits lines that succeed silently and not those run with /v or
// /n.
std::function<void(const Outcome&)> LevelOf(int area, int level) {
    return [area, level](const Outcome& o) {
        EXPECT_EQ(Level(o.After, area), level);
        EXPECT_EQ(o.Out, "");
        OthersUnchanged(o, {area});
    };
}

// Area 3 of the sample holds level 20 already; the cases that set it to 20
// start from 7, written here without tarv.
constexpr const char* Area3At7 =
    "printf '\\007\\000' | dd of=TARVREA.DAT bs=1 seek=512 conv=notrunc 2>/dev/null";
// The sample twice over: 24 areas, for the lines that name areas past 12.
constexpr const char* TwiceOver = "cat TARVREA.DAT TARVREA.DAT > t && cat t > TARVREA.DAT && rm t";

// The manual's example of a refused update, as the manual prints it.
constexpr const char* ManualRefusal =
    "tarv: there is no area 99: TARVREA.DAT holds 12 areas\n"
    "Usage: tarv                    browse and edit TARVREA.DAT in this directory\n"
    "       tarv /a:AREA /s:LEVEL [/cmdline:FILE]\n"
    "                               set the security level of one area\n"
    "       tarv /a:AREAS FIELD... [/n] [/v]   change fields of many areas\n"
    "       tarv /add /d:PATH /u:PATH /f:TEXT /s:LEVEL [/n]   add an area\n"
    "       tarv /import:FILE [/n]  add the areas of a /list file (- for stdin)\n"
    "       tarv /import:FILE /replace [/n]  make the table what a /list file says\n"
    "       tarv /check             report problems in the table\n"
    "       tarv /list[:json]       print the table as tab-separated text or JSON\n"
    "       tarv --help | --version\n"
    "tarv --help tells each switch's values; man tarv tells all.\n"
    "AREA is 1 to 12\n";

// Each row gives the place in the text, the preparation, the line, the exit code and the check.
// Backslashes are doubled for C++ alone: '\\007' reaches the shell's printf as \007. Where the
// sample already has the value a line sets, Area3At7 makes the change visible.
std::vector<Shown> PlainLines() {
    return {
        // README "The command line"
        {"README The command line", Area3At7, "tarv /a:3 /s:20", 0, LevelOf(3, 20)},
        {"README The command line", Area3At7, "tarv -A=3 -S=20", 0, LevelOf(3, 20)},
        {"README The command line", Area3At7, "tarv /a:3/s:20", 0, LevelOf(3, 20)},
        {"README The command line", "", "tarv /a:3 '/s:\"-5\"'", 0, LevelOf(3, -5)},
        {"README The command line", "", "tarv /a:3 /s:-5", 2,
         RefusedWith("tarv: a negative level is quoted twice, for tarv and for the shell: "
                     "'/s:\"-5\"'")},
        {"README The command line", "printf '/a:3\\n/s:21\\n' > MY-LIST.TXT",
         "tarv /cmdline:MY-LIST.TXT", 2, RefusedWith("tarv: unknown switch -LIST.TXT")},
        {"manual COMMAND LINE", "printf '/a:3\\n/s:21\\n' > my-list.txt",
         "tarv '/cmdline:\"my-list.txt\"'", 0, LevelOf(3, 21)},
        {"README The command line", Area3At7,
         "printf '/a:3\\n/s:20\\n' | tarv '/cmdline:\"/dev/stdin\"'", 0, LevelOf(3, 20)},
        {"README The command line", "printf '/a:12\\r\\n/s:10\\r\\n' > DAYTIME.TXT",
         "tarv /cmdline:daytime.txt", 0, LevelOf(12, 10)},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 '/s:$10'", 0, LevelOf(3, 16)},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /s:70000", 0, LevelOf(3, 4464)},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /s:0", 0, LevelOf(3, 0)},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /s 20", 2,
         RefusedWith("tarv: /s takes its level after a colon: /s:LEVEL")},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /s:abc", 2,
         RefusedWith("tarv: /s:abc holds no level: LEVEL is a number, decimal or $ and "
                     "hexadecimal")},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /x:20", 2,
         RefusedWith("tarv: no level given: /x:20 is no switch of tarv; the level is /s:LEVEL")},
        {"README The command line (/s:LEVEL)", "", "tarv /a:3 /security:50", 2,
         RefusedWith("tarv: no level given: /security:50 is no switch of tarv; the level is "
                     "/s:LEVEL")},
        {"README The command line", "", "tarv --hlep", 2,
         RefusedWith("tarv: unknown switch --hlep (did you mean --help?)")},
        {"README The command line", "", "tarv X", 2,
         RefusedWith("tarv: X is no switch: switches start with / or -")},
        {"README The command line", "", "tarv /s:20", 2,
         RefusedWith("tarv: no area named: the update needs /a:AREA and /s:LEVEL")},
        {"manual COMMAND LINE", "", "tarv /a:99 /s:5", 2,
         [](const Outcome& o) {
             Unchanged(o);
             // The error output is compared in full, so a reworded usage must be changed in the
             // manual's text as well.
             EXPECT_EQ(o.Err, ManualRefusal);
         }},
        {"README The command line (--help)", "", "tarv --help", 0,
         [](const Outcome& o) {
             Unchanged(o);
             const std::vector<std::string> lines = tarv_e2e::OutputLines(o.Out);
             // front, back and the comparison below need lines to be there; an empty output has to
             // stop the check here.
             ASSERT_GE(lines.size(), 2u);
             EXPECT_EQ(lines.front(),
                       "Usage: tarv                    browse and edit TARVREA.DAT in this "
                       "directory");
             EXPECT_EQ(lines.back(), "AREA is 1 to 12");
             // The refusal's short form is the help's forms, line for line.
             const std::vector<std::string> shortForm = tarv_e2e::OutputLines(ManualRefusal);
             for (size_t i = 1; i + 2 < shortForm.size(); ++i)
                 EXPECT_EQ(lines[i - 1], shortForm[i]) << i;
         }},
        {"README The command line (--help)", ": > TARVREA.DAT", "tarv -h | tail -n 1", 0,
         [](const Outcome& o) {
             // The preparation empties the table. The exit code of a pipe is that of its last
             // command, so the 0 expected here is tail's, not tarv's.
             EXPECT_EQ(o.Out, "There is no area in TARVREA.DAT yet, so no AREA to name.\n");
         }},
        // --help wins over every other switch: nothing refused, nothing written.
        {"README The command line (--help)", "", "tarv /a:3 /s:5 --help | tail -n 1", 0,
         [](const Outcome& o) {
             // Were /a:3 /s:5 carried out as well, area 3 would change from its level of 20.
             Unchanged(o);
             EXPECT_EQ(o.Out, "AREA is 1 to 12\n");
         }},
        {"README The command line (--help)", "", "tarv /q -h | head -n 1", 0,
         [](const Outcome& o) {
             EXPECT_EQ(o.Out,
                       "Usage: tarv                    browse and edit TARVREA.DAT in this "
                       "directory\n");
             // /q is refused when it stands without --help, so the empty error output is what
             // shows that help came first.
             EXPECT_EQ(o.Err, "");
         }},
        {"README The command line (--version)", "", "tarv --version", 0,
         [](const Outcome& o) {
             // regex_match must cover the whole output, so no further line may follow; the git
             // part in brackets may be absent.
             EXPECT_TRUE(std::regex_match(o.Out, std::regex("tarv 2\\.0( \\(git [^)]+\\))?\n")))
                 << o.Out;
         }},
        // manual EXAMPLES
        {"manual EXAMPLES",
         "printf '/a:3\\n/s:20\\n' > levels.txt; "
         "printf '\\007\\000' | dd "
         "of=TARVREA.DAT bs=1 seek=512 conv=notrunc 2>/dev/null",
         "tarv /cmdline:levels.txt", 0, LevelOf(3, 20)},
        {"manual EXAMPLES", TwiceOver, "tarv /a:10..20 /s:30 /n", 0,
         [](const Outcome& o) {
             Unchanged(o);
             // Areas 10 to 20 that are not at 30 yet, one line each.
             int lines = 0;
             for (int area = 10; area <= 20; ++area) {
                 // An area already at the level has nothing to change and gets no line, so it must
                 // not be expected or counted.
                 if (Level(o.Before, area) == 30)
                     continue;
                 ++lines;
                 EXPECT_NE(o.Out.find("area " + std::to_string(area) + ": security " +
                                      std::to_string(Level(o.Before, area)) + " -> 30\n"),
                           std::string::npos)
                     << area;
             }
             // Finding each expected line does not rule out others; the equal count does.
             EXPECT_EQ(static_cast<int>(tarv_e2e::OutputLines(o.Out).size()), lines);
         }},
        {"manual EXAMPLES", TwiceOver, "tarv /a:10..20 /s:30", 0,
         [](const Outcome& o) {
             for (int area = 10; area <= 20; ++area)
                 EXPECT_EQ(Level(o.After, area), 30) << area;
             // The doubled table has 24 areas, so 1 to 9 and 21 to 24 are the ones compared.
             OthersUnchanged(o, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
         }},
        {"manual EXAMPLES", "", "tarv /list > areas.tsv && wc -l < areas.tsv", 0,
         [](const Outcome& o) { EXPECT_EQ(o.Out, "14\n"); }},
        // README "Try it on a sample area table"
        {"README Try it on a sample area table", "", "TARV_DRIVE_C=\"$PWD/c\" tarv /check", 0,
         [](const Outcome& o) { EXPECT_EQ(o.Out, "TARVREA.DAT: 12 areas, no problems\n"); }},
        // README "Listing the table"
        {"README Listing the table", "", "tarv /list > areas-$(date +%F).txt && head -n 1 areas-*",
         0,
         [](const Outcome& o) {
             // Eight hexadecimal digits and the closing zero take 9 of the 16 bytes.
             char crc[16];
             snprintf(crc, sizeof crc, "%08x", Crc32Of(o.Before));
             // The checksum is computed here from the table's bytes, so it is not taken on tarv's
             // word. The pattern areas-* stands for the one dated file just written, and head
             // prints no file name for a single file.
             EXPECT_EQ(o.Out, std::string("# TARVREA.DAT: 12 areas, checksum ") + crc + "\n");
             Unchanged(o);
         }},
        {"README Listing the table", "tarv /list > areas.txt", "grep -v '^#' areas.txt | cut -f1-7",
         0,
         [](const Outcome& o) {
             const std::vector<std::string> lines = tarv_e2e::OutputLines(o.Out);
             // One heading and 12 areas; grep has removed the line that starts with #, which is
             // why the full listing above counts 14.
             ASSERT_EQ(lines.size(), 13u);
             EXPECT_EQ(lines[0],
                       "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path");
             // With the heading at index 0, an area's number is its index here. The texts come
             // from the table's own bytes and not from fixed strings.
             EXPECT_EQ(lines[4],
                       "4\t20\tequal-or-greater\tno\t" + Text(o.Before, 4, DescriptionAt) + "\t" +
                           Text(o.Before, 4, DownloadAt) + "\t" + Text(o.Before, 4, UploadAt));
         }},
        {"README Listing the table", "", "tarv /list /a:3", 2,
         RefusedWith("tarv: /list and /a:3 do not go together: give one command")},
        // README "Scripting"
        {"README Scripting", TwiceOver, "tarv /a:1..20 /s:50", 0,
         [](const Outcome& o) {
             for (int area = 1; area <= 20; ++area)
                 EXPECT_EQ(Level(o.After, area), 50) << area;
             std::set<int> changed;
             for (int area = 1; area <= 20; ++area)
                 changed.insert(area);
             // Leaves areas 21 to 24 to be compared, which shows that the range stopped at 20.
             OthersUnchanged(o, changed);
         }},
        {"README Scripting", "", "tarv /a:1..20 /s:50", 2,
         RefusedWith("tarv: /a: there is no area 20 (the table holds 12)")},
        {"README Scripting", "", "tarv /a:3,7,10..12 /e:yes /p:no", 0,
         [](const Outcome& o) {
             // The list mixes single areas and a range. Byte value 1 stands for /e:yes and 0 for
             // /p:no.
             for (int area : {3, 7, 10, 11, 12}) {
                 EXPECT_EQ(Byte(o.After, area, AccessAt), 1) << area;
                 EXPECT_EQ(Byte(o.After, area, PreviewAt), 0) << area;
             }
             OthersUnchanged(o, {3, 7, 10, 11, 12});
         }},
        {"README Scripting", "", "tarv /a:all '/u:C:\\UPLOAD'", 0,
         [](const Outcome& o) {
             // The stored path ends in a backslash that the command line did not give.
             for (int area = 1; area <= 12; ++area)
                 EXPECT_EQ(Text(o.After, area, UploadAt), "C:\\UPLOAD\\") << area;
             EXPECT_TRUE(IsFolder(o, "c/UPLOAD"));
         }},
        {"README Scripting", "", "tarv /a:4 '/f:Général utilities'", 0,
         [](const Outcome& o) {
             // The é arrives from the shell as two bytes of UTF-8 and is stored as the single code
             // page byte 82 hexadecimal, the 130 of the console's key tests.
             EXPECT_EQ(Text(o.After, 4, DescriptionAt), "G\x82n\x82ral utilities");
             OthersUnchanged(o, {4});
         }},
        {"README Scripting", "mkdir c/FILES",
         "tarv /add '/d:C:\\FILES\\NEW' '/u:C:\\UPLOAD' /f:News /s:10", 0,
         [](const Outcome& o) {
             // The new area goes after the last one as number 13. The readers below need it to
             // exist, so a wrong count stops the check.
             ASSERT_EQ(Areas(o.After), 13);
             EXPECT_EQ(Level(o.After, 13), 10);
             EXPECT_EQ(Text(o.After, 13, DescriptionAt), "News");
             EXPECT_EQ(Text(o.After, 13, DownloadAt), "C:\\FILES\\NEW\\");
             EXPECT_EQ(Text(o.After, 13, UploadAt), "C:\\UPLOAD\\");
             // The line gives neither /p nor /e, so these two bytes are the defaults of a new
             // area: preview on, access rule 0.
             EXPECT_EQ(Byte(o.After, 13, PreviewAt), 1);
             EXPECT_EQ(Byte(o.After, 13, AccessAt), 0);
             EXPECT_TRUE(IsFolder(o, "c/FILES/NEW"));
             // The old table must be an exact prefix of the new one, so adding moves and alters
             // nothing.
             EXPECT_EQ(o.After.substr(0, o.Before.size()), o.Before);
         }},
        // The README names /srv/bbs/areas.txt; the same absolute form here.
        {"README Scripting", "tarv /list > areas.txt", "tarv \"/import:$PWD/areas.txt\"", 0,
         [](const Outcome& o) { EXPECT_TRUE(o.After == o.Before + o.Before); }},
        {"README Scripting", "", "tarv /list | tarv /import:- /n", 0,
         [](const Outcome& o) {
             Unchanged(o);
             const std::vector<std::string> lines = tarv_e2e::OutputLines(o.Out);
             ASSERT_EQ(lines.size(), 12u);
             // A plain import adds: the listed area 1 becomes area 13, whatever number its line
             // carries, and keeps its level.
             EXPECT_EQ(lines[0].rfind(
                           "new area 13: security " + std::to_string(Level(o.Before, 1)) + ", ", 0),
                       0u)
                 << lines[0];
             // The summary goes to the error output, which leaves the standard output with one
             // line for each area.
             EXPECT_EQ(o.Err, "tarv: 12 areas would be added, 0 folders would be made\n");
         }},
        {"README Scripting",
         "tarv /list > areas.txt; "
         "printf '\\007\\000' | dd of=TARVREA.DAT "
         "bs=1 seek=512 conv=notrunc 2>/dev/null",
         "tarv /import:areas.txt /replace /n", 13,
         [](const Outcome& o) {
             Unchanged(o);
             EXPECT_EQ(o.Err,
                       "tarv: TARVREA.DAT has changed since it was listed (areas.txt line 1); "
                       "delete that line to restore it anyway\n");
         }},
        {"README Scripting", "", "tarv /check", 0,
         [](const Outcome& o) {
             Unchanged(o);
             EXPECT_EQ(o.Out, "TARVREA.DAT: 12 areas, no problems\n");
         }},
        {"README Scripting",
         "mkdir -p c/OLD/A c/OLD/B; tarv /a:1,2 '/d:C:\\OLD\\A'; "
         "tarv /a:5 '/d:C:\\OLD\\B'",
         "tarv '/a:d=C:\\OLD\\*' '/d:C:\\NEW' /n", 0,
         [](const Outcome& o) {
             // A dry run picks areas by their present path: the preparation puts 1, 2 and 5 below
             // C:\OLD, and the pattern must find these three.
             Unchanged(o);
             EXPECT_EQ(o.Out,
                       "area 1: download path \"C:\\OLD\\A\\\" -> \"C:\\NEW\\\"\n"
                       "area 2: download path \"C:\\OLD\\A\\\" -> \"C:\\NEW\\\"\n"
                       "area 5: download path \"C:\\OLD\\B\\\" -> \"C:\\NEW\\\"\n");
             // Three areas move to one path, so the folder is announced and counted once.
             EXPECT_EQ(o.Err,
                       "tarv: would make the folder C:\\NEW\\\n"
                       "tarv: 3 areas would change, 1 folder would be made\n");
             // Saying that a folder would be made must not make it.
             EXPECT_FALSE(IsFolder(o, "c/NEW"));
         }},
        {"README Scripting",
         "mkdir -p c/OLD/A c/OLD/B; tarv /a:1,2 '/d:C:\\OLD\\A'; "
         "tarv /a:5 '/d:C:\\OLD\\B'",
         "tarv '/a:d=C:\\OLD\\*' '/d:C:\\NEW'", 0,
         [](const Outcome& o) {
             for (int area : {1, 2, 5})
                 EXPECT_EQ(Text(o.After, area, DownloadAt), "C:\\NEW\\") << area;
             // Shows that the pattern picked no area whose path lies elsewhere.
             OthersUnchanged(o, {1, 2, 5});
             EXPECT_TRUE(IsFolder(o, "c/NEW"));
         }},
        {"README Scripting",
         "mkdir -p d/FILES/GAMES d/FILES/UTILS e; export TARV_DRIVE_D=\"$PWD/d\"; "
         "tarv /a:4 '/d:D:\\FILES\\GAMES'; tarv /a:1 '/d:D:\\FILES\\UTILS'",
         "export TARV_DRIVE_E=\"$PWD/e\"; tarv '/a:d=D:\\*' '/d:E:\\FILES' /n", 0,
         [](const Outcome& o) {
             // Preparation and line run in separate shells, so the preparation's export of drive D
             // does not carry over. The line sets drive E for itself and finds the areas by the
             // path text stored in the table.
             Unchanged(o);
             EXPECT_EQ(o.Out,
                       "area 1: download path \"D:\\FILES\\UTILS\\\" -> \"E:\\FILES\\\"\n"
                       "area 4: download path \"D:\\FILES\\GAMES\\\" -> \"E:\\FILES\\\"\n");
             // The order of the areas follows the table: the preparation set area 4 before area 1,
             // and still area 1 is listed first.
             EXPECT_EQ(o.Err,
                       "tarv: would make the folder E:\\FILES\\\n"
                       "tarv: 2 areas would change, 1 folder would be made\n");
         }},
        {"README Scripting",
         "mkdir -p d/FILES/GAMES d/FILES/UTILS e; export TARV_DRIVE_D=\"$PWD/d\"; "
         "tarv /a:4 '/d:D:\\FILES\\GAMES'; tarv /a:1 '/d:D:\\FILES\\UTILS'",
         "export TARV_DRIVE_E=\"$PWD/e\"; tarv '/a:d=D:\\*' '/d:E:\\FILES'", 0,
         [](const Outcome& o) {
             for (int area : {1, 4})
                 EXPECT_EQ(Text(o.After, area, DownloadAt), "E:\\FILES\\") << area;
             OthersUnchanged(o, {1, 4});
             // Drive E is mapped to the sample's folder e, so E:\FILES has to appear there.
             EXPECT_TRUE(IsFolder(o, "e/FILES"));
         }},
        {"README Scripting", "", "tarv /a:3 /f:Co-Sysop", 0,
         [](const Outcome& o) {
             EXPECT_EQ(Text(o.After, 3, DescriptionAt), "Co-Sysop");
             OthersUnchanged(o, {3});
         }},
        {"README Scripting", "", "tarv /a:3 \"/f:Sysop's Corner\"", 0,
         [](const Outcome& o) {
             // The line uses double quotes for the shell because the text has an apostrophe, which
             // would end a single-quoted string.
             EXPECT_EQ(Text(o.After, 3, DescriptionAt), "Sysop's Corner");
             OthersUnchanged(o, {3});
         }},
        {"README Scripting", "mkdir c/BBS", "tarv /a:3 '/d:C:\\BBS\\PC-SIG'", 0,
         [](const Outcome& o) {
             EXPECT_EQ(Text(o.After, 3, DownloadAt), "C:\\BBS\\PC-SIG\\");
             // The parent C:\BBS comes from the preparation; the last folder is the one made by
             // the line.
             EXPECT_TRUE(IsFolder(o, "c/BBS/PC-SIG"));
             OthersUnchanged(o, {3});
         }},
        {"README Scripting", "", "tarv /a:3 /s:20 --json", 2,
         RefusedWith("tarv: unknown switch --json")},
        {"README Scripting", "", "tarv /a:3 /s:20 /dryrun", 2,
         RefusedWith("tarv: unknown switch /dryrun")},
        {"README Scripting", "", "tarv /q", 2, RefusedWith("tarv: unknown switch /q")},
        {"README Scripting", "", "tarv /list /e:yes", 2,
         RefusedWith("tarv: /list takes no /e: /e:yes means nothing there")},
        {"README Scripting", "", "tarv /a:3 /s:20 /n:no", 2,
         RefusedWith("tarv: /n takes no value other than json: /n:no")},
        {"README Scripting", "", "tarv /a:5..2 /s:20", 2,
         RefusedWith("tarv: /a: the range 5..2 is empty")},
        {"README Scripting", "", "tarv /a:1,,2 /s:20", 2,
         RefusedWith("tarv: /a: \"\" is no area number or range")},
        // A refused value says so alone, without the usage.
        {"README Scripting (/s:LEVEL)", "", "tarv /a:1,2 /s:1000", 2,
         [](const Outcome& o) {
             Unchanged(o);
             // With several areas named, the level must be 0 to 999. The update of a single area
             // takes more, as the cases above show: 70000 is stored as 70000 - 65536 = 4464.
             EXPECT_EQ(o.Err, "tarv: /s: the level of an area is 0 to 999\n");
         }},
        {"README Scripting", Area3At7, "tarv /a:3 /s:20 --dry-run", 0,
         [](const Outcome& o) {
             Unchanged(o);
             EXPECT_EQ(o.Out, "area 3: security 7 -> 20\n");
             // One area is written in the singular and zero folders in the plural, so the wording
             // for counts is checked here too.
             EXPECT_EQ(o.Err, "tarv: 1 area would change, 0 folders would be made\n");
         }},
        {"README Scripting", Area3At7, "tarv /a:3 /s:20 --dry-run=json", 0,
         [](const Outcome& o) {
             Unchanged(o);
             // A single entry has no comma after it. The numbers stand without quotes, as JSON
             // numbers.
             EXPECT_EQ(o.Out, "[\n{\"area\":3,\"field\":\"security\",\"from\":7,\"to\":20}\n]\n");
         }},
        {"README Scripting", Area3At7, "tarv /a:3 /s:20 --verbose", 0,
         [](const Outcome& o) {
             EXPECT_EQ(Level(o.After, 3), 20);
             EXPECT_EQ(o.Out, "area 3: security 7 -> 20\n");
         }},
        // The cron line of the health check, as the shell runs it (cron
        // itself turns the line's \% into %): a clean table prints nothing,
        // one with a problem prints its lines and the summary.
        {"README Scripting (cron)", "", "out=$(tarv /check) || printf '%s\\n' \"$out\"", 0,
         [](const Outcome& o) { EXPECT_EQ(o.Out, ""); }},
        {"README Scripting (cron)",
         "printf '\\003' | dd of=TARVREA.DAT bs=1 seek=678 conv=notrunc 2>/dev/null",
         "out=$(tarv /check) || printf '%s\\n' \"$out\"", 0,
         [](const Outcome& o) {
             Unchanged(o);
             // The preparation writes a 3 at byte 678, the access byte of area 3. The failing
             // check makes the part after || run, and its printf succeeds, so the whole line still
             // ends with 0.
             EXPECT_EQ(o.Out,
                       "area 3: access rule byte 3 is neither 0 nor 1\n"
                       "TARVREA.DAT: 12 areas, 1 problem\n");
         }},
        {"README Scripting", Area3At7, "tarv /a:3 /s:20 /v", 0,
         [](const Outcome& o) {
             EXPECT_EQ(Level(o.After, 3), 20);
             EXPECT_EQ(o.Out, "area 3: security 7 -> 20\n");
             // The words differ from the dry run's "would change" and "would be made", so a script
             // can tell the two apart.
             EXPECT_EQ(o.Err, "tarv: 1 area changed, 0 folders made\n");
         }},
        {"README Scripting", Area3At7, "tarv /a:3 /s:20 /n:json", 0,
         [](const Outcome& o) {
             Unchanged(o);
             EXPECT_EQ(o.Out, "[\n{\"area\":3,\"field\":\"security\",\"from\":7,\"to\":20}\n]\n");
         }},
        {"README Scripting",
         "mkdir -p c/BOARD/FILES/SHARED; "
         "cat TARVREA.DAT TARVREA.DAT TARVREA.DAT TARVREA.DAT "
         "> t && cat t > TARVREA.DAT && rm t; "
         "printf '%s\\n' '/a:1..40' '/f:Files for every "
         "caller of the board' '/d:C:\\BOARD\\FILES\\SHARED\\EVERYONE' > long.txt",
         "tarv /cmdline:long.txt", 0,
         [](const Outcome& o) {
             // Four copies of the sample give 48 areas. The file holds one switch on each line, so
             // the blanks in the text need no quoting.
             for (int area = 1; area <= 40; ++area) {
                 EXPECT_EQ(Text(o.After, area, DescriptionAt),
                           "Files for every caller of the board")
                     << area;
                 EXPECT_EQ(Text(o.After, area, DownloadAt), "C:\\BOARD\\FILES\\SHARED\\EVERYONE\\")
                     << area;
             }
             // Area 41 is the first one past the range and shows that it ended at 40.
             EXPECT_EQ(Record(o.After, 41), Record(o.Before, 41));
         }},
        // README "Backing up and restoring the table": an edited list put
        // back, twice; then an older backup over a changed table.
        {"README Backing up and restoring the table",
         "tarv /list > areas.txt; sed -i 's/^3\t20\t/3\t33\t/' areas.txt",
         "tarv /import:areas.txt /replace && tarv /import:areas.txt /replace", 0,
         [](const Outcome& o) {
             // The preparation edits the level of area 3 from 20 to 33 in the list. The second
             // import has to succeed too, although the checksum in the list is that of the table
             // before the first one.
             EXPECT_EQ(Level(o.After, 3), 33);
             OthersUnchanged(o, {3});
         }},
        {"README Backing up and restoring the table", "tarv /list > areas.txt; tarv /a:1..12 /s:77",
         "grep -v '^# TARVREA.DAT: ' areas.txt > old.txt && tarv /import:old.txt /replace /n "
         ">/dev/null && tarv /import:old.txt /replace && cmp -s TARVREA.DAT 'TARVREA.$$$'; "
         "echo $?",
         0,
         [](const Outcome& o) {
             // The areas as listed, the backup holding the table as it was.
             for (int area = 1; area <= 12; ++area)
                 EXPECT_NE(Level(o.After, area), 77) << area;
             // The printed 1 is the result of cmp and means that table and backup differ; equal
             // files would give 0. The line ends with echo, so its own exit code is 0 whatever cmp
             // found. Single quotes keep the shell from replacing the $$ in the backup's name.
             EXPECT_EQ(o.Out, "1\n");
         }},
        {"README Backing up and restoring the table",
         "tarv /list > areas.txt; tarv /a:1..12 /s:77; sed -i '/^# TARVREA.DAT: /d' areas.txt",
         "tarv /import:areas.txt /replace", 0,
         [](const Outcome& o) {
             // Before already holds 77 throughout, as the preparation set it. Deleting the
             // checksum line from the list is what lets the import run over a table that has
             // changed since.
             for (int area = 1; area <= 12; ++area)
                 EXPECT_NE(Level(o.After, area), 77) << area;
         }},
    };
}

// The jq lines of README "Scripting" and of the manual's /list:json.
std::vector<Shown> JqLines() {
    // Kept apart from the plain lines so that these cases alone are skipped where jq is not
    // installed.
    return {
        {"README Scripting (JSON)", "",
         "tarv /list:json | jq -r '.records[] | select(.security > 100) | .area'", 0,
         [](const Outcome& o) {
             std::string expected;
             for (int area = 1; area <= Areas(o.Before); ++area) {
                 if (Level(o.Before, area) > 100)
                     expected += std::to_string(area) + "\n";
             }
             // Without an area above 100 the expected text would be empty and a line that printed
             // nothing would pass, so the sample must hold at least one.
             ASSERT_NE(expected, "");
             EXPECT_EQ(o.Out, expected);
         }},
        {"README Scripting (JSON)",
         "tarv /list:json | jq '.records |= map(.security += 5)' > areas.json",
         "tarv /import:areas.json /replace /n:json", 0,
         [](const Outcome& o) {
             Unchanged(o);
             const std::vector<std::string> lines = tarv_e2e::OutputLines(o.Out);
             // Two brackets and one entry for each of the 12 areas.
             ASSERT_EQ(lines.size(), 14u) << o.Out;
             EXPECT_EQ(lines.front(), "[");
             EXPECT_EQ(lines[3], "{\"area\":3,\"field\":\"security\",\"from\":20,\"to\":25},");
             EXPECT_EQ(lines.back(), "]");
         }},
        {"README Scripting (JSON)",
         "tarv /list:json | jq '.records |= map(.security += 5)' > areas.json",
         "tarv /import:areas.json /replace && tarv /import:areas.json /replace", 0,
         [](const Outcome& o) {
             // The file holds finished levels, not steps of 5, so importing it twice still gives +
             // 5 and not + 10.
             for (int area = 1; area <= 12; ++area)
                 EXPECT_EQ(Level(o.After, area), Level(o.Before, area) + 5) << area;
         }},
        // The README names /srv/other; a folder of the sample here.
        {"README Scripting (JSON)", "mkdir other && cp TARVREA.DAT other/",
         "(cd other && tarv /list:json) | jq '.records' | tarv /import:-", 0,
         [](const Outcome& o) { EXPECT_TRUE(o.After == o.Before + o.Before); }},
    };
}

// Runs one case in a fresh copy of the sample, with tarv on the PATH.
Outcome RunShown(const TempDir& dir, const Shown& shown) {
    Outcome o;
    o.Board = dir.File("board");
    const std::string bin = dir.File("bin");
    const std::string sample = std::string(MAKE_SAMPLE_BINARY) + " '" + o.Board + "' >/dev/null";
    fs::create_directories(bin);
    // The documented lines say plain tarv, so the binary is linked under that name in a folder
    // that goes first on the PATH.
    fs::create_symlink(TARV_BINARY, bin + "/tarv");
    // Returns with Made still false, which RunOne reports as a failed setup.
    if (std::system(sample.c_str()) != 0)
        return o;
    // Both scripts begin with this because they run in separate shells: a cd or export made in the
    // preparation is gone when the line starts. The paths stand in single quotes, so they must not
    // contain one themselves. Code 99 marks a missing board folder.
    const std::string prelude = "export PATH='" + bin + "':\"$PATH\"\nexport TARV_DRIVE_C='" +
                                o.Board + "/c'\ncd '" + o.Board + "' || exit 99\n";
    // Writing the lines to files lets the shell read them as they are shown; passed through system
    // as an argument they would need a further layer of quoting.
    dir.Write("setup.sh", prelude + shown.Setup + "\n");
    dir.Write("line.sh", prelude + shown.Line + "\n");
    const std::string run = "sh '" + dir.File("setup.sh") + "' >/dev/null 2>&1 </dev/null";
    // This is the status of the preparation's last command; an earlier one that fails after a
    // semicolon goes unnoticed. An empty preparation gives 0.
    o.Made = std::system(run.c_str()) == 0;
    o.Before = dir.Read("board/TARVREA.DAT");
    // Output and errors go to separate files because the checks tell them apart. Input comes from
    // /dev/null, so a line that reads from it without a pipe gets its end at once and cannot hang.
    const std::string line = "sh '" + dir.File("line.sh") + "' >'" + dir.File("out") + "' 2>'" +
                             dir.File("err") + "' </dev/null";
    const int status = std::system(line.c_str());
    // The shell's exit code is taken out of the wait status; a shell ended by a signal has none
    // and gives -1.
    o.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.Out = dir.Read("out");
    o.Err = dir.Read("err");
    o.After = dir.Read("board/TARVREA.DAT");
    return o;
}

void RunOne(const Shown& shown) {
    // The checks are shared or nameless functions, so this trace is what tells which documented
    // line a failure belongs to.
    SCOPED_TRACE(std::string(shown.Where) + ": " + shown.Line);
    // Each case has a folder of its own, so no case sees what another wrote. It has to last until
    // Check has run, because checks look for folders in it.
    TempDir dir;
    const Outcome o = RunShown(dir, shown);
    ASSERT_TRUE(o.Made) << "setup: " << shown.Setup;
    // A wrong code does not stop the case: the error output is printed with it and the check still
    // runs.
    EXPECT_EQ(o.Code, shown.Code) << o.Err;
    shown.Check(o);
}

void RunEach(const std::vector<Shown>& cases) {
    // An ASSERT that fails inside RunOne leaves that one call, so the remaining lines are still
    // tried.
    for (const Shown& shown : cases)
        RunOne(shown);
}

TEST(DocumentedLines, DoWhatTheTextSays) {
    RunEach(PlainLines());
}

TEST(DocumentedLines, JqLinesDoWhatTheTextSays) {
    // command -v prints where jq is found and nothing when it is absent.
    if (Capture("command -v jq").empty())
        GTEST_SKIP() << "jq is not installed";
    RunEach(JqLines());
}

}  // namespace
