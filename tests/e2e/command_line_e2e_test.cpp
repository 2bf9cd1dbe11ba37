// The real program started with parameters: the update from /a and /s, the
// response file, the usage for a command line that names no existing area,
// runs with and without a terminal, waiting for a program that holds the
// file, the table listing, and command lines and response files of any
// bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Area;
using tarv_e2e::HeldTooLong;
using tarv_e2e::Holder;
using tarv_e2e::PlainRun;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::Session;
using tarv_e2e::StartTarvInShell;
using tarv_e2e::TableBytes;
using tarv_e2e::TempDir;

constexpr int Wait = 10000;

const std::vector<Area> FiveAreas = {
    {"General Utilities", "C:\\FILES\\UTILS\\", "C:\\UPLOAD\\", 10, 0, 0},
    {"New\tUploads\r\n", "C:\\NEW\\", "C:\\UPLOAD\\", 20, 1, 0},
    {"Sysop \xAE Only \x01", "D:\\SYSOP\\", "\\", 255, 0, 1},
    {"Games", "C:\\GAMES\\", "C:\\UPLOAD\\", -5, 2, 2},
    {"Last", "", "", 0, 1, 1},
};

// FiveAreas with area number (1-based) at level.
std::string WithLevel(int area, int16_t level) {
    std::vector<Area> areas = FiveAreas;
    areas[area - 1].Security = level;
    return TableBytes(areas);
}

// The short usage as the README shows it, ending with the range line for
// the table at hand: every form --help names, without the notes.
std::string Usage(const std::string& range) {
    return "Usage: tarv                    browse and edit TARVREA.DAT in this directory\n"
           "       tarv /a:AREA /s:LEVEL [/cmdline:FILE]\n"
           "                               set the security level of one area\n"
           "       tarv /a:AREAS FIELD... [/n] [/v]   change fields of many areas\n"
           "       tarv /add /d:PATH /u:PATH /f:TEXT /s:LEVEL [/n]   add an area\n"
           "       tarv /import:FILE [/n]  add the areas of a /list file (- for stdin)\n"
           "       tarv /import:FILE /replace [/n]  make the table what a /list file says\n"
           "       tarv /check             report problems in the table\n"
           "       tarv /list[:json]       print the table as tab-separated text or JSON\n"
           "       tarv --help | --version\n"
           "tarv --help tells each switch's values; man tarv tells all.\n" +
           range + "\n";
}

// The usage --help prints: with the script commands and their switches.
std::string HelpUsage(const std::string& range) {
    return "Usage: tarv                    browse and edit TARVREA.DAT in this directory\n"
           "       tarv /a:AREA /s:LEVEL [/cmdline:FILE]\n"
           "                               set the security level of one area\n"
           "       tarv /a:AREAS FIELD... [/n] [/v]   change fields of many areas\n"
           "       tarv /add /d:PATH /u:PATH /f:TEXT /s:LEVEL [/n]   add an area\n"
           "       tarv /import:FILE [/n]  add the areas of a /list file (- for stdin)\n"
           "       tarv /import:FILE /replace [/n]  make the table what a /list file says\n"
           "       tarv /check             report problems in the table\n"
           "       tarv /list[:json]       print the table as tab-separated text or JSON\n"
           "       tarv --help | --version\n"
           "AREAS: N, N..M, N,M,..., all, or X=VALUE: the areas whose field X (s d u f e p)\n"
           "holds VALUE, a text's start with * ('/a:d=C:\\OLD\\*'). FIELD: /s:LEVEL /d:PATH\n"
           "/u:PATH /f:TEXT /e:yes|no (access equal) /p:yes|no (preview). A value is its\n"
           "whole argument. /n or --dry-run: show, change nothing (/n:json: as JSON). /v or\n"
           "--verbose: show what was changed.\n"
           "LEVEL is a number, decimal or $ and hexadecimal; quote a negative one twice,\n"
           "for tarv and for the shell: tarv /a:3 '/s:\"-5\"'\n" +
           range + "\n";
}

