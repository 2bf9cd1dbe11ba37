// The script commands through the real program: fields of many areas,
// /add, /import, the dry run and the health check, with the table checked
// byte for byte, the refusals writing and making nothing, and a bulk
// change beside an interactive tarv.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"

namespace {

namespace fs = std::filesystem;
using tarv_e2e::JoinRecords;
using tarv_e2e::LaunchOptions;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::PutString;
using tarv_e2e::RecordSize;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::Session;
using tarv_e2e::TempDir;

// The bound for each wait on a Session except one: the concurrency test gives its first look at
// the table only 2000, because not finding the expected bytes there is a normal outcome.
constexpr int Wait = 10000;

// Area numbers start at 1 and the records at 0, so area n is element n - 1. The pattern's level is
// 10 plus the index: area 1 holds 10, area 3 holds 12, and the figures expected further down rest
// on that. Tests call this again for their expected table, so it has to give the same bytes for
// the same n.
std::vector<std::string> Pattern(int n) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

// The level is the first two bytes of a record, low byte first: 555 is 0x022B, stored as 2B 02.
// Levels over 255 need both bytes, which is why many cases use values such as 555, 777 or 999. No
// range is checked here, so a test can also plant a level the program would refuse.
void SetLevel(std::string& record, int level) {
    record[0] = static_cast<char>(level & 0xFF);
    record[1] = static_cast<char>((level >> 8) & 0xFF);
}

using Board = tarv_e2e::PlainBoard;

// With no newline, find gives npos and substr then returns the whole text, so a one-line message
// without its line end still compares.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST(ScriptFields, EachSwitchChangesItsFieldAndNothingElse) {
    // How a case is read depends on its fields: offset 0 means the level, a text means a
    // length-prefixed string at offset, any other positive offset means one byte, and -1 means a
    // dry run that must leave the table alone.
    struct Case {
        std::vector<std::string> args;
        int offset;  // the field changed (a length-prefixed text when text is set)
        std::string text;
        int byte;  // else the new byte, or the level for offset 0
        const char* made;
    } cases[] = {
        {{"/a:3..3", "/s:555"}, 0, "", 555, nullptr},
        {{"/a:3", "/s:$10", "/n"}, -1, "", 0, nullptr},
        {{"/a:3", "/d:c:\\new-dl"}, tarv_e2e::DownloadPathAt, "C:\\NEW-DL\\", 0, "NEW-DL"},
        {{"/a:3", "/u:C:\\Up\\\\"}, tarv_e2e::UploadPathAt, "C:\\UP\\", 0, "UP"},
        {{"/a:3", "/f:G\xC3\xA9n\xC3\xA9ral files"},
         tarv_e2e::DescriptionAt,
         "G\x82n\x82ral files",
         0,
         nullptr},
        {{"/a:3", "/e:no"}, tarv_e2e::AccessEqualAt, "", 0, nullptr},
        {{"/a:3", "/p:YES"}, tarv_e2e::PreviewAreaAt, "", 1, nullptr},
    };
    // Each case gets a board of its own, so a change or a folder from one case cannot make the
    // next one pass.
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(5));
        std::vector<std::string> expected = Pattern(5);
        // Every case names area 3, which is element 2.
        std::string& record = expected[2];
        // The level is tested for first because it takes two bytes. The text has to be tested
        // before the plain byte, since both have a positive offset and only the text tells them
        // apart: /e:no expects the byte 0, so a zero byte cannot serve as the mark.
        if (c.offset == 0)
            SetLevel(record, c.byte);
        else if (!c.text.empty())
            PutString(record, c.offset, c.text);
        else if (c.offset > 0)
            record[c.offset] = static_cast<char>(c.byte);
        PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 0) << args << run.Err;
        // A real run without /v is silent on success. Only the case with offset -1 carries /n, and
        // its summary goes to the error stream.
        EXPECT_EQ(run.Err,
                  c.offset >= 0 ? "" : "tarv: 1 area would change, 0 folders would be made\n")
            << args;
        // The whole table is compared rather than the one field, so a stray write to a
        // neighbouring area or to the bytes behind a text shows too.
        EXPECT_EQ(board.Table(), JoinRecords(expected)) << args;
        if (c.made != nullptr) {
            EXPECT_TRUE(fs::is_directory(board.dir.File(std::string("c/") + c.made))) << args;
        }
        // The dry run is left out because it prints the change it found on standard output.
        if (c.offset >= 0) {
            EXPECT_EQ(run.Out, "") << args;
        }
    }
}

