// The JSON forms through the real program: the dry run's lines as JSON,
// read back by Python's json module where it is installed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using tarv_e2e::Capture;
using tarv_e2e::JoinRecords;
using tarv_e2e::PatternRecord;
using tarv_e2e::PlainRun;
using tarv_e2e::PutString;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::TempDir;

using Board = tarv_e2e::PlainBoard;

// Record k becomes area k + 1 in the program's counting, so Pattern(3) is areas 1, 2 and 3. The
// tests lean on values in these records: area 1 has level 10 and area 2 has level 11, which is why
// the dry runs below say "from":10 and "from":11.
std::vector<std::string> Pattern(int n) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

// The shell prints yes only when command -v finds python3; otherwise the && stops before echo, the
// output is empty and the comparison is false. The redirections keep the path that command -v
// prints out of the comparison.
bool HavePython() {
    return Capture("command -v python3 >/dev/null 2>&1 && echo yes") == "yes\n";
}

// The JSON in the board's file name through Python's json module: each
// object as the start of its text line, "area 3: download path" or
// "new area 4:"; "refused" when json cannot read it.
std::string PythonReading(const Board& board, const std::string& name) {
    // json.load raises a ValueError, or an exception derived from it, both for malformed JSON and
    // for bytes that are not UTF-8, so either ends as the single line "refused". The names table
    // turns the JSON field names into the words of the text dry run: "download" becomes "download
    // path". A field outside the table raises KeyError and so prints no line, which the caller
    // notices as a differing line count.
    const std::string script =
        "import json,sys\n"
        "names={'security':'security','description':'description','download':'download path',"
        "'upload':'upload path','access':'access','preview':'preview'}\n"
        "try:\n"
        "    doc=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "except ValueError:\n"
        "    print('refused'); sys.exit()\n"
        "for o in doc:\n"
        "    if 'new_area' in o: print('new area %d:' % o['new_area'])\n"
        "    else: print('area %d: %s' % (o['area'], names[o['field']]))\n";
    // Script and document both lie in the board's own directory, and the single quotes hand each
    // path to the shell as one word.
    board.dir.Write("read.py", script);
    return Capture("python3 '" + board.dir.File("read.py") + "' '" + board.dir.File(name) + "'");
}