const char* const FiveRange = "AREA is 1 to 5";

// The second line on standard error of the third record kept locked.
const char* const LockedThird =
    "tarv: another program kept the record of area 3 in TARVREA.DAT locked for 10 seconds; try "
    "again once it is done with it.\n";
const char* const NoAreaRange = "There is no area in TARVREA.DAT yet, so no AREA to name.";

TEST(CommandLine, ResponseFileNamedByCmdline) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    ASSERT_TRUE(dir.Write("nightly.txt", "/a:3\n/s:20\n"));
    PlainRun run = RunWithoutTerminal(dir, {"/cmdline:nightly.txt"});
    EXPECT_EQ(run.Code, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(3, 20));
}

TEST(CommandLine, TheCommandLinesAreaWinsOverTheFiles) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    ASSERT_TRUE(dir.Write("r", "/a:3\r\n/s:20\r\n"));
    PlainRun run = RunWithoutTerminal(dir, {"/a:2", "/cmdline:r"});
    EXPECT_EQ(run.Code, 0) << run.Out;
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(2, 20));
}

// A line the tail cannot hold whole is refused, never cut.
TEST(CommandLine, ResponseFileLineOver255Characters) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    ASSERT_TRUE(dir.Write("r", "/a:3 /s:20 " + std::string(10000, 'x') + " /s:99\n/s:77\n"));
    PlainRun run = RunWithoutTerminal(dir, {"/cmdline:r"});
    EXPECT_EQ(run.Code, 2) << run.Out;
    EXPECT_EQ(run.Err.rfind("tarv: the command line is longer than the update can take", 0), 0u)
        << run.Err;
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
}

TEST(CommandLine, MissingResponseFileIsIgnored) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    PlainRun run = RunWithoutTerminal(dir, {"/a:3", "/s:20", "/cmdline:none.txt"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(3, 20));
}

// A shell passes a quoted value on only when it is quoted twice.
TEST(CommandLine, NegativeLevelInQuotes) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    EXPECT_EQ(RunWithoutTerminal(dir, {"/a:1", "/s:\"-5\""}).Code, 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(1, -5));
    // Unquoted, the value is empty: refused with the usage, nothing written.
    PlainRun run = RunWithoutTerminal(dir, {"/a:1", "/s:-7"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "tarv: a negative level is quoted twice, for tarv and for the shell: "
              "'/s:\"-7\"'\n" +
                  Usage(FiveRange));
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(1, -5));
}

// The response file may be a pipe: switches from a script's standard input.
TEST(CommandLine, ResponseFileFromStandardInput) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    PlainRun run = RunWithoutTerminal(dir, {"/cmdline:\"/dev/stdin\""}, "/a:4\n/s:44\n");
    EXPECT_EQ(run.Code, 0) << run.Out;
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(4, 44));
}