// All the fields of an area in one write, the bytes behind the texts kept.
TEST(ScriptFields, AnyCombinationInOneRun) {
    Board board(Pattern(4));
    // A path may lack only its last level. With DL there beforehand, C:\DL\IN is the one folder
    // this run has to make.
    board.MakeDirectory("DL");
    PlainRun run = board.Run(
        {"/a:2,4", "/s:7", "/d:C:\\DL", "/u:c:\\dl\\in", "/f:Two words", "/e:yes", "/p:no"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    std::vector<std::string> expected = Pattern(4);
    // Areas 2 and 4 are elements 1 and 3. Areas 1 and 3 stay as the pattern has them and must come
    // through the write unchanged.
    for (int i : {1, 3}) {
        SetLevel(expected[i], 7);
        // The stored form is upper case with a closing backslash, whatever was typed: c:\dl\in
        // becomes C:\DL\IN\.
        PutString(expected[i], tarv_e2e::DownloadPathAt, "C:\\DL\\");
        PutString(expected[i], tarv_e2e::UploadPathAt, "C:\\DL\\IN\\");
        PutString(expected[i], tarv_e2e::DescriptionAt, "Two words");
        expected[i][tarv_e2e::AccessEqualAt] = 1;
        expected[i][tarv_e2e::PreviewAreaAt] = 0;
    }
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    EXPECT_TRUE(fs::is_directory(board.dir.File("c/DL/IN")));
}

TEST(ScriptFields, RangesListsAndAllOnTwentyAreas) {
    // The lists cover both ends of the table, single areas, and ranges that overlap: 2..4,3..6,19
    // names areas 3 and 4 twice and must still give just 2 to 6 and 19. The form -A=20..20 shows
    // that the dash, the capital and the equals sign mean the same as /a: does.
    struct Case {
        const char* areas;
        std::vector<int> changed;
    } cases[] = {
        {"/a:5..9", {5, 6, 7, 8, 9}},
        {"/a:1,3,20", {1, 3, 20}},
        {"/a:2..4,3..6,19", {2, 3, 4, 5, 6, 19}},
        {"-A=20..20", {20}},
        {"/a:all", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        // The 20 pattern levels run from 10 to 29, so 777 differs from all of them and an area
        // missed or wrongly included shows in the bytes.
        Board board(Pattern(20));
        PlainRun run = board.Run({c.areas, "/s:777"});
        EXPECT_EQ(run.Code, 0) << c.areas << run.Err;
        std::vector<std::string> expected = Pattern(20);
        for (int area : c.changed)
            SetLevel(expected[area - 1], 777);
        EXPECT_EQ(board.Table(), JoinRecords(expected)) << c.areas;
    }
}

// A refused area, value or combination: nothing written, nothing made, one
// line saying why (the usage after it where the command line was wrong).
TEST(ScriptRefusals, NothingWrittenNothingMade) {
    // The common tail of the path refusals. It ends with the bracket that each case opens before
    // the path, so a case supplies only the start of the message and the path as the program
    // writes it, in capitals and with its closing backslash.
    const std::string invalid =
        " needs a drive letter and a colon first, a mapped drive, and every level but the last "
        "existing)";
    // Here err is the first line without its "tarv: " prefix. Several cases pair a good /d:c:\made
    // with a later value that is refused, so a program that made folders before it had checked
    // every value would leave one behind. The limits are passed by a little: C:\, 48 letters and
    // the closing backslash make 52 characters against 50, and 41 letters stand against 40.
    struct Case {
        std::vector<std::string> args;
        std::string err;
        bool usage;
    } cases[] = {
        {{"/a:0..3", "/s:5"}, "/a: there is no area 0 (the table holds 20)", true},
        {{"/a:1..21", "/d:c:\\made"}, "/a: there is no area 21 (the table holds 20)", true},
        {{"/a:5..2", "/s:5"}, "/a: the range 5..2 is empty", true},
        {{"/a:1,,2", "/s:5"}, "/a: \"\" is no area number or range", true},
        {{"/a:1,x", "/s:5"}, "/a: \"x\" is no area number or range", true},
        {{"/a:all"}, "/a names areas, but no field switch says what to change", true},
        {{"/a:all", "/s:abc"}, "/s: no number", false},
        {{"/a:all", "/d:c:\\made", "/u:q:\\x"},
         "/u: Invalid Path Specified! (Q:\\X\\" + invalid,
         false},
        {{"/a:1..3", "/d:c:\\no\\such"},
         "/d: Invalid Path Specified! (C:\\NO\\SUCH\\" + invalid,
         false},
        {{"/a:2..3", "/d:\\made"}, "/d: Invalid Path Specified! (\\MADE\\" + invalid, false},
        {{"/a:2,3", "/d:c:\\" + std::string(48, 'A')},
         "/d: the path is longer than 50 characters",
         false},
        {{"/a:2..3", "/d:c:\\made", "/f:5 \xE2\x82\xAC"},
         "/f: the character U+20AC (\xE2\x82\xAC) has no code page 437 glyph",
         false},
        {{"/a:2..3", "/f:" + std::string(41, 'x')},
         "/f: the description is longer than 40 characters",
         false},
        {{"/a:all", "/f:"}, "/f: the description is empty", false},
        {{"/a:all", "/e:maybe"}, "/e: yes or no, not \"maybe\"", false},
        {{"/a:1", "/d:c:\\new dl"}, "/d: a path holds no blank: \"c:\\new dl\"", false},
        {{"/a:all", "/p:1", "/n"}, "/p: yes or no, not \"1\"", false},
        {{"/n"},
         "no command: name areas with /a:AREAS, or give /add, /import:FILE, /check or /list",
         true},
        {{"/add", "/d:c:\\made", "/u:c:\\made", "/f:New"},
         "/add needs all four of /d, /u, /f and /s",
         true},
        {{"/add", "/d:c:\\made", "/u:c:\\made", "/f:New", "/s:1000"},
         "/s: the level of a new area is 1 to 999",
         false},
        {{"/add", "/a:1", "/d:c:\\made", "/u:c:\\made", "/f:New", "/s:5"},
         "/add and /a:1 do not go together: give one command",
         true},
        {{"/check", "/a:1..2", "/s:5"},
         "/check and /a:1..2 do not go together: give one command",
         true},
        {{"/import:list", "/s:5"}, "/import:list takes no /s: /s:5 means nothing there", true},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(20));
        // Taken before the run, so the comparison afterwards catches a folder under any name and
        // not just the ones the case mentions.
        const std::string made = board.Made();
        PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 2) << args;
        EXPECT_EQ(FirstLine(run.Err), "tarv: " + c.err) << args;
        // Compared both ways: a usage text that is missing fails, and so does one printed after a
        // mere bad value. The leading newline in the search means it has to follow the first line.
        EXPECT_EQ(run.Err.find("\nUsage: tarv ") != std::string::npos, c.usage) << args;
        EXPECT_EQ(run.Out, "") << args;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(20))) << args;
        EXPECT_EQ(board.Made(), made) << args;
    }
}

// What /add and an import append: zeros, the last area's filler, preview 1,
// access rule 0, then the fields.
std::string NewRecord(const std::string& last, int level, const std::string& description,
                      const std::string& download, const std::string& upload) {
    // Starting from zeros settles the access rule and the bytes behind each text, since PutString
    // is then the only writer of the text fields.
    std::string record(RecordSize, '\0');
    // The filler is the end of the record: 167 + 89 = 256, its full size. The test for an empty
    // last record is needed because substr throws when its start lies beyond the end of the
    // string.
    if (!last.empty())
        record.replace(167, 89, last.substr(167, 89));
    record[tarv_e2e::PreviewAreaAt] = 1;
    SetLevel(record, level);
    PutString(record, tarv_e2e::DescriptionAt, description);
    PutString(record, tarv_e2e::DownloadPathAt, download);
    PutString(record, tarv_e2e::UploadPathAt, upload);
    return record;
}