// Each change as an object of an array, one a line; the summary and the
// folders stay text on standard error, as the text dry run says them; the
// objects say what its lines say, in the same order.
TEST(JsonDryRun, EachKindOfChangeAsOneObject) {
    // The explicit length 5 covers all the bytes a, 09, b, 01, FF of area 3's description. The
    // JSON must show them as the glyphs of code page 437, in UTF-8: 09 as U+25CB, 01 as U+263A and
    // FF as U+00A0, so no raw control character reaches the output. The expected literal is split
    // before its b because b is a hex digit and would otherwise be read into the \x8B escape.
    std::vector<std::string> records = Pattern(3);
    PutString(records[2], tarv_e2e::DescriptionAt, std::string("a\tb\x01\xFF", 5));
    const bool python = HavePython();
    // Each case pairs the arguments with the exact output. Only real changes are listed: with
    // /e:yes /p:yes on all three areas, area 2 gives no preview line and area 3 no access line, as
    // they hold those values already, and /s:10 on area 1 gives the empty array. Paths are shown
    // as they would be stored, so c:\new comes out as C:\NEW\. New areas are numbered after the
    // three there are, so the 9 in the list's Area column becomes 4 and 5.
    struct Case {
        std::vector<std::string> args;
        std::string json;
    } cases[] = {
        {{"/a:1..2", "/s:20"},
         "[\n{\"area\":1,\"field\":\"security\",\"from\":10,\"to\":20},\n"
         "{\"area\":2,\"field\":\"security\",\"from\":11,\"to\":20}\n]\n"},
        {{"/a:3", "/d:c:\\new", "/u:c:\\up", "/f:say \"hi\" \\o/"},
         "[\n{\"area\":3,\"field\":\"description\",\"from\":\"a\xE2\x97\x8B"
         "b\xE2\x98\xBA\xC2\xA0\",\"to\":\"say \\\"hi\\\" \\\\o/\"},\n"
         "{\"area\":3,\"field\":\"download\",\"from\":\"C:\\\\AREAS\\\\3\\\\\",\"to\":"
         "\"C:\\\\NEW\\\\\"},\n"
         "{\"area\":3,\"field\":\"upload\",\"from\":\"C:\\\\UPLOAD\\\\3\\\\\",\"to\":"
         "\"C:\\\\UP\\\\\"}\n]\n"},
        {{"/a:all", "/e:yes", "/p:yes"},
         "[\n{\"area\":1,\"field\":\"access\",\"from\":\"equal-or-greater\",\"to\":\"equal\"},\n"
         "{\"area\":1,\"field\":\"preview\",\"from\":\"no\",\"to\":\"yes\"},\n"
         "{\"area\":2,\"field\":\"access\",\"from\":\"equal-or-greater\",\"to\":\"equal\"},\n"
         "{\"area\":3,\"field\":\"preview\",\"from\":\"no\",\"to\":\"yes\"}\n]\n"},
        {{"/a:1", "/s:10"}, "[]\n"},
        {{"/add", "/d:c:\\x", "/u:c:\\y", "/f:New \xC2\xBD", "/s:50"},
         "[\n{\"new_area\":4,\"security\":50,\"access\":\"equal-or-greater\",\"preview\":\"yes\","
         "\"description\":\"New \xC2\xBD\",\"download\":\"C:\\\\X\\\\\",\"upload\":"
         "\"C:\\\\Y\\\\\"}\n]\n"},
        {{"/import:list.txt"},
         "[\n{\"new_area\":4,\"security\":5,\"access\":\"equal\",\"preview\":\"no\","
         "\"description\":\"In\",\"download\":\"C:\\\\IN\\\\\",\"upload\":\"C:\\\\IN\\\\\"},\n"
         "{\"new_area\":5,\"security\":6,\"access\":\"equal-or-greater\",\"preview\":\"yes\","
         "\"description\":\"Out\",\"download\":\"C:\\\\OUT\\\\\",\"upload\":"
         "\"C:\\\\OUT\\\\\"}\n]\n"},
    };
    // Every case starts from a fresh board, and the text and JSON runs share it. That is sound
    // only because a dry run writes nothing, which the table comparison below confirms.
    for (const Case& c : cases) {
        const std::string args = ::testing::PrintToString(c.args);
        Board board(records);
        // The file is written for every case, though only the /import case reads it. The word no
        // in the second row's Access column means equal-or-greater, as the expected JSON for area
        // 5 shows.
        board.dir.Write("list.txt",
                        "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\n"
                        "9\t5\tequal\tno\tIn\tC:\\IN\tC:\\IN\n"
                        "9\t6\tno\tyes\tOut\tC:\\OUT\tC:\\OUT\n");
        std::vector<std::string> textArgs = c.args;
        textArgs.push_back("/n");
        std::vector<std::string> jsonArgs = c.args;
        jsonArgs.push_back("/n:json");
        const PlainRun text = board.Run(textArgs);
        const PlainRun json = board.Run(jsonArgs);
        EXPECT_EQ(json.Code, 0) << args << json.Err;
        EXPECT_EQ(json.Out, c.json) << args;
        // Standard error has to be the same in both forms, so that standard output holds the JSON
        // document alone and can be piped to a parser.
        EXPECT_EQ(json.Err, text.Err) << args;
        EXPECT_EQ(json.Code, text.Code) << args;
        EXPECT_EQ(board.Table(), JoinRecords(records)) << args;
        // Drive C: of the program is the directory c of the board, so the folder that /d:c:\new
        // names would appear here if the dry run had made it.
        EXPECT_FALSE(fs::exists(board.dir.File("c/NEW"))) << args;
        if (!python)
            continue;
        board.dir.Write("out.json", json.Out);
        // This ties the two forms together: the i-th object, reduced to its start by the script,
        // must open the i-th text line.
        const std::vector<std::string> read =
            tarv_e2e::OutputLines(PythonReading(board, "out.json"));
        const std::vector<std::string> said = tarv_e2e::OutputLines(text.Out);
        // An assertion rather than an expectation, since the loop below indexes said by positions
        // taken from read.
        ASSERT_EQ(read.size(), said.size()) << args << text.Out;
        // rfind with position 0 can match only at the very start, so a result of 0 means "starts
        // with". The added space makes the whole word match: "area 1: security " fits "area 1:
        // security 10 -> 20" but would not fit a longer field name.
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(said[i].rfind(read[i] + " ", 0), 0u) << args << said[i] << " | " << read[i];
    }
    if (!python)
        GTEST_SKIP() << "no python3: the output was compared, not read back by Python";
}