// No existing area, or no readable level: nothing is read or written, and
// standard error says what was wrong, then what the command line should
// hold; standard output stays empty.
TEST(CommandLine, NoExistingAreaOrLevelWritesNothingAndShowsTheUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string table;
        const char* range;
        const char* reason;
    } cases[] = {
        {{"/a:0", "/s:5"},
         TableBytes(FiveAreas),
         FiveRange,
         "there is no area 0: areas count from 1"},
        {{"/a:99", "/s:5"},
         TableBytes(FiveAreas),
         FiveRange,
         "there is no area 99: TARVREA.DAT holds 5 areas"},
        {{"X"}, TableBytes(FiveAreas), FiveRange, "X is no switch: switches start with / or -"},
        {{"/a:6"},
         TableBytes(FiveAreas) + std::string(100, 'P'),
         FiveRange,
         "there is no area 6: TARVREA.DAT holds 5 areas"},
        {{"/a:1", "/s:5"}, "", NoAreaRange, "there is no area 1: TARVREA.DAT holds no area"},
        {{"/a:2", "/s:5"},
         TableBytes({FiveAreas[0]}),
         "AREA is 1",
         "there is no area 2: TARVREA.DAT holds 1 area"},
        {{"/a:3"}, TableBytes(FiveAreas), FiveRange, "no level given for area 3: add /s:LEVEL"},
        {{"/a:3", "/s", "20"},
         TableBytes(FiveAreas),
         FiveRange,
         "/s takes its level after a colon: /s:LEVEL"},
        {{"/a:3", "/s:abc"},
         TableBytes(FiveAreas),
         FiveRange,
         "/s:abc holds no level: LEVEL is a number, decimal or $ and hexadecimal"},
        {{"/a:3", "/s:"},
         TableBytes(FiveAreas),
         FiveRange,
         "/s: holds no level: LEVEL is a number, decimal or $ and hexadecimal"},
        {{"/a:3", "/x:20"},
         TableBytes(FiveAreas),
         FiveRange,
         "no level given: /x:20 is no switch of tarv; the level is /s:LEVEL"},
        {{"/a:3", "/security:50"},
         TableBytes(FiveAreas),
         FiveRange,
         "no level given: /security:50 is no switch of tarv; the level is /s:LEVEL"},
        {{"/a:3", "/s:-5"},
         TableBytes(FiveAreas),
         FiveRange,
         "a negative level is quoted twice, for tarv and for the shell: '/s:\"-5\"'"},
        {{"/a:x", "/s:5"},
         TableBytes(FiveAreas),
         FiveRange,
         "/a:x names no area: AREA is a number"},
        {{"--bogus"}, TableBytes(FiveAreas), FiveRange, "unknown switch --bogus"},
        {{"--hlep"},
         TableBytes(FiveAreas),
         FiveRange,
         "unknown switch --hlep (did you mean --help?)"},
        {{"-versoin"},
         TableBytes(FiveAreas),
         FiveRange,
         "unknown switch -versoin (did you mean --version?)"},
        {{"/s:5"},
         TableBytes(FiveAreas),
         FiveRange,
         "no area named: the update needs /a:AREA and /s:LEVEL"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", c.table));
        PlainRun run = RunWithoutTerminal(dir, c.args);
        std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.Code, 2) << args;
        EXPECT_EQ(run.Out, "") << args;
        EXPECT_EQ(run.Err, "tarv: " + std::string(c.reason) + "\n" + Usage(c.range)) << args;
        EXPECT_EQ(dir.Read("TARVREA.DAT"), c.table) << args;
    }
    // Level 0 is a level like any other.
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    EXPECT_EQ(RunWithoutTerminal(dir, {"/a:1", "/s:0"}).Code, 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(1, 0));
}

// On a terminal a refused command line draws nothing: no banner, no exit
// screen, not one escape sequence; the reason and the short usage stand on
// the terminal as plain lines, and the shell's line follows them.
TEST(CommandLine, RefusedOnATerminalDrawsNoScreen) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--bogus"}, "tarv: unknown switch --bogus"},
        {{"--hlep"}, "tarv: unknown switch --hlep (did you mean --help?)"},
        {{"/a:99", "/s:5"}, "tarv: there is no area 99: TARVREA.DAT holds 5 areas"},
        {{"/a:3"}, "tarv: no level given for area 3: add /s:LEVEL"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
        Session s;
        ASSERT_TRUE(StartTarvInShell(s, dir, "\"$0\" \"$@\"", c.args)) << s.Error();
        ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
        std::string expected = std::string(c.reason) + "\n" + Usage(FiveRange) + "TTY SAME RC=2\n";
        std::string shown;
        for (const std::string& line : s.TextLines())
            shown += line + "\n";
        EXPECT_EQ(shown, expected) << c.reason << "\n" << s.ScreenText();
        EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << c.reason;
        EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
    }
}