TEST(ScriptAdd, TheThousandthAreaIsAddedTheNextRefused) {
    // The upload folder lies inside the download folder, and the test makes neither beforehand.
    // The run is accepted only if C:\NEW counts as existing by the time C:\NEW\IN is looked at, so
    // the order of the two paths matters.
    const std::vector<std::string> add = {"/add", "/d:c:\\new", "/u:c:\\new\\in", "/f:Added",
                                          "/s:999"};
    Board board(Pattern(999));
    PlainRun run = board.Run(add);
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, "");
    std::vector<std::string> expected = Pattern(999);
    // NewRecord reads the 999th record through a reference into this very vector. Its result is
    // finished before push_back can move the elements, so the reference is still valid while it is
    // used.
    expected.push_back(NewRecord(expected.back(), 999, "Added", "C:\\NEW\\", "C:\\NEW\\IN\\"));
    ASSERT_EQ(board.Table(), JoinRecords(expected));

    // Taken after the successful add, so it already includes what that run made. Only folders from
    // the refused runs would differ.
    const std::string made = board.Made();
    // The full table has to refuse the dry run in the same way, with the same code and line, or a
    // dry run would promise an area that the real run cannot add.
    for (bool dryRun : {false, true}) {
        std::vector<std::string> args = {"/add", "/d:c:\\other", "/u:c:\\other", "/f:More", "/s:5"};
        if (dryRun)
            args.push_back("/n");
        run = board.Run(args);
        EXPECT_EQ(run.Code, 11) << dryRun;
        EXPECT_EQ(run.Err, "tarv: You Can Not Add More File Areas!\n") << dryRun;
        EXPECT_EQ(run.Out, "") << dryRun;
        EXPECT_EQ(board.Table(), JoinRecords(expected)) << dryRun;
        EXPECT_EQ(board.Made(), made) << dryRun;
    }
}

TEST(ScriptAdd, OnAnEmptyTableTheFillerIsZeros) {
    Board board(std::string(""));  // an empty table
    PlainRun run = board.Run({"/add", "/d:C:", "/u:c:\\", "/f:First area", "/s:1"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // One record is the whole table here. The empty first argument makes NewRecord leave bytes 167
    // to 255 at zero, as there is no last area to copy them from.
    EXPECT_EQ(board.Table(), NewRecord("", 1, "First area", "C:\\", "C:\\"));
}

// A table as real boards have it: paths on C: that exist, levels from 1 to
// 999, both flags either way, and code page characters.
std::vector<std::string> ListableAreas(const Board& board) {
    std::vector<std::string> records;
    // The descriptions are in the bytes the table stores, not in UTF-8: \x82 is the é of code page
    // 437. The third one is two blanks, which a reader that trims its columns would lose.
    const struct {
        int level;
        const char* description;
        const char* path;
        char preview, access;
    } areas[] = {
        {10, "G\x82n\x82ral \xB0\xB1\xB2 utilities", "FILES\\UTILS", 1, 0},
        {999, "Sysop only", "SYSOP", 0, 1},
        {1, "  ", "FILES\\NEW", 0, 0},
    };
    for (int k = 0; k < 3; ++k) {
        const auto& a = areas[k];
        std::string folder = a.path;
        // The table wants backslashes while the host's file system wants slashes, so the folder is
        // made under the converted name and the record keeps the path as it was.
        std::replace(folder.begin(), folder.end(), '\\', '/');
        board.MakeDirectory(folder);
        // Built on the pattern record, so the filler and the bytes behind the new texts have
        // contents of their own for a list and an import to carry.
        std::string record = PatternRecord(k);
        SetLevel(record, a.level);
        PutString(record, tarv_e2e::DescriptionAt, a.description);
        PutString(record, tarv_e2e::DownloadPathAt, std::string("C:\\") + a.path + "\\");
        // All three areas share this upload path. The second area's download folder is the same
        // SYSOP, so the loop makes it and every path in the result exists when the function
        // returns.
        PutString(record, tarv_e2e::UploadPathAt, "C:\\SYSOP\\");
        record[tarv_e2e::PreviewAreaAt] = a.preview;
        record[tarv_e2e::AccessEqualAt] = a.access;
        records.push_back(record);
    }
    return records;
}

TEST(ScriptImport, AListedTableComesBackFieldForField) {
    Board source(std::string(""));  // an empty table
    // The board has to exist first, since ListableAreas makes its folders on it. The table is
    // written over the empty one afterwards.
    source.dir.Write("TARVREA.DAT", JoinRecords(ListableAreas(source)));
    PlainRun listed = source.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    for (bool fromStdin : {false, true}) {
        Board target(std::string(""));  // an empty table
        // Called only for the folders it makes. The records are dropped, because the target has to
        // receive its areas from the import alone.
        ListableAreas(target);
        // The import appends, so the table must be empty for the result to equal the source byte
        // for byte.
        target.dir.Write("TARVREA.DAT", "");
        ASSERT_TRUE(target.dir.Write("list.txt", listed.Out));
        // The second argument of Run is what the program reads as its standard input. Both ways
        // are given the same listing, so they must end with the same table.
        PlainRun run =
            fromStdin ? target.Run({"/import:-"}, listed.Out) : target.Run({"/import:list.txt"});
        ASSERT_EQ(run.Code, 0) << run.Err << listed.Out;
        EXPECT_EQ(run.Out + run.Err, "");
        // Listing the target again closes the circle: a value that the import altered would come
        // out differently here even where the program accepted it.
        EXPECT_EQ(target.Run({"/list"}).Out, listed.Out) << fromStdin;
        // The rest column carried: the filler and the bytes behind the texts
        // too, so every byte is as listed.
        EXPECT_EQ(target.Table(), source.Table()) << fromStdin;
    }
}

TEST(ScriptImport, OneBadLineMeansNothingWritten) {
    Board board(Pattern(2));
    const std::string header =
        "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n";
    // A good line stands before the bad one and another after it. An import that wrote as it read
    // would have appended area One, or made its folder, before it met the 0.
    ASSERT_TRUE(board.dir.Write("new.txt", header + "1\t10\tequal\tyes\tOne\tC:\\ONE\tC:\\ONE\n" +
                                               "2\t0\tequal\tyes\tTwo\tC:\\TWO\tC:\\TWO\n" +
                                               "3\t30\tequal\tno\tThree\tC:\\THREE\tC:\\THREE\n"));
    const std::string made = board.Made();
    PlainRun run = board.Run({"/import:new.txt"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Err, "tarv: new.txt line 3: security: \"0\" is no level from 1 to 999\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(2)));
    EXPECT_EQ(board.Made(), made);

    ASSERT_TRUE(board.dir.Write("new.txt", "Area\tSecurity\n"));
    run = board.Run({"/import:new.txt"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(run.Err, "tarv: new.txt line 1: not the header line of tarv /list\n");
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(2)));
}

// The dry run prints each change, writes and makes nothing, and ends as the
// real run would.
TEST(ScriptDryRun, EachKindOfChange) {
    // One board serves all the cases. That works only because a dry run changes nothing, and the
    // table and folder checks at the end of each case keep one case from spoiling the next.
    Board board(Pattern(3));
    const std::string made = board.Made();
    // Changes go to out, folders and totals to err. A field is listed only where its value would
    // differ: with /e:yes /p:yes area 1 gets two lines, area 2 only access and area 3 only
    // preview. With /s:10 area 1 already holds 10, so two areas are counted, not three. A
    // description comes back in UTF-8, with its trailing blank kept and inner quotes escaped.
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::string err;
    } cases[] = {
        {{"/a:1..2", "/s:20", "/n"},
         "area 1: security 10 -> 20\narea 2: security 11 -> 20\n",
         "tarv: 2 areas would change, 0 folders would be made\n"},
        {{"/a:3", "/d:c:\\new", "/u:c:\\up", "/n"},
         "area 3: download path \"C:\\AREAS\\3\\\" -> \"C:\\NEW\\\"\n"
         "area 3: upload path \"C:\\UPLOAD\\3\\\" -> \"C:\\UP\\\"\n",
         "tarv: would make the folder C:\\NEW\\\ntarv: would make the folder C:\\UP\\\n"
         "tarv: 1 area would change, 2 folders would be made\n"},
        {{"/a:1", "/f:\xC2\xBD price ", "/n"},
         "area 1: description \"Pattern area 1\" -> \"\xC2\xBD price \"\n",
         "tarv: 1 area would change, 0 folders would be made\n"},
        {{"/a:2", "/f:say \"hi\"", "/n"},
         "area 2: description \"Pattern area 2\" -> \"say \\\"hi\\\"\"\n",
         "tarv: 1 area would change, 0 folders would be made\n"},
        {{"/a:all", "/e:yes", "/p:yes", "/n"},
         "area 1: access equal-or-greater -> equal\n"
         "area 1: preview no -> yes\n"
         "area 2: access equal-or-greater -> equal\n"
         "area 3: preview no -> yes\n",
         "tarv: 3 areas would change, 0 folders would be made\n"},
        {{"/a:all", "/s:10", "/n"},
         "area 2: security 11 -> 10\narea 3: security 12 -> 10\n",
         "tarv: 2 areas would change, 0 folders would be made\n"},
        {{"/add", "/d:c:\\x", "/u:c:\\y", "/f:New one", "/s:50", "/n"},
         "new area 4: security 50, access equal-or-greater, preview yes, description \"New one\", "
         "download path \"C:\\X\\\", upload path \"C:\\Y\\\"\n",
         "tarv: would make the folder C:\\X\\\ntarv: would make the folder C:\\Y\\\n"
         "tarv: 1 area would be added, 2 folders would be made\n"},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 0) << args << run.Err;
        EXPECT_EQ(run.Out, c.out) << args;
        EXPECT_EQ(run.Err, c.err) << args;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(3))) << args;
        EXPECT_EQ(board.Made(), made) << args;
    }
    // A list without the rest column is accepted. Its area number is 9, but the table holds three
    // areas, so the new one becomes area 4: the number in the list does not decide the place.
    ASSERT_TRUE(
        board.dir.Write("list.txt",
                        "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n"
                        "9\t5\tequal\tno\tIn\tC:\\IN\tC:\\IN\n"));
    PlainRun run = board.Run({"/import:list.txt", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "new area 4: security 5, access equal, preview no, description \"In\", download path "
              "\"C:\\IN\\\", upload path \"C:\\IN\\\"\n");
    // Both paths are C:\IN, so the folder is named and counted once, where the /add case above has
    // two different paths and counts two.
    EXPECT_EQ(run.Err,
              "tarv: would make the folder C:\\IN\\\n"
              "tarv: 1 area would be added, 1 folder would be made\n");
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(3)));
}