// A flag byte other than 0 and 1 (a restore or another program may leave
// one) is a value of its own: setting the flag's word changes it, and the
// dry run, the verbose run and the summaries say so.
TEST(JsonDryRun, AFlagByteBeyondOneChangesToEitherWord) {
    std::vector<std::string> records = Pattern(2);
    // Area 1 gets flag bytes that have no word. Both forms then have to show the bare number, and
    // the JSON has it without quotes, "from":2, so that a reader can tell it from a word such as
    // "equal".
    records[0][tarv_e2e::AccessEqualAt] = 2;
    records[0][tarv_e2e::PreviewAreaAt] = 7;
    Board board(records);
    const std::string lines = "area 1: access 2 -> equal-or-greater\narea 1: preview 7 -> no\n";
    PlainRun run = board.Run({"/a:1", "/e:no", "/p:no", "/n"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, lines);
    EXPECT_EQ(run.Err, "tarv: 1 area would change, 0 folders would be made\n");
    run = board.Run({"/a:1", "/e:no", "/p:no", "/n:json"});
    EXPECT_EQ(run.Out,
              "[\n{\"area\":1,\"field\":\"access\",\"from\":2,\"to\":\"equal-or-greater\"},\n"
              "{\"area\":1,\"field\":\"preview\",\"from\":7,\"to\":\"no\"}\n]\n");
    // The board is still as it was after both dry runs, so the /v run below starts from the same
    // bytes and can be held to the same lines.
    EXPECT_EQ(board.Table(), JoinRecords(records));
    run = board.Run({"/a:1", "/e:no", "/p:no", "/v"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, lines);
    EXPECT_EQ(run.Err, "tarv: 1 area changed, 0 folders made\n");
    // The real run has stored 0 for both flags. Only these two bytes of the expected table are
    // altered, so the comparison also shows that no other byte of either record moved.
    records[0][tarv_e2e::AccessEqualAt] = 0;
    records[0][tarv_e2e::PreviewAreaAt] = 0;
    EXPECT_TRUE(board.Table() == JoinRecords(records));
}

TEST(JsonDryRun, TheOneValueOfTheDryRunSwitch) {
    const std::string out = "[\n{\"area\":2,\"field\":\"security\",\"from\":11,\"to\":30}\n]\n";
    // The value is accepted in any case, after a colon or an equals sign, and with each spelling
    // of the switch. Each form has its own board, and all must give the same document.
    for (const char* form : {"/n:json", "/n=JSON", "--dry-run=json", "-n:Json"}) {
        Board board(Pattern(3));
        const PlainRun run = board.Run({"/a:2", "/s:30", form});
        EXPECT_EQ(run.Code, 0) << form << run.Err;
        EXPECT_EQ(run.Out, out) << form;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(3))) << form;
    }
    // These are the near misses: another value, json with a trailing comma, and an empty value,
    // which is refused instead of counting as a plain /n. The last four show that /v takes no
    // value at all, that /check and /list:json do not go with a dry run, and that /list knows json
    // only. The message repeats the argument as it was typed.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"/a:2", "/s:30", "/n:yes"}, "tarv: /n takes no value other than json: /n:yes"},
        {{"/a:2", "/s:30", "/n:json,"}, "tarv: /n takes no value other than json: /n:json,"},
        {{"/a:2", "/s:30", "--dry-run="}, "tarv: /n takes no value other than json: --dry-run="},
        {{"/a:2", "/s:30", "/v:json"}, "tarv: /v takes no value: /v:json"},
        {{"/check", "/n:json"}, "tarv: /check takes no /n: /n:json means nothing there"},
        {{"/list:json", "/n"}, "tarv: /list:json takes no /n: /n means nothing there"},
        {{"/list:csv"}, "tarv: /list takes no value other than json: /list:csv"},
    };
    for (const Case& c : refused) {
        const std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(3));
        const PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 2) << args;
        // Only the first line of standard error is compared; whatever follows it is left open.
        // Should there be no newline, find returns npos and substr takes the whole text.
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.err) << args;
        EXPECT_EQ(run.Out, "") << args;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(3))) << args;
    }
}

// Record k holds byte k + j at each place j, so that across the 256 areas
// every field, the level, the flags, the length bytes and the filler
// included, holds every byte value.
std::vector<std::string> EveryByte() {
    std::vector<std::string> records;
    // At a fixed place j the value (k + j) & 0xFF runs through all 256 values exactly once as k
    // goes from 0 to 255. At j = 1, for example, record 0 holds 1 and record 255 holds 256 & 0xFF,
    // which is 0.
    for (int k = 0; k < 256; ++k) {
        std::string record(tarv_e2e::RecordSize, '\0');
        for (int j = 0; j < tarv_e2e::RecordSize; ++j)
            record[static_cast<size_t>(j)] = static_cast<char>((k + j) & 0xFF);
        records.push_back(record);
    }
    return records;
}

// /list:json's records alone, its fingerprint taken off as its layout
// allows: the first line opens the object and its array, the last closes
// both.
std::string RecordsOnly(const std::string& listed) {
    // The cut starts at the newline that ends the first line and stops before the closing "]}", so
    // the record lines are kept with their newlines and only need a new pair of brackets. Text
    // without this layout gives an empty string. The result has no table, areas or checksum, so it
    // can be restored onto a table other than the one it was listed from.
    const size_t first = listed.find('\n');
    const size_t last = listed.rfind("]}\n");
    if (first == std::string::npos || last == std::string::npos || last < first)
        return "";
    return "[" + listed.substr(first, last - first) + "]\n";
}

