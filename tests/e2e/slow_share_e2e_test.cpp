// The simulated slow share itself: the preloaded shim counts the calls on
// the table's folder that strace sees a plain run make, none outside it,
// changes nothing a run does, and waits its delay before each call.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/slow_share_run.h"

namespace {

using tarv_e2e::Area;
using tarv_e2e::PlainRun;
using tarv_e2e::RunOnSlowShare;
using tarv_e2e::RunWithoutTerminal;
using tarv_e2e::SlowShare;
using tarv_e2e::TableBytes;
using tarv_e2e::TempDir;
using tarv_tools::ReadShareCounts;
using tarv_tools::ShareCall;
using tarv_tools::ShareCounts;

const std::vector<Area> FourAreas = {
    {"General Utilities", "C:\\FILES\\UTILS\\", "C:\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\NEW\\", "C:\\UPLOAD\\", 20, 1, 0},
    {"Sysop Only", "C:\\SYSOP\\", "C:\\UPLOAD\\", 255, 0, 1},
    {"Games", "C:\\GAMES\\", "C:\\UPLOAD\\", 30, 1, 1},
};

const std::vector<std::string> Update = {"/a:3", "/s:20"};

// The table after a plain run of the update, for the shim's runs to match.
std::string PlainResult() {
    TempDir dir;
    dir.Write("TARVREA.DAT", TableBytes(FourAreas));
    PlainRun run = RunWithoutTerminal(dir, Update);
    EXPECT_EQ(run.Code, 0) << run.Err;
    return dir.Read("TARVREA.DAT");
}

bool HaveStrace() {
    return std::system("strace -V >/dev/null 2>&1") == 0;
}

const std::set<std::string> PathCalls = {
    "open",     "creat",  "stat",     "lstat", "access", "unlink", "rename", "mkdir",  "rmdir",
    "readlink", "statfs", "truncate", "chmod", "chown",  "lchown", "link",   "symlink"};

// The calls whose second argument is a path taken from the first.
const std::set<std::string> AtCalls = {"openat",    "openat2",    "newfstatat", "statx",
                                       "faccessat", "faccessat2", "unlinkat",   "renameat",
                                       "renameat2", "mkdirat",    "readlinkat", "fchmodat",
                                       "fchownat",  "linkat",     "utimensat"};

// The calls strace -y shows on the folder, and of them those on its
// TARVREA.DAT. A call's path is its first argument when that is a path, or
// the descriptor's (AT_FDCWD's is the working folder) joined with the path
// that follows it. The descriptor's own flags (F_GETFD, F_SETFL and the
// like) stay on the client, as the shim has it.
struct TracedCalls {
    long Total = 0;
    long Opens = 0;
    long OnTable = 0;
};

TracedCalls CallsOnFolder(const std::string& traceFile, const std::string& folder) {
    TracedCalls calls;
    std::ifstream in(traceFile);
    std::string line;
    auto quoted = [](const std::string& text) {
        size_t open = text.find_first_not_of(' ');
        if (open == std::string::npos || text[open] != '"')
            return std::string("\x01");
        return text.substr(open + 1, text.find('"', open + 1) - open - 1);
    };
    while (std::getline(in, line)) {
        size_t name = line.find(' ');
        size_t open = line.find('(');
        if (name == std::string::npos || open == std::string::npos || open < name)
            continue;
        size_t start = line.find_first_not_of(' ', name);
        std::string call = line.substr(start, open - start);
        if (call == "execve" || call == "getcwd" || call == "chdir" || call == "fchdir" ||
            call.find(' ') != std::string::npos)
            continue;
        std::string args = line.substr(open + 1);
        size_t firstEnd = args.find_first_of(",)");
        std::string first = args.substr(0, firstEnd);
        std::string rest = firstEnd == std::string::npos ? "" : args.substr(firstEnd + 1);
        std::string path;
        if (PathCalls.count(call) != 0 && quoted(first) != "\x01") {
            path = quoted(first);
            if (path[0] != '/')
                path = folder + "/" + path;
        } else if (size_t at = first.find('<'); at != std::string::npos) {
            path = first.substr(at + 1, first.rfind('>') - at - 1);
            std::string next = AtCalls.count(call) != 0 ? quoted(rest) : "";
            if (next != "\x01" && !next.empty())
                path = next[0] == '/' ? next : path + "/" + next;
        } else {
            continue;
        }
        bool local = call == "fcntl" && (rest.find("F_GETFD") != std::string::npos ||
                                         rest.find("F_SETFD") != std::string::npos ||
                                         rest.find("F_GETFL") != std::string::npos ||
                                         rest.find("F_SETFL") != std::string::npos ||
                                         rest.find("F_DUPFD") != std::string::npos);
        bool inFolder = path.compare(0, folder.size(), folder) == 0 &&
                        (path.size() == folder.size() || path[folder.size()] == '/');
        if (local || !inFolder)
            continue;
        ++calls.Total;
        if (call == "open" || call == "openat" || call == "creat")
            ++calls.Opens;
        if (path == folder + "/TARVREA.DAT")
            ++calls.OnTable;
    }
    return calls;
}

TEST(SlowShare, CountsTheCallsStraceSeesOnTheTablesFolder) {
    if (!HaveStrace())
        GTEST_SKIP() << "strace is not installed";
    TempDir traced;
    traced.Write("TARVREA.DAT", TableBytes(FourAreas));
    // LeakSanitizer cannot run under a tracer: a sanitizer build leaves it out.
    std::string command = "cd '" + traced.Path() +
                          "' && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                          "strace -f -qq -y -o '" +
                          traced.File("trace") + "' '" + TARV_BINARY +
                          "' /a:3 /s:20 </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    char folder[PATH_MAX];
    ASSERT_NE(realpath(traced.Path().c_str(), folder), nullptr);
    TracedCalls seen = CallsOnFolder(traced.File("trace"), folder);
    ASSERT_GT(seen.Total, 0);

    TempDir dir, counts;
    dir.Write("TARVREA.DAT", TableBytes(FourAreas));
    SlowShare share{dir.Path(), 0, counts.File("calls")};
    PlainRun run = RunOnSlowShare(dir, share, Update);
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(dir.Read("TARVREA.DAT"), traced.Read("TARVREA.DAT"));
    ShareCounts calls = ReadShareCounts(share.CountFile);
    EXPECT_EQ(static_cast<long>(calls.Of(ShareCall::Total)), seen.Total);
    EXPECT_EQ(static_cast<long>(calls.Of(ShareCall::Open)), seen.Opens);
    EXPECT_EQ(static_cast<long>(calls.OfFile(ShareCall::Total)), seen.OnTable);
    EXPECT_LT(seen.OnTable, seen.Total);
    uint64_t kinds = 0;
    for (int kind = 1; kind < tarv_tools::ShareCallKinds; ++kind)
        kinds += calls.Calls[kind];
    EXPECT_EQ(kinds, calls.Of(ShareCall::Total));
    EXPECT_GE(calls.Of(ShareCall::Write), 1u);
}

TEST(SlowShare, CountsNothingOutsideItsFolderAndChangesNoResult) {
    std::string expected = PlainResult();
    TempDir dir, elsewhere;
    dir.Write("TARVREA.DAT", TableBytes(FourAreas));
    SlowShare share{elsewhere.Path(), 20000, elsewhere.File("calls")};
    PlainRun run = RunOnSlowShare(dir, share, Update);
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(dir.Read("TARVREA.DAT"), expected);
    EXPECT_EQ(ReadShareCounts(share.CountFile).Of(ShareCall::Total), 0u);
}

// A delayed run makes the same calls and leaves the same table as a quick
// one: the delay slows the share down and changes nothing else. How long it
// waits is the bench's to show; no test here asserts a time.
TEST(SlowShare, ADelayChangesNeitherTheCallsNorTheResult) {
    std::string expected = PlainResult();
    TempDir fast, slow, counts;
    fast.Write("TARVREA.DAT", TableBytes(FourAreas));
    slow.Write("TARVREA.DAT", TableBytes(FourAreas));
    SlowShare quick{fast.Path(), 0, counts.File("fast")};
    ASSERT_EQ(RunOnSlowShare(fast, quick, Update).Code, 0);
    uint64_t calls = ReadShareCounts(quick.CountFile).Of(ShareCall::Total);
    ASSERT_GT(calls, 0u);

    SlowShare delayed{slow.Path(), 20000, counts.File("slow")};
    PlainRun run = RunOnSlowShare(slow, delayed, Update);
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(slow.Read("TARVREA.DAT"), expected);
    EXPECT_EQ(ReadShareCounts(delayed.CountFile).Of(ShareCall::Total), calls);
}

}  // namespace