TEST(ScriptCheck, ACleanTable) {
    Board board(Pattern(20));
    // The check looks for the folder of every path, so each area's download and upload folder must
    // exist before the table can count as free of problems.
    for (int k = 1; k <= 20; ++k) {
        board.MakeDirectory("AREAS/" + std::to_string(k));
        board.MakeDirectory("UPLOAD/" + std::to_string(k));
    }
    // Taken after the folders were set up, so the comparison at the end shows whether the check
    // itself made something.
    const std::string made = board.Made();
    PlainRun run = board.Run({"/check"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "TARVREA.DAT: 20 areas, no problems\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(20)));
    EXPECT_EQ(board.Made(), made);
}

TEST(ScriptCheck, EachKindOfProblem) {
    std::vector<std::string> records = Pattern(10);
    for (auto& record : records) {
        PutString(record, tarv_e2e::DownloadPathAt,
                  "C:\\OK\\" + std::to_string(&record - &records[0]) + "\\");
        PutString(record, tarv_e2e::UploadPathAt, "C:\\OK\\");
    }
    // From here on each of the first eight areas gets one fault, in the order of the expected
    // lines. Areas 9 and 10 stay without any, and must not be reported.
    SetLevel(records[0], 1000);
    records[1][tarv_e2e::AccessEqualAt] = 2;
    // The byte at this offset is the text's length, so 45 claims more characters than the field's
    // 40. PutString is passed by to plant it.
    records[2][tarv_e2e::DescriptionAt] = 45;
    PutString(records[3], tarv_e2e::DownloadPathAt, "OK\\");
    PutString(records[4], tarv_e2e::DownloadPathAt, "C:\\MISSING\\");
    PutString(records[5], tarv_e2e::UploadPathAt, "Q:\\OK\\");
    // Element 1, that is area 2, already has this download path, so the later of the two areas is
    // the one reported.
    PutString(records[6], tarv_e2e::DownloadPathAt, "C:\\OK\\1\\");
    PutString(records[7], tarv_e2e::DescriptionAt, "Bell\x07");
    Board board(records);
    // Making OK/0 to OK/9 also gives the shared upload folder OK. MISSING is left out on purpose
    // for area 5.
    for (int k = 0; k < 10; ++k)
        board.MakeDirectory("OK/" + std::to_string(k));
    // Ten bytes are less than a record of 256, so they are reported as a remnant at the place of
    // area 11 and are not counted as an area. With the eight faults above, that makes the 9
    // problems of the last line.
    const std::string table = board.Table() + std::string(10, 'x');
    board.dir.Write("TARVREA.DAT", table);
    // Set in the test's own process and removed right after the run, so that later tests do not
    // find it there.
    setenv("TARV_DRIVE_Q", "", 1);
    PlainRun run = board.Run({"/check"});
    unsetenv("TARV_DRIVE_Q");
    EXPECT_EQ(run.Code, 12) << run.Err;
    EXPECT_EQ(run.Out,
              "area 1: security level 1000 is outside 0 to 999\n"
              "area 2: access rule byte 2 is neither 0 nor 1\n"
              "area 3: description length byte 45 is beyond its 40 characters\n"
              "area 4: download path \"OK\\\" does not start with a drive letter and a colon\n"
              "area 5: download path C:\\MISSING\\ does not exist\n"
              "area 6: upload path Q:\\OK\\: drive Q: is not mapped\n"
              "area 7: download path C:\\OK\\1\\ is also area 2's\n"
              "area 8: control characters in the description\n"
              "area 11: a partial record of 10 bytes at the end, not the 256 of an area\n"
              "TARVREA.DAT: 10 areas, 9 problems\n");
    EXPECT_EQ(run.Err, "");
    // Compared with the damaged table, tail included: the check reports and repairs nothing.
    EXPECT_EQ(board.Table(), table);
}

// Beside the count: no folder for any path, and the 11 levels from 1000 on.
TEST(ScriptCheck, MoreThanAThousandAreas) {
    // The total of 2014 adds up from this pattern: 1001 areas with two missing folders each make
    // 2002, the levels 1000 to 1010 of the last 11 areas make 2013, and the line about the count
    // is the last one.
    Board board(Pattern(1001));
    PlainRun run = board.Run({"/check"});
    EXPECT_EQ(run.Code, 12);
    EXPECT_NE(run.Out.find("\narea 1001: the table holds 1001 areas, more than the 1000 the "
                           "editor adds\n"),
              std::string::npos);
    // Cuts out the last line. The search starts at size - 2, just before the closing newline, so
    // it finds the newline that ends the line before. In "a\nb\n" it starts at 2, finds 1 and
    // leaves "b\n".
    EXPECT_EQ(run.Out.substr(run.Out.rfind('\n', run.Out.size() - 2) + 1),
              "TARVREA.DAT: 1001 areas, 2014 problems\n");
}

// On a terminal too nothing is drawn: the results come out as plain lines.
TEST(ScriptOutput, NoEscapeByteOnATerminal) {
    Board board(Pattern(2));
    Session s;
    LaunchOptions options;
    options.Argv = {TARV_BINARY, "/a:all", "/s:99", "/n"};
    options.WorkDir = board.dir.Path();
    ASSERT_TRUE(s.Start(options)) << s.Error();
    // The output is looked at only after the program has ended, so an escape byte sent on the way
    // out would be seen too.
    tarv_e2e::ExitStatus status = s.WaitExit(Wait);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
    EXPECT_EQ(s.Output().find('\x1b'), std::string::npos) << s.Output();
    // Without this the test above would also pass on a program that printed nothing at all.
    EXPECT_NE(s.Output().find("area 2: security 11 -> 99"), std::string::npos) << s.Output();
}

// A bulk change of 200 areas while an interactive tarv toggles the preview
// of one of them: every area ends with the bulk change, and that one with
// the toggle too, whichever wrote first.
TEST(ScriptConcurrency, BulkChangeBesideAnInteractiveEdit) {
    Board board(Pattern(200));
    Session s;
    LaunchOptions options;
    options.Argv = {TARV_BINARY};
    options.WorkDir = board.dir.Path();
    options.Env = {{"TARV_DRIVE_C", board.dir.File("c")}};
    ASSERT_TRUE(s.Start(options)) << s.Error();
    // True once row 7 starts with the given text: rfind with position 0 can match only at the very
    // start. The row is read afresh at each try, as the screen may still be in the middle of being
    // drawn.
    auto recordLine = [&](const std::string& line) {
        return s.WaitFor([&] { return s.RowText(7).rfind(line, 0) == 0; }, Wait);
    };
    ASSERT_TRUE(recordLine("Record No. 1 of 200")) << s.ScreenText();
    s.SendChar('r');
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(16).rfind("Find Area Number? ", 0) == 0; }, Wait))
        << s.ScreenText();
    s.Send("50\r");
    // The session must have area 50 on screen before the bulk run starts. Otherwise the toggle
    // could land on another area, or read the record only after the bulk change, and there would
    // be no race to test.
    ASSERT_TRUE(recordLine("Record No. 50 of 200")) << s.ScreenText();

    // Declared outside the thread because the thread fills it. It is read only after the join,
    // which makes the result visible here.
    PlainRun bulk;
    std::thread script([&] { bulk = board.Run({"/a:all", "/f:Bulk"}); });
    // Sent while the script runs, with no wait in between: which of the two writes first is left
    // open, and the steps below accept either order.
    s.SendChar('t');
    // The join comes before the first ASSERT, which returns from the test when it fails. A thread
    // still joinable when destroyed would end the whole test program.
    script.join();
    ASSERT_EQ(bulk.Code, 0) << bulk.Err;
    std::vector<std::string> expected = Pattern(200);
    for (auto& record : expected)
        PutString(record, tarv_e2e::DescriptionAt, "Bulk");
    // Area 50 is element 49. The exclusive or flips the preview from whatever the pattern holds,
    // so the test need not know that value.
    expected[49][tarv_e2e::PreviewAreaAt] ^= 1;
    // A toggle that came after the bulk change read the area met it changed:
    // nothing written then; given again, it lands on the area as it is.
    if (!s.WaitFor([&] { return board.Table() == JoinRecords(expected); }, 2000)) {
        // Reached when the expected bytes did not come within the short wait. The only reason
        // accepted is the editor's refusal to write over a record that had changed since it was
        // read.
        ASSERT_TRUE(s.WaitForScreenText("Area changed by another program - nothing written", Wait))
            << s.ScreenText();
        s.SendChar(' ');
        // Waits until the screen shows the new description, which proves that the editor has read
        // the area again. A toggle sent before that could be set against the old record and be
        // refused once more.
        ASSERT_TRUE(
            s.WaitFor([&] { return s.RowText(11).find("Bulk") != std::string::npos; }, Wait))
            << s.ScreenText();
        s.SendChar('t');
    }
    // The editor writes in its own time after the key, so the table is polled and not read once.
    EXPECT_TRUE(s.WaitFor([&] { return board.Table() == JoinRecords(expected); }, Wait));
    s.SendChar('q');
    tarv_e2e::ExitStatus status = s.WaitExit(Wait);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status);
    // Read again after the editor has left, so a late write on quitting would show.
    EXPECT_EQ(board.Table(), JoinRecords(expected));
}

}  // namespace