// Every byte of a table through JSON and back onto another table, twice:
// the same bytes each time, and the second list the first.
TEST(JsonList, EveryByteComesBackThroughJsonTwice) {
    const std::vector<std::string> records = EveryByte();
    Board source(records);
    const PlainRun listed = source.Run({"/list:json"});
    ASSERT_EQ(listed.Code, 0) << listed.Err;
    EXPECT_EQ(listed.Err, "");
    const bool python = HavePython();
    if (python) {
        // json reads it, and its numbers are the table's.
        source.dir.Write("list.json", listed.Out);
        // For each record Python prints number, level and access. print writes a string and a
        // number alike, without quotes, so the expected text needs no distinction between "equal"
        // and 2.
        source.dir.Write("levels.py",
                         "import json,sys\n"
                         "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                         "print(d['table'], d['areas'], len(d['records']))\n"
                         "for r in d['records']: print(r['area'], r['security'], r['access'])\n");
        std::string expected = "TARVREA.DAT 256 256\n";
        for (int k = 0; k < 256; ++k) {
            // The level is a signed 16-bit number with its low byte first. The casts to uint8_t
            // keep a negative char from spreading its sign into the high byte. Record 1 holds 1
            // and 2, which gives 1 + 2 * 256 = 513; record 127 holds 127 and 128, which gives
            // 0x807F, or -32641.
            const auto low = static_cast<uint8_t>(records[k][0]);
            const auto high = static_cast<uint8_t>(records[k][1]);
            const int level = static_cast<int16_t>(low | (high << 8));
            const int access = static_cast<uint8_t>(records[k][tarv_e2e::AccessEqualAt]);
            expected += std::to_string(k + 1) + " " + std::to_string(level) + " " +
                        (access == 0   ? "equal-or-greater"
                         : access == 1 ? "equal"
                                       : std::to_string(access)) +
                        "\n";
        }
        EXPECT_EQ(Capture("python3 '" + source.dir.File("levels.py") + "' '" +
                          source.dir.File("list.json") + "'"),
                  expected);
    }
    std::string json = listed.Out;
    // The first round restores the original list, the second the list made from the restored
    // table, each onto a new board of three areas. A loss too small to show in one pass would thus
    // be carried into the next.
    for (int round = 1; round <= 2; ++round) {
        Board target(Pattern(3));
        // The records go in without their fingerprint, because the target's three areas are not
        // the table that was listed and the whole document would be refused there.
        ASSERT_TRUE(target.dir.Write("areas.json", RecordsOnly(json)));
        const PlainRun restored = target.Run({"/import:areas.json", "/replace"});
        ASSERT_EQ(restored.Code, 0) << round << restored.Err;
        EXPECT_EQ(restored.Out, "") << round;
        EXPECT_TRUE(target.Table() == JoinRecords(records)) << round;
        const PlainRun again = target.Run({"/list:json"});
        ASSERT_EQ(again.Code, 0) << again.Err;
        // The whole output is compared, its first line included, so equal tables must also yield
        // equal checksums, whichever board they lie on.
        EXPECT_EQ(again.Out, listed.Out) << round;
        json = again.Out;
    }
    // From standard input, the whole document, onto the table it was
    // listed from after a change: the fingerprint refuses it.
    Board changed(records);
    changed.dir.Write("TARVREA.DAT", JoinRecords(Pattern(2)));
    PlainRun refused = changed.Run({"/import:-", "/replace"}, listed.Out);
    EXPECT_EQ(refused.Code, 13) << refused.Err;
    EXPECT_EQ(refused.Err,
              "tarv: TARVREA.DAT has changed since it was listed (standard input line 1); take "
              "its records alone (jq .records) to restore it anyway\n");
    EXPECT_EQ(changed.Table(), JoinRecords(Pattern(2)));
    // Onto the very table it lists, it changes nothing and is taken.
    PlainRun same = source.Run({"/import:-", "/replace"}, listed.Out);
    EXPECT_EQ(same.Code, 0) << same.Err;
    EXPECT_TRUE(source.Table() == JoinRecords(records));
    if (!python)
        GTEST_SKIP() << "no python3: the JSON was not read by Python";
}