// Standard input a terminal, standard output a file: the terminal is not
// touched and the file gets no escape sequence.
TEST(CommandLine, UpdateWithOutputToAFile) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Session s;
    ASSERT_TRUE(StartTarvInShell(s, dir, "\"$0\" \"$@\" > out.txt", {"/a:3", "/s:20"}))
        << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
    EXPECT_TRUE(s.ContainsText("TTY SAME RC=0")) << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("TARV.EXE")) << s.ScreenText();
    EXPECT_TRUE(dir.Exists("out.txt"));
    EXPECT_EQ(dir.Read("out.txt"), "");
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(3, 20));

    // A failure writes its plain line there, and nothing else.
    ASSERT_TRUE(dir.Write("TARVREA.DAT", ""));
    Session again;
    ASSERT_TRUE(StartTarvInShell(again, dir, "\"$0\" \"$@\" > out.txt", {"/a:1"})) << again.Error();
    ASSERT_TRUE(again.WaitForScreenText("RC=", Wait)) << again.ScreenText();
    EXPECT_TRUE(again.ContainsText("TTY SAME RC=2")) << again.ScreenText();
    EXPECT_TRUE(again.ContainsText("tarv: there is no area 1: TARVREA.DAT holds no area"))
        << again.ScreenText();
    EXPECT_EQ(dir.Read("out.txt"), "");
}

// On a terminal the banner stays while the update waits for another program
// to let go of the file; then the level lands, the exit screen follows, and
// the terminal is left as it was found.
TEST(CommandLine, OnATerminalWaitsUnderTheBannerAndLands) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", dir.File("TARVREA.DAT"), 3));
    Session s;
    ASSERT_TRUE(StartTarvInShell(s, dir, "\"$0\" \"$@\"", {"/a:3", "/s:20"})) << s.Error();
    ASSERT_TRUE(s.WaitForText(2, "-» TARV.EXE v2.0 «-", Wait)) << s.ScreenText();
    EXPECT_NE(s.RowText(4).find(" TARVREA.DAT "), std::string::npos) << s.ScreenText();
    EXPECT_EQ(Row(s, 9), "");
    EXPECT_FALSE(s.ContainsText("Record No.")) << s.ScreenText();
    ASSERT_TRUE(s.WaitForScreenText("RC=", 20000)) << s.ScreenText();
    EXPECT_NE(s.RowText(3).find("Thank you for using TARV.EXE"), std::string::npos)
        << s.ScreenText();
    EXPECT_EQ(Row(s, 13), "TTY SAME RC=0") << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("Runtime error")) << s.ScreenText();
    EXPECT_EQ(dir.Read("TARVREA.DAT"), WithLevel(3, 20));
}

TEST(CommandLine, FileHeldTooLongEndsWith103AndWritesNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", dir.File("TARVREA.DAT"), 14));
    PlainRun run = RunWithoutTerminal(dir, {"/a:3", "/s:20"});
    EXPECT_EQ(run.Code, 103);
    EXPECT_TRUE(std::regex_match(run.Out, std::regex("Runtime error 103 at [0-9A-F]{4}:[0-9A-F]{4}"
                                                     "\\.\n")))
        << run.Out;
    // The log of a script gets a line a person can act on beside it.
    EXPECT_EQ(run.Err, HeldTooLong);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
}

// A table that grants nobody write: the update waits out the retries, then
// says so in plain words on standard error; standard output as before.
TEST(CommandLine, ReadOnlyTableSaysSoOnStandardError) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    ASSERT_EQ(::chmod(dir.File("TARVREA.DAT").c_str(), 0444), 0);
    PlainRun run = RunWithoutTerminal(dir, {"/a:3", "/s:20"});
    EXPECT_EQ(run.Code, 103);
    EXPECT_EQ(run.Out, "Runtime error 103 at 0000:0103.\n");
    EXPECT_EQ(run.Err,
              "tarv: TARVREA.DAT grants nobody write (mode 0444, the read-only attribute); make "
              "it writable (chmod u+w TARVREA.DAT) and run the update again.\n");
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
}

// Another program keeps the record locked: the update's own line, then
// what happened.
TEST(CommandLine, LockedRecordSaysSoOnStandardError) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("record-shared=2", dir.File("TARVREA.DAT"), 14));
    PlainRun run = RunWithoutTerminal(dir, {"/a:3", "/s:20"});
    EXPECT_EQ(run.Code, 33);
    EXPECT_EQ(run.Out, "Area 3 was not updated: writing it failed with error 33.\n");
    EXPECT_EQ(run.Err, LockedThird);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
}