namespace {

// Every argument is understood or refused: nothing is read past the count
// of the table's entry, nothing written or made, exit 2 with the usage.
TEST(ScriptArguments, NotUnderstoodIsRefused) {
    // Several cases would be valid without their last argument, so they fail if the odd argument
    // is skipped instead of refused. The same mistake is tried on a range and on a single area, as
    // with /q and the double /s, whose wording differs between the two. In the last case the value
    // is only 20, but its 130 leading zeros make the argument 135 characters long, over the 127
    // named in the message.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"/a:1..5", "/s:20", "--json"}, "unknown switch --json"},
        {{"/a:1..5", "/s:20", "/dryrun"}, "unknown switch /dryrun"},
        {{"/a:1..5", "/s:20", "/test"}, "unknown switch /test"},
        {{"/a:1..5", "/s:20", "/q"}, "unknown switch /q"},
        {{"/a:3", "/s:20", "/q"}, "unknown switch /q"},
        {{"/a:1..5", "/s:20", "/n:no"}, "/n takes no value other than json: /n:no"},
        {{"/a:1..5", "/s:20", "stray"}, "stray is no switch: switches start with / or -"},
        {{"/a:1..5", "/s:20", "/s:30"}, "/s is given twice: /s:20 and /s:30"},
        {{"/a:3", "/s:20", "-S=30"}, "/s is given twice; give it once"},
        {{"/list", "/e:yes"}, "/list takes no /e: /e:yes means nothing there"},
        {{"/check", "/n"}, "/check takes no /n: /n means nothing there"},
        {{"/a:1..2/s:5"}, "/a: \"1..2/s:5\" is no area number or range"},
        {{"/a:1,2", "/d"}, "/d takes its value after a colon: /d:PATH"},
        {{"/a:3", "/s:" + std::string(130, '0') + "20"},
         "the command line is longer than the update can take whole (127 characters, 255 with "
         "the response file); nothing is cut: name fewer areas per run"},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(5));
        const std::string made = board.Made();
        PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 2) << args;
        EXPECT_EQ(FirstLine(run.Err), "tarv: " + c.err) << args;
        EXPECT_NE(run.Err.find("\nUsage: tarv "), std::string::npos) << args;
        EXPECT_EQ(run.Out, "") << args;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(5))) << args;
        EXPECT_EQ(board.Made(), made) << args;
    }
}

