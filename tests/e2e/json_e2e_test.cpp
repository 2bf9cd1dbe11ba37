// The JSON forms through the real program: the dry run's lines as JSON,
// read back by Python's json module where it is installed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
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

// A board in a fresh folder: drive C: is its folder c.
struct Board {
    explicit Board(const std::vector<std::string>& records) {
        fs::create_directories(dir.File("c"));
        dir.Write("TARVREA.DAT", JoinRecords(records));
    }
    PlainRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
        setenv("TARV_DRIVE_C", dir.File("c").c_str(), 1);
        return RunWithoutTerminal(dir, args, input);
    }
    std::string Table() const { return dir.Read("TARVREA.DAT"); }
    TempDir dir;
};

std::vector<std::string> Pattern(int n) {
    std::vector<std::string> records;
    for (int k = 0; k < n; ++k)
        records.push_back(PatternRecord(k));
    return records;
}

bool HavePython() {
    return Capture("command -v python3 >/dev/null 2>&1 && echo yes") == "yes\n";
}

// The JSON in the board's file name through Python's json module: each
// object as the start of its text line, "area 3: download path" or
// "new area 4:"; "refused" when json cannot read it.
std::string PythonReading(const Board& board, const std::string& name) {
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
    board.dir.Write("read.py", script);
    return Capture("python3 '" + board.dir.File("read.py") + "' '" + board.dir.File(name) + "'");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each change as an object of an array, one a line; the summary and the
// folders stay text on standard error, as the text dry run says them; the
// objects say what its lines say, in the same order.
TEST(JsonDryRun, EachKindOfChangeAsOneObject) {
    std::vector<std::string> records = Pattern(3);
    PutString(records[2], tarv_e2e::DescriptionAt, std::string("a\tb\x01\xFF", 5));
    const bool python = HavePython();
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
    for (const Case& c : cases) {
        const std::string args = ::testing::PrintToString(c.args);
        Board board(records);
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
        EXPECT_EQ(json.Err, text.Err) << args;
        EXPECT_EQ(json.Code, text.Code) << args;
        EXPECT_EQ(board.Table(), JoinRecords(records)) << args;
        EXPECT_FALSE(fs::exists(board.dir.File("c/NEW"))) << args;
        if (!python)
            continue;
        board.dir.Write("out.json", json.Out);
        const std::vector<std::string> read = Lines(PythonReading(board, "out.json"));
        const std::vector<std::string> said = Lines(text.Out);
        ASSERT_EQ(read.size(), said.size()) << args << text.Out;
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(said[i].rfind(read[i] + " ", 0), 0u) << args << said[i] << " | " << read[i];
    }
    if (!python)
        GTEST_SKIP() << "no python3: the output was compared, not read back by Python";
}

TEST(JsonDryRun, TheOneValueOfTheDryRunSwitch) {
    const std::string out = "[\n{\"area\":2,\"field\":\"security\",\"from\":11,\"to\":30}\n]\n";
    for (const char* form : {"/n:json", "/n=JSON", "--dry-run=json", "-n:Json"}) {
        Board board(Pattern(3));
        const PlainRun run = board.Run({"/a:2", "/s:30", form});
        EXPECT_EQ(run.Code, 0) << form << run.Err;
        EXPECT_EQ(run.Out, out) << form;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(3))) << form;
    }
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {{"/a:2", "/s:30", "/n:yes"}, "tarv: /n takes no value other than json: /n:yes"},
        {{"/a:2", "/s:30", "/n:json,"}, "tarv: /n takes no value other than json: /n:json,"},
        {{"/a:2", "/s:30", "--dry-run="}, "tarv: /n takes no value other than json: --dry-run="},
        {{"/a:2", "/s:30", "/v:json"}, "tarv: /v takes no value: /v:json"},
        {{"/check", "/n:json"}, "tarv: /check takes no /n: /n:json means nothing there"},
    };
    for (const Case& c : refused) {
        const std::string args = ::testing::PrintToString(c.args);
        Board board(Pattern(3));
        const PlainRun run = board.Run(c.args);
        EXPECT_EQ(run.Code, 2) << args;
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.err) << args;
        EXPECT_EQ(run.Out, "") << args;
        EXPECT_EQ(board.Table(), JoinRecords(Pattern(3))) << args;
    }
}

}  // namespace