// Help needs no table and draws nothing, also on a terminal; with a table
// the usage names its range. It wins over every other switch.
TEST(HelpAndVersion, HelpPrintsTheUsageAndEndsWithZero) {
    TempDir none;
    TempDir five;
    ASSERT_TRUE(five.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    struct Case {
        const TempDir* dir;
        std::vector<std::string> args;
        const char* range;
    } cases[] = {
        {&none, {"--help"}, "There is no TARVREA.DAT in this directory, so no AREA to name."},
        {&none, {"-h"}, "There is no TARVREA.DAT in this directory, so no AREA to name."},
        {&five, {"--help"}, FiveRange},
        {&five, {"/a:3", "/s:20", "-h"}, FiveRange},
        {&five, {"/list", "--help"}, FiveRange},
    };
    for (const Case& c : cases) {
        PlainRun run = RunWithoutTerminal(*c.dir, c.args);
        std::string args = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.Code, 0) << args;
        EXPECT_EQ(run.Out, HelpUsage(c.range)) << args;
        EXPECT_EQ(run.Err, "") << args;
    }
    EXPECT_EQ(five.Read("TARVREA.DAT"), TableBytes(FiveAreas));

    Session s;
    ASSERT_TRUE(StartTarvInShell(s, five, "\"$0\" \"$@\"", {"--help"})) << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
    std::string shown;
    for (const std::string& line : s.TextLines())
        shown += line + "\n";
    EXPECT_EQ(shown, HelpUsage(FiveRange) + "TTY SAME RC=0\n") << s.ScreenText();
    EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << "an escape sequence was sent";
}

// The project's version, and git's description of the checkout when the
// program was built from one.
TEST(HelpAndVersion, VersionNamesTheProjectAndTheCheckout) {
    bool fromGit = std::filesystem::exists(std::string(TARV_SOURCE_DIR) + "/.git");
    std::string checkout = fromGit ? " \\(git [0-9a-f]{7,}(-dirty)?\\)" : "";
    std::string version = std::regex_replace(TARV_PROJECT_VERSION, std::regex("\\."), "\\.");
    TempDir none;
    for (const char* form : {"--version", "-V"}) {
        PlainRun run = RunWithoutTerminal(none, {form});
        EXPECT_EQ(run.Code, 0) << form;
        EXPECT_TRUE(std::regex_match(run.Out, std::regex("tarv " + version + checkout + "\n")))
            << form << ": " << run.Out;
        EXPECT_EQ(run.Err, "") << form;
    }
}

// The bytes of RecordBytes' pattern from byte from up to byte to, as /list's
// rest column writes them.
std::string PatternHex(int from, int to) {
    std::string bytes;
    for (int i = from; i < to; ++i)
        bytes += static_cast<char>(0xA5 ^ i);
    return tarv_e2e::HexOf(bytes);
}

// The rest column of a FiveAreas record: the whole filler, and each text's
// bytes behind its length.
std::string PatternRest(const Area& area) {
    return "filler=" + PatternHex(167, 256) +
           " description-tail=" + PatternHex(3 + static_cast<int>(area.Description.size()), 43) +
           " download-tail=" + PatternHex(44 + static_cast<int>(area.DownloadPath.size()), 104) +
           " upload-tail=" + PatternHex(105 + static_cast<int>(area.UploadPath.size()), 165);
}