// A value is its whole argument: dashes, slashes, blanks and quotes stay.
TEST(ScriptArguments, ValuesAreTakenWhole) {
    // Each text holds something that could pass for a switch or a separator. In the second half of
    // /f:Say "hi" /s:1 a reader that split at blanks would find a level, and the comparison of the
    // whole table would show it.
    struct Case {
        std::vector<std::string> args;
        int offset;
        std::string stored;
        const char* made;
    } cases[] = {
        {{"/a:3", "/f:Co-Sysop"}, tarv_e2e::DescriptionAt, "Co-Sysop", nullptr},
        {{"/a:3", "/f:Sysop's Corner"}, tarv_e2e::DescriptionAt, "Sysop's Corner", nullptr},
        {{"/a:3", "/f:Say \"hi\" /s:1"}, tarv_e2e::DescriptionAt, "Say \"hi\" /s:1", nullptr},
        {{"/a:3", "-F=-5 - /a:1"}, tarv_e2e::DescriptionAt, "-5 - /a:1", nullptr},
        {{"/a:3", "/d:C:\\BBS\\PC-SIG"},
         tarv_e2e::DownloadPathAt,
         "C:\\BBS\\PC-SIG\\",
         "BBS/PC-SIG"},
    };
    for (const Case& c : cases) {
        std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(5));
        // The folder above has to exist, as a run makes only the last level of a path.
        board.MakeDirectory("BBS");
        std::vector<std::string> expected = Pattern(5);
        PutString(expected[2], c.offset, c.stored);
        PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 0) << args << run.Err;
        EXPECT_EQ(board.Table(), JoinRecords(expected)) << args;
        if (c.made != nullptr) {
            EXPECT_TRUE(fs::is_directory(board.dir.File(std::string("c/") + c.made))) << args;
            // BBS/PC is the folder that would appear if the path were cut at its dash.
            EXPECT_FALSE(fs::exists(board.dir.File("c/BBS/PC"))) << args;
        }
    }
    // A value that looks like a switch sets no level.
    Board board(Pattern(5));
    // The cases above name one area. This run takes the same kind of value with /a:all.
    std::vector<std::string> expected = Pattern(5);
    for (std::string& record : expected)
        PutString(record, tarv_e2e::DescriptionAt, "Uploads-s:0");
    PlainRun run = board.Run({"/a:all", "/f:Uploads-s:0"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(board.Table(), JoinRecords(expected));
}

// A long command line is taken whole, its dry run last of all as much as
// its first switch.
TEST(ScriptArguments, LongCommandLinesAreNotCut) {
    // Adds eight characters at a time: 1 + 25 * 8 = 201. The list names areas 2 to 5 again and
    // again, which must change each of them just as once would.
    std::string list = "1";
    while (list.size() < 200)
        list += ",2,3,4,5";
    const std::string description(40, 'D');
    // Stored, this is C:\, 40 letters and a backslash, 44 characters in all, so it stays within
    // the 50 that a path may have while making the command line longer.
    const std::string upload = "c:\\" + std::string(40, 'U');
    std::vector<std::string> args = {
        "/a:" + list, "/f:" + description, "/u:" + upload, "/s:250", "/p:yes", "/e:no"};
    // Counts one separator for each argument. The sum is 316, well past the 127 and 255 characters
    // named in the refusal of an overlong single-area line.
    size_t length = 0;
    for (const std::string& arg : args)
        length += 1 + arg.size();
    ASSERT_GT(length, 300u);
    Board board(Pattern(5));
    std::vector<std::string> dry = args;
    // Placed last on purpose: if the end of the line were lost, the dry run would turn into a real
    // one, and the comparison of the table after it would fail.
    dry.push_back("--dry-run");
    PlainRun run = board.Run(dry);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("area 5: security"), std::string::npos) << run.Out;
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(5)));
    // The same arguments without the dry run, on the same board, so it starts from the unchanged
    // pattern.
    run = board.Run(args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    std::vector<std::string> expected = Pattern(5);
    for (std::string& record : expected) {
        SetLevel(record, 250);
        PutString(record, tarv_e2e::DescriptionAt, description);
        PutString(record, tarv_e2e::UploadPathAt, "C:\\" + std::string(40, 'U') + "\\");
        record[tarv_e2e::PreviewAreaAt] = 1;
        record[tarv_e2e::AccessEqualAt] = 0;
    }
    EXPECT_EQ(board.Table(), JoinRecords(expected));
}

}  // namespace

