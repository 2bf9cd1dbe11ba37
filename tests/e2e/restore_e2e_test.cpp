// A list as a backup: /list then /import:FILE /replace gives back every byte
// of every record, a second run writes nothing, a table changed since the
// list was made is refused, and the import's input may carry a byte-order
// mark, comments and blank lines, each refusal naming its line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using tarv_e2e::JoinRecords;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::RecordSize;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::TempDir;

constexpr const char* Backup = "TARVREA.$$$";
constexpr const char* Marker = "TARVREA.$$J";

const std::string Header =
    "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\tRest\n";

std::vector<std::string> Pattern(int n) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

// Record k of 256 holds k + 101 * j at byte j: across the table every byte
// of the record takes every value 0 to 255 once, the level's two bytes, the
// flags, the length bytes (paths of 51 to 60 characters and lengths past
// the field among them), the bytes behind the texts and the filler.
std::string EveryByteTable() {
    std::string table;
    for (int k = 0; k < 256; ++k) {
        for (int j = 0; j < RecordSize; ++j)
            table += static_cast<char>((k + 101 * j) & 0xFF);
    }
    return table;
}

using Board = tarv_e2e::PlainBoard;

// What shows a write: the table's inode, size and modification time.
struct Stamp {
    ino_t Inode = 0;
    off_t Size = 0;
    int64_t ModifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    return {st.st_ino, st.st_size,
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The list without its first line, the fingerprint.
std::string WithoutFingerprint(const std::string& list) {
    EXPECT_EQ(list.rfind("# TARVREA.DAT: ", 0), 0u) << list.substr(0, 80);
    return list.substr(list.find('\n') + 1);
}

TEST(Restore, EveryByteOfEveryFieldComesBackTwice) {
    const std::string original = EveryByteTable();
    Board source(original);
    PlainRun listed = source.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    ASSERT_EQ(listed.Out.rfind(tarv_e2e::FingerprintLineOf(original) + Header, 0), 0u);

    // Onto another table: the fingerprint names the table listed, so the
    // line goes first, and the table becomes the list's.
    Board target(JoinRecords(Pattern(3)));
    ASSERT_TRUE(target.dir.Write("areas.txt", WithoutFingerprint(listed.Out)));
    PlainRun run = target.Run({"/import:areas.txt", "/replace"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, "");
    ASSERT_EQ(target.Table(), original);
    // The rebuild's backup holds the table as it was.
    EXPECT_EQ(target.dir.Read(Backup), JoinRecords(Pattern(3)));
    EXPECT_FALSE(target.dir.Exists(Marker));

    // Listed again, the same text; restored again, nothing is written at
    // all: no rebuild, no backup made anew.
    EXPECT_EQ(target.Run({"/list"}).Out, listed.Out);
    const Stamp table = StampOf(target.dir.File("TARVREA.DAT"));
    const Stamp backup = StampOf(target.dir.File(Backup));
    for (const std::string& list : {listed.Out, WithoutFingerprint(listed.Out)}) {
        ASSERT_TRUE(target.dir.Write("again.txt", list));
        run = target.Run({"/import:again.txt", "/replace"});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out + run.Err, "");
        EXPECT_EQ(StampOf(target.dir.File("TARVREA.DAT")), table);
        EXPECT_EQ(StampOf(target.dir.File(Backup)), backup);
        EXPECT_FALSE(target.dir.Exists(Marker));
        EXPECT_EQ(target.Table(), original);
    }

    // The check still sees the odd values the restore brought back.
    run = target.Run({"/check"});
    EXPECT_EQ(run.Code, 12);
    for (const char* problem : {"area 1: security level 25856 is outside 0 to 999",
                                "area 1: access rule byte 126 is neither 0 nor 1",
                                "area 1: description length byte 202 is beyond its 40 characters",
                                "TARVREA.DAT: 256 areas, "}) {
        EXPECT_NE(run.Out.find(problem), std::string::npos) << problem << "\n" << run.Out;
    }
}

// A restore is not held to the 1000 areas the editor adds up to.
TEST(Restore, MoreAreasThanTheEditorAdds) {
    const std::string original = JoinRecords(Pattern(1200));
    Board source(original);
    PlainRun listed = source.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    Board target("");
    PlainRun run = target.Run({"/import:-", "/replace"}, WithoutFingerprint(listed.Out));
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(target.Table(), original);
}

// A partial record at the end cannot be listed: the list says so, and a
// restore drops it, as insert and purge do, its backup keeping it.
TEST(Restore, APartialRecordAtTheEndIsDropped) {
    const std::string whole = JoinRecords(Pattern(2));
    Board board(whole + std::string(100, 'P'));
    PlainRun listed = board.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    EXPECT_EQ(listed.Out.rfind(tarv_e2e::FingerprintLineOf(whole) +
                                   "# TARVREA.DAT ends in a partial area of 100 bytes, which is "
                                   "not listed\n" +
                                   Header,
                               0),
              0u)
        << listed.Out;
    ASSERT_TRUE(board.dir.Write("areas.txt", listed.Out));
    PlainRun run = board.Run({"/import:areas.txt", "/replace", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "area 3 goes: a partial record of 100 bytes\n");
    EXPECT_EQ(run.Err, "tarv: 0 areas would change, 0 areas would be added, 1 area would go\n");
    EXPECT_EQ(board.Table(), whole + std::string(100, 'P'));
    run = board.Run({"/import:areas.txt", "/replace"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(board.Table(), whole);
    EXPECT_EQ(board.dir.Read(Backup), whole + std::string(100, 'P'));
}

// A table changed between the list and the restore is refused before
// anything is written, the dry run too; without the fingerprint line the
// list is restored over the change.
TEST(Restore, ATableChangedSinceTheListIsRefused) {
    Board board(JoinRecords(Pattern(4)));
    PlainRun listed = board.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    ASSERT_TRUE(board.dir.Write("areas.txt", listed.Out));
    PlainRun update = board.Run({"/a:1", "/s:5"});
    ASSERT_EQ(update.Code, 0) << update.Err;
    const std::string changed = board.Table();
    const Stamp stamp = StampOf(board.dir.File("TARVREA.DAT"));
    for (bool dryRun : {false, true}) {
        std::vector<std::string> args = {"/import:areas.txt", "/replace"};
        if (dryRun)
            args.push_back("/n");
        PlainRun run = board.Run(args);
        EXPECT_EQ(run.Code, 13) << dryRun;
        EXPECT_EQ(run.Err,
                  "tarv: TARVREA.DAT has changed since it was listed (areas.txt line 1); delete "
                  "that line to restore it anyway\n")
            << dryRun;
        EXPECT_EQ(run.Out, "") << dryRun;
        EXPECT_EQ(StampOf(board.dir.File("TARVREA.DAT")), stamp) << dryRun;
        EXPECT_EQ(board.Table(), changed) << dryRun;
        EXPECT_FALSE(board.dir.Exists(Backup)) << dryRun;
    }

    ASSERT_TRUE(board.dir.Write("areas.txt", WithoutFingerprint(listed.Out)));
    PlainRun run = board.Run({"/import:areas.txt", "/replace", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "area 1: security 5 -> 10\n");
    EXPECT_EQ(run.Err, "tarv: 1 area would change, 0 areas would be added, 0 areas would go\n");
    EXPECT_EQ(StampOf(board.dir.File("TARVREA.DAT")), stamp);
    run = board.Run({"/import:areas.txt", "/replace"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(4)));
}

// A table nobody may write ends the restore and its dry run alike, as any
// other write ends, before the rebuild begins; one that needs no change
// is not written to, so it ends well.
TEST(Restore, AReadOnlyTableEndsTheDryRunAsTheRealRun) {
    Board source(JoinRecords(Pattern(2)));
    PlainRun listed = source.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    for (bool same : {false, true}) {
        Board board(same ? JoinRecords(Pattern(2)) : "");
        ASSERT_TRUE(board.dir.Write("areas.txt", WithoutFingerprint(listed.Out)));
        ASSERT_EQ(::chmod(board.dir.File("TARVREA.DAT").c_str(), 0444), 0);
        PlainRun real = board.Run({"/import:areas.txt", "/replace"});
        PlainRun dry = board.Run({"/import:areas.txt", "/replace", "/n"});
        EXPECT_EQ(real.Code, same ? 0 : 103) << real.Err;
        EXPECT_EQ(dry.Code, real.Code) << dry.Err;
        if (!same) {
            EXPECT_EQ(dry.Err, real.Err);
            EXPECT_NE(real.Err.find("tarv: TARVREA.DAT grants nobody write"), std::string::npos)
                << real.Err;
        }
        EXPECT_EQ(board.Table(), same ? JoinRecords(Pattern(2)) : "");
        EXPECT_FALSE(board.dir.Exists(Backup));
        EXPECT_FALSE(board.dir.Exists(Marker));
    }
}

// The dry run names each area that would change, come or go, and writes
// nothing.
TEST(Restore, TheDryRunSaysWhatWouldChange) {
    std::vector<std::string> records = Pattern(3);
    Board board(JoinRecords(records));
    PlainRun listed = board.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    std::string list = WithoutFingerprint(listed.Out);
    // Area 2 gets another flag byte and loses its filler; area 3 goes; a
    // new area 3 and 4 come.
    std::vector<std::string> lines;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\n', at);
        lines.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u);
    std::string second = lines[2];
    second.replace(second.find("\tequal-or-greater\tyes\t"), 22, "\t7\tyes\t");
    second.erase(second.find("filler="),
                 second.find(' ', second.find("filler=")) + 1 - second.find("filler="));
    const std::string text = lines[0] + "\n" + lines[1] + "\n" + second + "\n" +
                             "3\t0\tequal\tno\tNew\t\t\t\n4\t-1\t200\t1\tLast\t\t\tfiller=ff\n";
    ASSERT_TRUE(board.dir.Write("areas.txt", text));
    const Stamp stamp = StampOf(board.dir.File("TARVREA.DAT"));
    PlainRun run = board.Run({"/import:areas.txt", "/replace", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    const std::string rest = lines[3].substr(lines[3].rfind('\t') + 1);
    EXPECT_EQ(run.Out.substr(0, run.Out.find("new area")),
              "area 2: access equal-or-greater -> 7\n"
              "area 2: rest \"" +
                  lines[2].substr(lines[2].rfind('\t') + 1) + "\" -> \"" +
                  second.substr(second.rfind('\t') + 1) +
                  "\"\n"
                  "area 3: security 12 -> 0\n"
                  "area 3: description \"Pattern area 3\" -> \"New\"\n"
                  "area 3: download path \"C:\\AREAS\\3\\\" -> \"\"\n"
                  "area 3: upload path \"C:\\UPLOAD\\3\\\" -> \"\"\n"
                  "area 3: rest \"" +
                  rest + "\" -> \"\"\n");
    EXPECT_EQ(run.Out.substr(run.Out.find("new area")),
              "new area 4: security -1, access 200, preview yes, description \"Last\", download "
              "path \"\", upload path \"\", rest \"filler=ff\"\n");
    EXPECT_EQ(run.Err, "tarv: 2 areas would change, 1 area would be added, 0 areas would go\n");
    EXPECT_EQ(StampOf(board.dir.File("TARVREA.DAT")), stamp);
    EXPECT_FALSE(board.dir.Exists(Backup));

    // One area fewer: the last goes.
    ASSERT_TRUE(board.dir.Write("areas.txt", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n"));
    run = board.Run({"/import:areas.txt", "/replace", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("area 3 goes: security 12, access equal, preview no, "
                            "description \"Pattern area 3\", ",
                            0),
              0u)
        << run.Out;
    EXPECT_EQ(run.Err, "tarv: 0 areas would change, 0 areas would be added, 1 area would go\n");
    run = board.Run({"/import:areas.txt", "/replace"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(board.Table(), JoinRecords({records[0], records[1]}));
}

// A byte-order mark, comment lines, blank lines and CR LF line ends are
// taken, by a restore and by a plain import alike.
TEST(Restore, AMarkCommentsAndBlankLinesAreTaken) {
    const std::vector<std::string> records = Pattern(2);
    Board source(JoinRecords(records));
    PlainRun listed = source.Run({"/list"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    std::string text = "\xEF\xBB\xBF# kept in git\r\n";
    for (size_t at = 0; at < listed.Out.size();) {
        const size_t end = listed.Out.find('\n', at);
        text += listed.Out.substr(at, end - at) + "\r\n";
        if (at == 0)
            text += "\r\n   # the table of the board\r\n\t\r\n";
        at = end + 1;
    }
    text += "\r\n\r\n";
    Board target(JoinRecords(records));
    ASSERT_TRUE(target.dir.Write("areas.txt", text));
    PlainRun run = target.Run({"/import:areas.txt", "/replace"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(target.Table(), JoinRecords(records));

    // Appended, every byte as listed too: the rest column carried.
    fs::create_directories(target.dir.File("c/AREAS/1"));
    fs::create_directories(target.dir.File("c/AREAS/2"));
    fs::create_directories(target.dir.File("c/UPLOAD"));
    run = target.Run({"/import:areas.txt"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(target.Table(), JoinRecords({records[0], records[1], records[0], records[1]}));
}

// Every refusal names the line it is about, counted as an editor counts the
// file's lines, and writes nothing.
TEST(Restore, EachBadLineIsNamed) {
    Board board(JoinRecords(Pattern(2)));
    const std::string table = board.Table();
    const std::string good = "1\t10\tequal\tyes\tOne\tC:\\ONE\\\tC:\\ONE\\\t\n";
    struct Case {
        std::string text;
        bool replace;
        std::string err;
    } cases[] = {
        {"", true, "tarv: areas.txt line 1: the input ends before the header line of tarv /list\n"},
        {"# only a comment\n\n", false,
         "tarv: areas.txt line 3: the input ends before the header line of tarv /list\n"},
        {"# a comment\n" + good, true,
         "tarv: areas.txt line 2: not the header line of tarv /list\n"},
        {"# a\n" + Header + "\n1\t10\tequal\tyes\tOne\n", true,
         "tarv: areas.txt line 4: 5 columns, not 8\n"},
        {Header + good + "3\t10\tequal\tyes\tTwo\t\t\t\n", true,
         "tarv: areas.txt line 3: area: \"3\" where 2 is due: a restore takes the areas as the "
         "list counts them, 1, 2, 3 and on, and does not guess at a line left out or moved\n"},
        {Header + "1\t40000\tequal\tyes\tOne\t\t\t\n", true,
         "tarv: areas.txt line 2: security: \"40000\" is no level from -32768 to 32767\n"},
        {Header + "1\t0\t256\tyes\tOne\t\t\t\n", true,
         "tarv: areas.txt line 2: access: \"256\" is neither equal nor equal-or-greater nor a "
         "byte from 0 to 255\n"},
        {Header + "1\t0\t2\tyes\t" + std::string(41, 'x') + "\t\t\t\n", true,
         "tarv: areas.txt line 2: description: longer than 40 characters\n"},
        {Header + "1\t0\t2\tyes\tx\t" + std::string(61, 'P') + "\t\t\n", true,
         "tarv: areas.txt line 2: download path: longer than 60 characters\n"},
        {Header + "1\t0\t2\tyes\tx\t\t\tdescription-length=40\n", true,
         "tarv: areas.txt line 2: rest: description-length: \"40\" is no length byte from 41 to "
         "255 (a length within the field is the text's own)\n"},
        {Header + "1\t0\t2\tyes\tx\t\t\tfiller=0g\n", true,
         "tarv: areas.txt line 2: rest: filler: \"0g\" is no hex byte\n"},
        {Header + "1\t0\t2\tyes\tx\t\t\tfiller=00 filler=01\n", true,
         "tarv: areas.txt line 2: rest: filler is given twice\n"},
        {Header + "1\t0\t2\tyes\tx\t\t\tcolour=red\n", true,
         "tarv: areas.txt line 2: rest: colour: no such item (filler, description-tail, "
         "download-tail, upload-tail, description-length, download-length, upload-length)\n"},
        // A plain import keeps a person's rules, and takes no length byte.
        {Header + "# new\n1\t0\tequal\tyes\tOne\tC:\\\tC:\\\t\n", false,
         "tarv: areas.txt line 3: security: \"0\" is no level from 1 to 999\n"},
        {Header + "1\t5\t2\tyes\tOne\tC:\\\tC:\\\t\n", false,
         "tarv: areas.txt line 2: access: \"2\" is neither equal nor equal-or-greater\n"},
        {Header + "1\t5\tequal\tyes\tOne\tC:\\\tC:\\\tupload-length=70\n", false,
         "tarv: areas.txt line 2: rest: upload-length: a length byte is restored only by "
         "/replace; a new area's is its text's\n"},
        {Header + "1\t5\tequal\tyes\tOne\tC:\\" + std::string(55, 'P') + "\tC:\\\t\n", false,
         "tarv: areas.txt line 2: download path: the path is longer than 50 characters\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(board.dir.Write("areas.txt", c.text));
        std::vector<std::string> args = {"/import:areas.txt"};
        if (c.replace)
            args.push_back("/replace");
        PlainRun run = board.Run(args);
        EXPECT_EQ(run.Code, 2) << c.text;
        EXPECT_EQ(run.Err, c.err) << c.text;
        EXPECT_EQ(run.Out, "") << c.text;
        EXPECT_EQ(board.Table(), table) << c.text;
        EXPECT_FALSE(board.dir.Exists(Backup)) << c.text;
    }
}

// /replace belongs to /import: alone or with another command it is refused
// by the reading of the arguments.
TEST(Restore, ReplaceWithoutImportIsRefused) {
    Board board(JoinRecords(Pattern(2)));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/replace"},
                                                 {"/list", "/replace"},
                                                 {"/a:1", "/s:5", "/replace"}}) {
        PlainRun run = board.Run(args);
        EXPECT_EQ(run.Code, 2) << args[0];
        EXPECT_EQ(run.Out, "") << args[0];
        EXPECT_EQ(run.Err.rfind("tarv: ", 0), 0u) << run.Err;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(2)));
    }
}

}  // namespace