const std::string FiveAreasListed =
    tarv_e2e::FingerprintLineOf(TableBytes(FiveAreas)) +
    "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\tRest\n"
    "1\t10\tequal-or-greater\tno\tGeneral Utilities\tC:\\FILES\\UTILS\\\tC:\\UPLOAD\\\t" +
    PatternRest(FiveAreas[0]) +
    "\n"
    "2\t20\tequal-or-greater\tyes\tNew○Uploads♪◙\tC:\\NEW\\\tC:\\UPLOAD\\\t" +
    PatternRest(FiveAreas[1]) +
    "\n"
    "3\t255\tequal\tno\tSysop « Only ☺\tD:\\SYSOP\\\t\\\t" + PatternRest(FiveAreas[2]) +
    "\n"
    // Flag bytes other than 0 and 1 as their numbers.
    "4\t-5\t2\t2\tGames\tC:\\GAMES\\\tC:\\UPLOAD\\\t" + PatternRest(FiveAreas[3]) +
    "\n"
    "5\t0\tequal\tyes\tLast\t\t\t" + PatternRest(FiveAreas[4]) + "\n";

TEST(List, TableAsTextToAPipe) {
    TempDir dir;
    std::string table = TableBytes(FiveAreas) + std::string(100, 'P');
    ASSERT_TRUE(dir.Write("TARVREA.DAT", table));
    for (const char* form : {"/list", "-LIST"}) {
        PlainRun run = RunWithoutTerminal(dir, {form});
        EXPECT_EQ(run.Code, 0) << form << run.Err;
        // The partial record at the end is said, not listed.
        const std::string listed = FiveAreasListed;
        const size_t header = listed.find('\n') + 1;
        EXPECT_EQ(run.Out, listed.substr(0, header) +
                               "# TARVREA.DAT ends in a partial area of 100 bytes, which is not "
                               "listed\n" +
                               listed.substr(header))
            << form;
        EXPECT_EQ(run.Err, "") << form;
    }
    EXPECT_EQ(dir.Read("TARVREA.DAT"), table);

    TempDir empty;
    ASSERT_TRUE(empty.Write("TARVREA.DAT", ""));
    PlainRun run = RunWithoutTerminal(empty, {"/list"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out,
              "# TARVREA.DAT: 0 areas, checksum 00000000\n"
              "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\tRest\n");
}

// A listing with an area is two commands at once: refused, nothing written.
TEST(List, WithAnAreaIsRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    PlainRun run = RunWithoutTerminal(dir, {"/list", "/a:2", "/s:9"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              "tarv: /list and /a:2 do not go together: give one command\n" + Usage(FiveRange));
    EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas));
}

// Messages go to standard error, so that standard output holds the table
// or nothing.
TEST(List, FailuresKeepStandardOutputClean) {
    TempDir missing;
    PlainRun run = RunWithoutTerminal(missing, {"/list"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "TARVREA.DAT not found!\n\a\n");

    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", dir.File("TARVREA.DAT"), 14));
    run = RunWithoutTerminal(dir, {"/list"});
    EXPECT_EQ(run.Code, 103);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, std::string("Runtime error 103 at 0000:0104.\n") + HeldTooLong);
}

TEST(List, LockedRecordSaysSoOnStandardError) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("record=2", dir.File("TARVREA.DAT"), 14));
    PlainRun run = RunWithoutTerminal(dir, {"/list"});
    EXPECT_EQ(run.Code, 33);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err,
              std::string("tarv: no list written: area 3 could not be read.\n") + LockedThird);
}

TEST(List, WaitsForAProgramThatHoldsTheFile) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", dir.File("TARVREA.DAT"), 3));
    PlainRun run = RunWithoutTerminal(dir, {"/list"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, FiveAreasListed);
}