namespace {

// The dry run opens as the real run does: on a table nobody may write, and
// on one another program holds past the retries, it ends as the real run
// ends, with the same lines, and nothing changes; so does the dry run of an
// added area. The runs go side by side, each waiting out the retries.
TEST(ScriptDryRun, ReadOnlyAndHeldEndAsTheRealRun) {
    Board readOnly(Pattern(3));
    ASSERT_EQ(::chmod(readOnly.dir.File("TARVREA.DAT").c_str(), 0444), 0);
    Board held(Pattern(3));
    tarv_e2e::Holder holder;
    // The table must be held before any run starts, or the held pair could get in first and
    // succeed.
    ASSERT_TRUE(holder.Start("denyall", held.dir.File("TARVREA.DAT"), 14));
    const std::vector<std::string> change = {"/a:1..2", "/s:20"};
    std::vector<std::string> dry = change;
    dry.push_back("/n");
    // Both paths are the root of C:, so the add needs no folder and its outcome depends on the
    // table alone.
    const std::vector<std::string> add = {"/add", "/d:c:\\", "/u:c:\\", "/f:New", "/s:5"};
    std::vector<std::string> dryAdd = add;
    dryAdd.push_back("--dry-run");
    // One slot for each thread, so no two threads write to the same result. Even slots are the
    // real runs, and the slot after each is its dry run.
    PlainRun runs[6];
    std::thread threads[] = {
        std::thread([&] { runs[0] = readOnly.Run(change); }),
        std::thread([&] { runs[1] = readOnly.Run(dry); }),
        std::thread([&] { runs[2] = held.Run(change); }),
        std::thread([&] { runs[3] = held.Run(dry); }),
        std::thread([&] { runs[4] = readOnly.Run(add); }),
        std::thread([&] { runs[5] = readOnly.Run(dryAdd); }),
    };
    // All six are joined before a result is read, and no ASSERT stands between their start and
    // this loop.
    for (std::thread& thread : threads)
        thread.join();
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(runs[i].Code, 103) << i;
        EXPECT_EQ(runs[i + 1].Code, runs[i].Code) << i;
        EXPECT_EQ(runs[i + 1].Out, runs[i].Out) << i;
        EXPECT_EQ(runs[i + 1].Err, runs[i].Err) << i;
        // Equal results alone would also come from two runs that said nothing, so the real run's
        // message has to name the table.
        EXPECT_NE(runs[i].Err.find("tarv: TARVREA.DAT"), std::string::npos) << runs[i].Err;
    }
    EXPECT_EQ(readOnly.Table(), JoinRecords(Pattern(3)));
    EXPECT_EQ(held.Table(), JoinRecords(Pattern(3)));
}

// A table nobody may write is found before any folder is made: /add and
// /import end with 103 and leave the drive as it was.
TEST(ScriptAdd, ATableNobodyMayWriteMakesNoFolder) {
    Board board(Pattern(3));
    ASSERT_EQ(::chmod(board.dir.File("TARVREA.DAT").c_str(), 0444), 0);
    PlainRun run = board.Run({"/add", "/d:c:\\fresh", "/u:c:\\fresh\\up", "/f:New", "/s:5"});
    EXPECT_EQ(run.Code, 103) << run.Err;
    // Checking the outer folder is enough: FRESH\UP could not have been made without it.
    EXPECT_FALSE(fs::exists(board.dir.File("c/FRESH")));
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(3)));
}

// /v on a real run says what it did, in the dry run's lines.
TEST(ScriptVerbose, SaysWhatTheRunDid) {
    Board board(Pattern(3));
    // Area 2 already holds level 11, but its download path changes, so the total is still 3. The
    // dry run goes first on the same board, which it must leave as it was for the real run.
    PlainRun dry = board.Run({"/a:1..3", "/s:11", "/d:c:\\fresh", "/n"});
    EXPECT_EQ(dry.Code, 0) << dry.Err;
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(3)));
    PlainRun run = board.Run({"/a:1..3", "/s:11", "--verbose", "/d:c:\\fresh"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The changes are printed in the same words by both. Only the lines on the error stream
    // differ, saying what was made instead of what would be.
    EXPECT_EQ(run.Out, dry.Out);
    EXPECT_EQ(run.Err, "tarv: made the folder C:\\FRESH\\\ntarv: 3 areas changed, 1 folder made\n");
    EXPECT_EQ(dry.Err,
              "tarv: would make the folder C:\\FRESH\\\n"
              "tarv: 3 areas would change, 1 folder would be made\n");
    std::vector<std::string> expected = Pattern(3);
    for (std::string& record : expected) {
        SetLevel(record, 11);
        PutString(record, tarv_e2e::DownloadPathAt, "C:\\FRESH\\");
    }
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    EXPECT_TRUE(fs::is_directory(board.dir.File("c/FRESH")));
}

}  // namespace