// Without a table, or with one it cannot read, nothing on standard output.
TEST(JsonList, NoTableNoDocument) {
    // The table is removed after the board has been set up. The exit code is 1, and standard
    // output must stay empty so that a reader of the JSON never gets half a document.
    Board board(Pattern(1));
    fs::remove(board.dir.File("TARVREA.DAT"));
    const PlainRun run = board.Run({"/list:json"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err, "");
}

TEST(JsonList, OneRecordALineAndTheExampleOfTheManual) {
    // The pattern only gives the vector its size: each record is replaced by zero bytes, so
    // everything not set below is known. That matters for the filler, which is listed only when
    // some byte of it is not zero.
    std::vector<std::string> records = Pattern(3);
    for (int k = 0; k < 3; ++k)
        records[k] = std::string(tarv_e2e::RecordSize, '\0');
    // All three levels fit in the low byte, and still do after the 5 added further down (55, 155
    // and 106), so setting byte 0 is enough and byte 1 stays 0.
    const int levels[] = {50, 150, 101};
    const char* paths[] = {"C:\\A\\", "C:\\B\\", "C:\\\"Q\\"};
    for (int k = 0; k < 3; ++k) {
        records[k][0] = static_cast<char>(levels[k]);
        // Byte AB is the half sign of code page 437 and must come out as U+00BD, the two UTF-8
        // bytes C2 BD.
        PutString(records[k], tarv_e2e::DescriptionAt, "Area \xAB");
        PutString(records[k], tarv_e2e::DownloadPathAt, paths[k]);
        PutString(records[k], tarv_e2e::UploadPathAt, "C:\\UP\\");
        records[k][tarv_e2e::AccessEqualAt] = static_cast<char>(k == 1);
        // Area 3 gets preview 7 on purpose. The list shows it as a number and a restore takes it
        // back, but the import as a new area at the end of this test has to refuse it.
        records[k][tarv_e2e::PreviewAreaAt] = static_cast<char>(k == 0 ? 1 : k == 1 ? 0 : 7);
    }
    // One byte at the end of area 3's filler is enough to have the whole filler listed. With its
    // 89 bytes that is 88 zero bytes, written as 176 zeros, and then 2a. Area 1, whose filler is
    // all zero, has no such member in its line.
    records[2][tarv_e2e::RecordSize - 1] = '\x2A';
    Board board(records);
    const PlainRun run = board.Run({"/list:json"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::vector<std::string> lines = tarv_e2e::OutputLines(run.Out);
    // Five lines: the opening one with the fingerprint, one for each of the three records, and the
    // closing "]}".
    ASSERT_EQ(lines.size(), 5u) << run.Out;
    EXPECT_EQ(lines[0].rfind("{\"table\":\"TARVREA.DAT\",\"areas\":3,\"checksum\":\"", 0), 0u);
    // The last 13 characters are what follows the checksum, so head and tail of the line are
    // checked without fixing the checksum's value.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 13), "\",\"records\":[");
    EXPECT_EQ(lines[1],
              "{\"area\":1,\"security\":50,\"access\":\"equal-or-greater\",\"preview\":\"yes\","
              "\"description\":\"Area \xC2\xBD\",\"download\":\"C:\\\\A\\\\\",\"upload\":"
              "\"C:\\\\UP\\\\\"},");
    EXPECT_EQ(lines[3],
              "{\"area\":3,\"security\":101,\"access\":\"equal-or-greater\",\"preview\":7,"
              "\"description\":\"Area \xC2\xBD\",\"download\":\"C:\\\\\\\"Q\\\\\",\"upload\":"
              "\"C:\\\\UP\\\\\",\"filler\":\"" +
                  std::string(2 * (tarv_e2e::RecordSize - 168), '0') + "2a\"}");
    EXPECT_EQ(lines[4], "]}");
    if (Capture("command -v jq >/dev/null 2>&1 && echo yes") != "yes\n")
        GTEST_SKIP() << "no jq: the manual's example was not run";
    board.dir.Write("list.json", run.Out);
    // Of the levels 50, 150 and 101 only the last two are above 100. The comparison works because
    // security is a JSON number and not a string.
    EXPECT_EQ(Capture("jq -r '.records[] | select(.security > 100) | .area' '" +
                      board.dir.File("list.json") + "'"),
              "2\n3\n");
    // Every level up by 5 through jq and a restore: the levels move, no
    // other byte does.
    const std::string raised =
        Capture("jq '.records |= map(.security += 5)' '" + board.dir.File("list.json") + "'");
    board.dir.Write("areas.json", raised);
    // The dry run has to come before the restore: afterwards the table would already hold the new
    // levels and there would be no change left to show.
    const PlainRun shown = board.Run({"/import:areas.json", "/replace", "/n:json"});
    EXPECT_EQ(shown.Out,
              "[\n{\"area\":1,\"field\":\"security\",\"from\":50,\"to\":55},\n"
              "{\"area\":2,\"field\":\"security\",\"from\":150,\"to\":155},\n"
              "{\"area\":3,\"field\":\"security\",\"from\":101,\"to\":106}\n]\n");
    const PlainRun restored = board.Run({"/import:areas.json", "/replace"});
    ASSERT_EQ(restored.Code, 0) << restored.Err;
    for (int k = 0; k < 3; ++k)
        records[k][0] = static_cast<char>(levels[k] + 5);
    EXPECT_TRUE(board.Table() == JoinRecords(records));
    // Then added at the end of another board, as new areas.
    Board other(Pattern(1));
    const PlainRun added =
        other.Run({"/import:-"}, Capture("jq '.records' '" + board.dir.File("areas.json") + "'"));
    EXPECT_EQ(added.Code, 2) << added.Err;
    EXPECT_EQ(added.Err, "tarv: standard input line 24: preview: \"7\" is neither yes nor no\n");
}

// New areas from JSON take the rules of new areas from a list: the same
// areas in both forms make the same table, and each refusal names its
// line and its member.
TEST(JsonImport, NewAreasAsFromTheirList) {
    const std::string list =
        "Area\tSecurity\tAccess\tPreview\tDescription\tDownload path\tUpload path\tRest\n"
        "1\t10\tequal\tyes\tOne \xE2\x96\x91\tc:/one\tC:\\ONE\\IN\t\n"
        "2\t999\tequal-or-greater\tno\tTwo\tC:\\TWO\tC:\\TWO\tfiller=0102\n";
    // The same two areas in a looser form: a byte order mark and a space in front, "EQUAL" in
    // capitals, true for yes, an escaped glyph, members in another order. The area number 7 is not
    // used, and the second area has none, since new areas go to the end anyway.
    const std::string json =
        "\xEF\xBB\xBF [\n"
        "  {\"area\": 7, \"security\": 10, \"access\": \"EQUAL\", \"preview\": true,\n"
        "   \"description\": \"One \\u2591\", \"download\": \"c:/one\", \"upload\": "
        "\"C:\\\\ONE\\\\IN\"},\n"
        "  {\"upload\": \"C:\\\\TWO\", \"download\": \"C:\\\\TWO\", \"description\": \"Two\",\n"
        "   \"preview\": \"no\", \"access\": \"equal-or-greater\", \"security\": 999, \"filler\": "
        "\"0102\"}\n"
        "]\n";
    Board fromList(Pattern(2));
    Board fromJson(Pattern(2));
    fromList.dir.Write("areas.txt", list);
    fromJson.dir.Write("areas.json", json);
    const PlainRun byList = fromList.Run({"/import:areas.txt"});
    const PlainRun byJson = fromJson.Run({"/import:areas.json"});
    ASSERT_EQ(byList.Code, 0) << byList.Err;
    ASSERT_EQ(byJson.Code, 0) << byJson.Err;
    EXPECT_EQ(byJson.Out + byJson.Err, "");
    // Two areas of the pattern and two new ones. The size is checked apart from the comparison, as
    // two tables that both lacked the new areas would be equal too.
    EXPECT_EQ(fromJson.Table().size(), 4u * tarv_e2e::RecordSize);
    EXPECT_TRUE(fromJson.Table() == fromList.Table());
    EXPECT_TRUE(fs::is_directory(fromJson.dir.File("c/ONE/IN")));

    struct Case {
        std::string json;
        std::string err;
    } cases[] = {
        {"[\n{\"security\":10,\"access\":\"equal\",\"preview\":\"yes\",\"description\":\"A\","
         "\"download\":\"C:\\\\A\",\"upload\":\"C:\\\\A\"},\n"
         "{\"security\":0,\"access\":\"equal\",\"preview\":\"yes\",\"description\":\"B\","
         "\"download\":\"C:\\\\B\",\"upload\":\"C:\\\\B\"},\n"
         "{\"security\":30,\n\"access\":\"sometimes\",\"preview\":\"no\",\"description\":\"C\","
         "\"download\":\"C:\\\\C\",\"upload\":\"C:\\\\C\"},\n"
         "{\"security\":\"40\",\"access\":\"equal\",\"preview\":\"no\",\"description\":\"D\","
         "\"download\":\"C:\\\\D\",\"upload\":\"C:\\\\D\"},\n"
         "{\"security\":50,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"E\","
         "\"download\":\"C:\\\\E\",\"upload\":\"C:\\\\E\",\"colour\":\"red\"},\n"
         "{\"security\":60,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"a\\tb\","
         "\"download\":\"C:\\\\F\",\"upload\":\"C:\\\\F\"},\n"
         "{\"security\":70,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"G\","
         "\"download\":\"G:\\\\G\",\"upload\":\"C:\\\\G\"},\n"
         "{\"security\":80,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"H\","
         "\"upload\":\"C:\\\\H\"},\n"
         "{\"security\":90,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"I\","
         "\"download\":\"C:\\\\I\",\"upload\":\"C:\\\\I\",\"filler\":\"0 1\"},\n"
         "{\"security\":95,\"access\":\"equal\",\"preview\":\"no\",\"description\":\"J\","
         "\"download\":\"C:\\\\J\",\"upload\":\"C:\\\\J\",\"download_length\":200},\n"
         "7\n]\n",
         "tarv: areas.json line 3: security: \"0\" is no level from 1 to 999\n"
         "tarv: areas.json line 5: access: \"sometimes\" is neither equal nor equal-or-greater\n"
         "tarv: areas.json line 6: security: a number, not a string\n"
         "tarv: areas.json line 7: no member \"colour\" in an area (area, security, access, "
         "preview, description, download, upload, filler, description_tail, download_tail, "
         "upload_tail, description_length, download_length, upload_length)\n"
         "tarv: areas.json line 8: description: the control character U+0009 has no glyph\n"
         "tarv: areas.json line 9: download: Invalid Path Specified! (G:\\G\\ needs a drive "
         "letter and a colon first, a mapped drive, and every level but the last existing)\n"
         "tarv: areas.json line 10: download: missing\n"
         "tarv: areas.json line 11: filler: \"0 1\" holds a character that is no hex digit\n"
         "tarv: areas.json line 12: download_length: a length byte is restored only by "
         "/replace; a new area's is its text's\n"
         "tarv: areas.json line 13: an area is an object, not a number\n"},
        {"[\n  {\"security\": 10,,}\n]",
         "tarv: areas.json line 2, column 19: a key in double "
         "quotes expected, not ','\n"},
        {"{\"records\": [], \"table\": \"TARVREA.DAT\"}",
         "tarv: areas.json line 1: the table's fingerprint is table, areas and checksum "
         "together\n"},
        {"{\"areas\": 3}",
         "tarv: areas.json line 1: the table's fingerprint is table, areas and "
         "checksum together\n"},
        {"{\"records\": {}}",
         "tarv: areas.json line 1: records: an array of areas, not an object\n"},
        {"{\"rows\": []}",
         "tarv: areas.json line 1: no member \"rows\" in the table (table, "
         "areas, checksum, note, records)\n"},
        {"[{\"a\":1,\"a\":2}]",
         "tarv: areas.json line 1, column 9: the key \"a\" is given twice\n"},
    };
    for (const Case& c : cases) {
        Board board(Pattern(2));
        board.dir.Write("areas.json", c.json);
        const PlainRun run = board.Run({"/import:areas.json"});
        EXPECT_EQ(run.Code, 2) << c.json;
        EXPECT_EQ(run.Err, c.err) << c.json;
        EXPECT_EQ(run.Out, "") << c.json;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(2))) << c.json;
        // In the first case area A is itself in order, yet its folder must not appear: one refusal
        // anywhere stops the whole import before anything is made.
        EXPECT_FALSE(fs::exists(board.dir.File("c/A"))) << c.json;
    }
}

// A few megabytes of tiny values would take gigabytes once read: such a
// document is refused as a whole, in one line.
TEST(JsonImport, ADocumentOfTooManyValuesIsOneRefusal) {
    // The document holds 1100000 zeros on one line, the n-th at column 2n. The array counts as a
    // value itself, so the limit of 1048576 is passed by zero number 1048576, at column 2 *
    // 1048576 = 2097152, which is the column in the message.
    std::string json = "[0";
    for (int i = 1; i < 1100000; ++i)
        json += ",0";
    Board board(Pattern(2));
    board.dir.Write("areas.json", json + "]\n");
    // Both ways of importing are tried, as new areas and as a restore. The empty string stands for
    // no extra argument and is not passed on.
    for (const char* replace : {"", "/replace"}) {
        std::vector<std::string> args = {"/import:areas.json"};
        if (*replace != '\0')
            args.push_back(replace);
        const PlainRun run = board.Run(args);
        EXPECT_EQ(run.Code, 2) << replace;
        EXPECT_EQ(run.Err,
                  "tarv: areas.json line 1, column 2097152: more than 1048576 values in the "
                  "document\n")
            << replace;
        EXPECT_EQ(run.Out, "") << replace;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(2))) << replace;
    }
}