// On a terminal the list is plain text too: no banner, no exit screen, and
// the terminal as it was.
TEST(List, OnATerminalPlainTextOnly) {
    TempDir dir;
    // Nothing behind the fields, so that the rest column is empty.
    std::string record(tarv_e2e::RecordSize, '\0');
    record[0] = 7;
    tarv_e2e::PutString(record, tarv_e2e::DescriptionAt, "Tab\there \x01");
    tarv_e2e::PutString(record, tarv_e2e::DownloadPathAt, "C:\\A\\");
    tarv_e2e::PutString(record, tarv_e2e::UploadPathAt, "B:\\");
    record[tarv_e2e::PreviewAreaAt] = 1;
    record[tarv_e2e::AccessEqualAt] = 1;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", record));
    Session s;
    ASSERT_TRUE(StartTarvInShell(s, dir, "\"$0\" \"$@\"", {"/list"})) << s.Error();
    ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
    // The terminal puts the tabs' columns in, and wraps the header.
    std::vector<std::string> lines = s.TextLines();
    ASSERT_EQ(lines.size(), 4u) << s.ScreenText();
    const std::string fingerprint = tarv_e2e::FingerprintLineOf(record);
    EXPECT_EQ(lines[0], fingerprint.substr(0, fingerprint.size() - 1));
    EXPECT_EQ(lines[1],
              "Area    Security        Access  Preview Description     Download path   Upload "
              "path     Rest");
    EXPECT_EQ(lines[2], "1       7       equal   yes     Tab○here ☺      C:\\A\\   B:\\");
    EXPECT_EQ(lines[3], "TTY SAME RC=0");
    EXPECT_FALSE(s.ContainsText("TARV.EXE")) << s.ScreenText();
}

// Command lines of control characters and stray bytes name no area.
TEST(BadInput, CommandLinesOfAnyBytesWriteNothing) {
    std::vector<std::vector<std::string>> commandLines = {
        {"\x01\x02\x1B[2J", "/a:\x7F"}, {std::string(10000, 'z')},   {"/a:3\x1B", "/s:20"},
        {"/a:\xFF\xFE", "/s:\x80"},     {"\"", "'", "/a:\"3 /s:20"}, {"/a=", "-", "/", ":"},
    };
    for (const auto& args : commandLines) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
        PlainRun run = RunWithoutTerminal(dir, args);
        EXPECT_EQ(run.Code, 2) << args[0];
        EXPECT_EQ(run.Out, "") << args[0];
        // The reason names what was typed, with no byte a terminal would act on.
        ASSERT_GE(run.Err.size(), Usage(FiveRange).size()) << args[0];
        EXPECT_EQ(run.Err.substr(run.Err.size() - Usage(FiveRange).size()), Usage(FiveRange));
        for (char ch : run.Err)
            EXPECT_TRUE(ch == '\n' || (ch >= ' ' && ch < 127)) << static_cast<int>(ch);
        EXPECT_EQ(dir.Read("TARVREA.DAT"), TableBytes(FiveAreas)) << args[0];
    }
}

// Whatever the response file is, the program ends, and only the area the
// command line names changes.
TEST(BadInput, ResponseFilesOfAnyKind) {
    std::string binary;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245 + 12345;
        char ch = static_cast<char>(1 + (seed >> 16) % 255);
        if (ch != '/' && ch != '-')
            binary += ch;
    }
    struct Case {
        const char* what;
        std::string name;
        void (*make)(const TempDir&);
        bool refused;
    } cases[] = {
        {"a directory", "sub",
         [](const TempDir& d) { std::filesystem::create_directory(d.File("sub")); }, false},
        {"a pipe nobody writes to", "fifo",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.File("fifo").c_str(), 0600), 0); }, false},
        {"a device without end", "/dev/zero", [](const TempDir&) {}, false},
        {"a terminal", "/dev/tty", [](const TempDir&) {}, false},
        {"long lines", "long",
         [](const TempDir& d) {
             std::string text;
             for (int i = 0; i < 50; ++i)
                 text += std::string(10000, 'y') + "\n";
             d.Write("long", text);
         },
         true},
        {"binary", "bin", nullptr, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", TableBytes(FiveAreas)));
        if (c.make != nullptr)
            c.make(dir);
        else
            ASSERT_TRUE(dir.Write(c.name, binary));
        PlainRun run =
            RunWithoutTerminal(dir, {"/a:3", "/s:20", "/cmdline:\"" + c.name + "\""}, "", 20000);
        // Lines that are no switches are refused whole; none of them writes.
        EXPECT_EQ(run.Code, c.refused ? 2 : 0) << c.what << run.Err;
        EXPECT_EQ(dir.Read("TARVREA.DAT"), c.refused ? TableBytes(FiveAreas) : WithLevel(3, 20))
            << c.what;
    }
}

}  // namespace