namespace {

// A record another program keeps locked is said in words, on a line of
// tarv's own, and the other areas are written.
TEST(ScriptMessages, LockedRecordSaysSoInWords) {
    Board board(Pattern(5));
    tarv_e2e::Holder holder;
    // The holder counts records from 0, so record 2 is the area that the program calls 3.
    ASSERT_TRUE(holder.Start("record=2", board.dir.File("TARVREA.DAT"), 14));
    PlainRun run = board.Run({"/a:1..5", "/s:20", "/v"});
    // The locked record decides the exit code even though the four other areas were written.
    EXPECT_EQ(run.Code, 33);
    EXPECT_NE(run.Err.find("tarv: Area 3 was not updated: another program kept the record "
                           "locked.\n"),
              std::string::npos)
        << run.Err;
    // Walks the error stream line by line, each of which must begin with the prefix. When no
    // newline is left, find gives npos, and adding 1 wraps it to 0. That would start again from
    // the top, so the loop stops there.
    size_t start = 0;
    while (start < run.Err.size()) {
        EXPECT_EQ(run.Err.compare(start, 6, "tarv: "), 0) << run.Err.substr(start);
        start = run.Err.find('\n', start) + 1;
        if (start == 0)
            break;
    }
    // The number may be the exit code, but it must not stand in the text in place of the
    // explanation.
    EXPECT_EQ(run.Err.find("error 33"), std::string::npos) << run.Err;
    std::vector<std::string> expected = Pattern(5);
    // Element 2 is missing from the list: the locked area keeps its level of 12.
    for (int i : {0, 1, 3, 4})
        SetLevel(expected[i], 20);
    EXPECT_EQ(board.Table(), JoinRecords(expected));
}

}  // namespace

namespace {

// /a:FIELD=VALUE names the areas by what they hold: a dry run first, then
// the move of one drive's areas, the others untouched.
TEST(ScriptFieldSelection, MovesTheAreasThatHoldAPath) {
    std::vector<std::string> records = Pattern(5);
    for (int i : {1, 3})
        PutString(records[i], tarv_e2e::DownloadPathAt, "C:\\OLD\\F" + std::to_string(i) + "\\");
    PutString(records[4], tarv_e2e::DownloadPathAt, "C:\\OLDER\\");
    Board board(records);
    PlainRun dry = board.Run({"/a:d=c:\\old\\*", "/d:c:\\new", "/n"});
    EXPECT_EQ(dry.Code, 0) << dry.Err;
    EXPECT_EQ(dry.Out,
              "area 2: download path \"C:\\OLD\\F1\\\" -> \"C:\\NEW\\\"\n"
              "area 4: download path \"C:\\OLD\\F3\\\" -> \"C:\\NEW\\\"\n");
    EXPECT_EQ(dry.Err,
              "tarv: would make the folder C:\\NEW\\\n"
              "tarv: 2 areas would change, 1 folder would be made\n");
    EXPECT_EQ(board.Table(), JoinRecords(records));
    // The dry run left the table alone, so the same selection finds areas 2 and 4 again. Both get
    // the same new path, since the value of /d replaces the old one whole.
    PlainRun run = board.Run({"/a:d=c:\\old\\*", "/d:c:\\new"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    std::vector<std::string> expected = records;
    for (int i : {1, 3})
        PutString(expected[i], tarv_e2e::DownloadPathAt, "C:\\NEW\\");
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    // A second run finds nothing left to move; a level selects exactly.
    run = board.Run({"/a:d=c:\\old\\*", "/d:c:\\new"});
    // A selection that matches nothing is no error: the code is 0, and a line on the error stream
    // says so.
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "tarv: no area matches /a:d=c:\\old\\*; nothing changed\n");
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    // The pattern gives level 12 to area 3 alone, and the moves before did not touch levels, so
    // only element 2 changes.
    run = board.Run({"/a:s=12", "/s:99"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    SetLevel(expected[2], 99);
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    // A level that is no number, a field nobody knows, and a flag that is neither yes nor no. The
    // first list spells out its type because the compiler cannot deduce one from nested braces
    // alone; the others then follow it.
    for (const std::vector<std::string>& refused : {std::vector<std::string>{"/a:s=abc", "/s:1"},
                                                    {"/a:x=1", "/s:1"},
                                                    {"/a:e=maybe", "/s:1"}}) {
        run = board.Run(refused);
        EXPECT_EQ(run.Code, 2) << refused[0];
        EXPECT_EQ(run.Err.rfind("tarv: /a", 0), 0u) << run.Err;
        EXPECT_EQ(board.Table(), JoinRecords(expected)) << refused[0];
    }
}

}  // namespace

namespace {

// In a response file a script switch is one line, its value the rest of
// the line: blanks, dashes and quotes kept.
TEST(ScriptArguments, ResponseFileLinesAreWholeSwitches) {
    Board board(Pattern(3));
    // The value ends in a blank, which must be stored, and holds a /s:5 that must not set a level.
    // The empty line at the end is passed over.
    ASSERT_TRUE(board.dir.Write("r", "/a:2..3\n/f:It's \"new\" - see /s:5 \n\n"));
    PlainRun run = board.Run({"/cmdline:r"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    std::vector<std::string> expected = Pattern(3);
    for (int i : {1, 2})
        PutString(expected[i], tarv_e2e::DescriptionAt, "It's \"new\" - see /s:5 ");
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    // A word the file holds beside its switch is part of the value, and a
    // line that is no switch is refused.
    ASSERT_TRUE(board.dir.Write("r", "/a:1\n/s:7\nstray words\n"));
    // The /n stands outside the file. A line that is no switch is refused before the dry run gets
    // to print anything as a change.
    run = board.Run({"/cmdline:r", "/n"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(FirstLine(run.Err), "tarv: stray words is no switch: switches start with / or -");
    EXPECT_EQ(board.Table(), JoinRecords(expected));
    // The single-area forms keep their reading: a name cut at its "-" leaves
    // a switch nobody knows, so the whole line is refused.
    run = board.Run({"/a:1", "/s:7", "/cmdline:my-list.txt"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(FirstLine(run.Err), "tarv: unknown switch -list.txt");
    // The refused runs would have set area 1 to level 7, so the bytes of the earlier run must
    // still be there.
    EXPECT_EQ(board.Table(), JoinRecords(expected));
}

}  // namespace