// A restore from JSON reads the values as they are stored and wants the
// areas counted as the list counts them.
TEST(JsonImport, RestoreRefusalsNameTheirLine) {
    const std::string json =
        "[\n"
        "{\"area\":1,\"security\":-5,\"access\":2,\"preview\":255,\"description\":\"\","
        "\"download\":\"no path\",\"upload\":\"\",\"download_length\":200},\n"
        "{\"area\":3,\"security\":1,\"access\":0,\"preview\":0,\"description\":\"\","
        "\"download\":\"\",\"upload\":\"\"},\n"
        "{\"security\":1,\"access\":0,\"preview\":0,\"description\":\"\",\"download\":\"\","
        "\"upload\":\"\"},\n"
        "{\"area\":2,\"security\":32768,\"access\":256,\"preview\":0,\"description\":\"\","
        "\"download\":\"\",\"upload\":\"\"},\n"
        "{\"area\":2,\"security\":1,\"access\":0,\"preview\":0,\"description\":\"\","
        "\"download\":\"\",\"upload\":\"\",\n\"filler\":\"" +
        std::string(2 * 90, 'f') +
        "\"},\n"
        "{\"area\":2,\"security\":1,\"access\":0,\"preview\":0,\"description\":\"\","
        "\"download\":\"\",\"upload\":\"\",\"upload_length\":10},\n"
        "{\"area\":2,\"security\":1,\"access\":0,\"preview\":0,\"description\":\"\","
        "\"download\":\"\",\"upload\":\"\",\"description_tail\":\"abc\"}\n"
        "]\n";
    Board board(Pattern(2));
    board.dir.Write("areas.json", json);
    PlainRun run = board.Run({"/import:areas.json", "/replace"});
    EXPECT_EQ(run.Code, 2);
    EXPECT_EQ(
        run.Err,
        "tarv: areas.json line 3: area: \"3\" where 2 is due: a restore takes the areas as "
        "the list counts them, 1, 2, 3 and on, and does not guess at a line left out or "
        "moved\n"
        "tarv: areas.json line 4: area: missing: a restore takes the areas as the list counts "
        "them\n"
        "tarv: areas.json line 5: security: \"32768\" is no level from -32768 to 32767\n"
        "tarv: areas.json line 7: filler: 90 bytes, more than the 89 there are\n"
        "tarv: areas.json line 8: upload_length: \"10\" is no length byte from 61 to 255 (a "
        "length within the field is the text's own)\n"
        "tarv: areas.json line 9: description_tail: an odd number of hex digits\n");
    EXPECT_EQ(board.Table(), JoinRecords(Pattern(2)));
    // The first alone is a record no person's rules would pass: taken as it is.
    board.dir.Write("areas.json", json.substr(0, json.find("},\n") + 1) + "]");
    run = board.Run({"/import:areas.json", "/replace"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string table = board.Table();
    // The board had two areas and the document has one, so the restore also removes the second.
    ASSERT_EQ(table.size(), static_cast<size_t>(tarv_e2e::RecordSize));
    std::string expected(tarv_e2e::RecordSize, '\0');
    // Level -5 is 0xFFFB in 16 bits, stored low byte first as FB FF.
    expected[0] = static_cast<char>(0xFB);
    expected[1] = static_cast<char>(0xFF);
    // The length byte is the one at DownloadPathAt itself. It is set after PutString so that the
    // given 200 stands there and not the 7 of "no path".
    PutString(expected, tarv_e2e::DownloadPathAt, "no path");
    expected[tarv_e2e::DownloadPathAt] = static_cast<char>(200);
    expected[tarv_e2e::AccessEqualAt] = 2;
    expected[tarv_e2e::PreviewAreaAt] = static_cast<char>(255);
    EXPECT_TRUE(table == expected);
}

// A restore's dry run as JSON: each member that would differ, the areas
// that would be added and those that would go; nothing written.
TEST(JsonDryRun, ARestoreSaysEachMemberThatWouldChange) {
    std::vector<std::string> records(2, std::string(tarv_e2e::RecordSize, '\0'));
    for (int k = 0; k < 2; ++k) {
        records[k][0] = static_cast<char>(5 + k);
        PutString(records[k], tarv_e2e::DescriptionAt, k == 0 ? "A" : "B");
        PutString(records[k], tarv_e2e::DownloadPathAt, "C:\\A\\");
        PutString(records[k], tarv_e2e::UploadPathAt, "C:\\U\\");
        records[k][tarv_e2e::PreviewAreaAt] = 1;
    }
    // A filler byte in area 1 that neither document below mentions. A restore takes a missing
    // filler as all zero, so it is reported as a change to null.
    records[0][tarv_e2e::RecordSize - 1] = 1;
    // This is record 2 exactly as it is stored, so in the first case area 2 gives no line at all.
    const std::string second =
        "{\"area\":2,\"security\":6,\"access\":\"equal-or-greater\",\"preview\":\"yes\","
        "\"description\":\"B\",\"download\":\"C:\\\\A\\\\\",\"upload\":\"C:\\\\U\\\\\"}";
    const std::string grown =
        "[{\"area\":1,\"security\":7,\"access\":\"equal-or-greater\",\"preview\":\"yes\","
        "\"description\":\"A\",\"download\":\"C:\\\\A\\\\\",\"upload\":\"C:\\\\U\\\\\"},\n" +
        second +
        ",\n{\"area\":3,\"security\":1,\"access\":0,\"preview\":0,\"description\":\"N\","
        "\"download\":\"\",\"upload\":\"\"}]\n";
    // The first document changes area 1, keeps area 2 and adds area 3. The second is area 2's
    // object alone with its number turned into 1: the first 8 characters are {"area": and the
    // ninth is the digit replaced. Area 1 then takes over the level and description of area 2, its
    // equal paths are not listed, and area 2 goes. The summary counts areas and not members, so
    // three changed members are still 1 area.
    struct Case {
        std::string json;
        std::string out;
        std::string err;
    } cases[] = {
        {grown,
         "[\n{\"area\":1,\"field\":\"security\",\"from\":5,\"to\":7},\n"
         "{\"area\":1,\"field\":\"filler\",\"from\":\"" +
             std::string(2 * (tarv_e2e::RecordSize - 168), '0') +
             "01\",\"to\":null},\n"
             "{\"new_area\":3,\"security\":1,\"access\":\"equal-or-greater\",\"preview\":\"no\","
             "\"description\":\"N\",\"download\":\"\",\"upload\":\"\"}\n]\n",
         "tarv: 1 area would change, 1 area would be added, 0 areas would go\n"},
        {"[" + second.substr(0, 8) + "1" + second.substr(9) + "]",
         "[\n{\"area\":1,\"field\":\"security\",\"from\":5,\"to\":6},\n"
         "{\"area\":1,\"field\":\"description\",\"from\":\"A\",\"to\":\"B\"},\n"
         "{\"area\":1,\"field\":\"filler\",\"from\":\"" +
             std::string(2 * (tarv_e2e::RecordSize - 168), '0') +
             "01\",\"to\":null},\n"
             "{\"gone_area\":2,\"security\":6,\"access\":\"equal-or-greater\",\"preview\":"
             "\"yes\",\"description\":\"B\",\"download\":\"C:\\\\A\\\\\",\"upload\":"
             "\"C:\\\\U\\\\\"}\n]\n",
         "tarv: 1 area would change, 0 areas would be added, 1 area would go\n"},
    };
    for (const Case& c : cases) {
        Board board(records);
        board.dir.Write("areas.json", c.json);
        const PlainRun text = board.Run({"/import:areas.json", "/replace", "/n"});
        const PlainRun run = board.Run({"/import:areas.json", "/replace", "/n:json"});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out, c.out) << c.json;
        EXPECT_EQ(run.Err, c.err) << c.json;
        EXPECT_EQ(text.Err, c.err) << c.json;
        EXPECT_EQ(board.Table(), JoinRecords(records)) << c.json;
    }
    // A partial record at the end goes, as the rebuild drops it.
    Board partial(records);
    // The 100 bytes after the two whole records are too few for a record. The list leaves them
    // out, so the restored areas equal the present ones and the only object left is the partial
    // one, given as area 3 with its byte count and counted in the summary as an area that goes.
    partial.dir.Write("TARVREA.DAT", JoinRecords(records) + std::string(100, 'x'));
    partial.dir.Write("areas.json", RecordsOnly(partial.Run({"/list:json"}).Out));
    const PlainRun run = partial.Run({"/import:areas.json", "/replace", "/n:json"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "[\n{\"gone_area\":3,\"partial_bytes\":100}\n]\n");
    EXPECT_EQ(run.Err, "tarv: 0 areas would change, 0 areas would be added, 1 area would go\n");
}

}  // namespace
