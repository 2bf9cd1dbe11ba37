// Many programs on one area table at once, for a bounded time: command-line
// updates of tarv on areas of their own, a program that holds the file
// through the sharing scheme (deny-all, deny-write), one with a plain lockf
// on the whole file, a host that locks a record around rewriting it, and an
// interactive tarv that pages through the table and toggles flags of areas
// of its own in pairs. In the end every update is in the file, the file holds
// the same number of records, and every byte outside the levels is as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::LaunchOptions;
using tarv_e2e::PatternRecord;
using tarv_e2e::RecordSize;
using tarv_e2e::Row;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using Clock = std::chrono::steady_clock;

constexpr int AreaCount = 40;
// Areas 1 to ToggledAreas are the interactive tarv's; the updates share the
// others out between them.
constexpr int ToggledAreas = 8;
constexpr int Updaters = 3;
constexpr auto Contention = std::chrono::seconds(20);
// A write may wait up to about ten seconds for the file; a screen after a
// key is given longer than that.
constexpr int ScreenWait = 15000;
constexpr const char* AreaFile = "TARVREA.DAT";

void SleepMs(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

int Between(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A report from a background process: lines of "name value", and lines
// "error text" for what went wrong.
struct Report {
    std::map<std::string, long> Counts;
    std::vector<std::string> Errors;
    void Add(const std::string& name, long n = 1) { Counts[name] += n; }
    std::string Text() const {
        std::ostringstream out;
        for (const auto& [name, n] : Counts)
            out << name << " " << n << "\n";
        for (const std::string& error : Errors)
            out << "error " << error << "\n";
        return out.str();
    }
    static Report Parse(const std::string& text) {
        Report report;
        std::istringstream in(text);
        std::string name;
        while (in >> name) {
            if (name == "error") {
                std::string rest;
                std::getline(in, rest);
                report.Errors.push_back(rest);
            } else {
                long n = 0;
                in >> n;
                report.Counts[name] += n;
            }
        }
        return report;
    }
};

// Processes forked from the test that run a body until their deadline and
// hand back its report through a pipe. Any still running when the object
// goes are killed.
class Background {
  public:
    ~Background() {
        for (Child& child : children_) {
            if (child.Pid > 0) {
                kill(child.Pid, SIGKILL);
                waitpid(child.Pid, nullptr, 0);
            }
            if (child.Pipe >= 0)
                close(child.Pipe);
        }
    }
    bool Start(const std::string& name, const std::function<Report()>& body) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        pid_t pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            close(fds[0]);
            std::string text = body().Text();
            size_t at = 0;
            while (at < text.size()) {
                ssize_t n = write(fds[1], text.data() + at, text.size() - at);
                if (n <= 0)
                    _exit(3);
                at += static_cast<size_t>(n);
            }
            _exit(0);
        }
        close(fds[1]);
        children_.push_back({name, pid, fds[0]});
        return true;
    }
    // Waits for every process; the reports by name. A process that did not
    // end well adds an error to its report.
    std::map<std::string, Report> Collect() {
        std::map<std::string, Report> reports;
        for (Child& child : children_) {
            std::string text;
            char buffer[4096];
            ssize_t n;
            while ((n = read(child.Pipe, buffer, sizeof buffer)) > 0)
                text.append(buffer, static_cast<size_t>(n));
            close(child.Pipe);
            child.Pipe = -1;
            int status = 0;
            waitpid(child.Pid, &status, 0);
            child.Pid = -1;
            Report report = Report::Parse(text);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                report.Errors.push_back("the process ended with status " + std::to_string(status));
            reports[child.Name] = report;
        }
        children_.clear();
        return reports;
    }

  private:
    struct Child {
        std::string Name;
        pid_t Pid;
        int Pipe;
    };
    std::vector<Child> children_;
};

// share_holder MODE FILE SECONDS run to its end: its exit code (0 held, 1
// refused), or -1.
int RunHolder(const std::string& mode, const std::string& file, double seconds) {
    std::string time = std::to_string(seconds);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execl(SHARE_HOLDER_BINARY, SHARE_HOLDER_BINARY, mode.c_str(), file.c_str(), time.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How one command-line update went.
struct UpdateRun {
    int Code = -1;  // the exit code; -1 when it did not exit
    std::string Output;
};

// tarv /a:AREA /s:LEVEL in dir as a script runs it: no terminal (a session
// of its own), standard input empty, standard output and error into one
// pipe. A run still going after a minute, longer than any wait of tarv,
// is ended by an alarm.
UpdateRun RunUpdate(const TempDir& dir, int area, int level) {
    UpdateRun run;
    std::string a = "/a:" + std::to_string(area);
    std::string s = "/s:" + std::to_string(level);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return run;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        if (chdir(dir.Path().c_str()) != 0)
            _exit(126);
        setsid();
        alarm(60);
        execl(TARV_BINARY, TARV_BINARY, a.c_str(), s.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        run.Output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.Code = WEXITSTATUS(status);
    return run;
}

// Command-line updates, one after another, of the areas that are this
// updater's, each with a level no run used before. "level.A" is the last
// level written to area A.
Report Updates(const TempDir& dir, int updater, Clock::time_point deadline, unsigned seed) {
    Report report;
    std::mt19937 rng(seed);
    std::vector<int> mine;
    for (int area = ToggledAreas + 1 + updater; area <= AreaCount; area += Updaters)
        mine.push_back(area);
    int runs = 0;
    while (Clock::now() < deadline) {
        int area = mine[Between(rng, 0, static_cast<int>(mine.size()) - 1)];
        int level = updater * 10000 + ++runs;
        std::string args = "/a:" + std::to_string(area) + " /s:" + std::to_string(level);
        Clock::time_point began = Clock::now();
        UpdateRun run = RunUpdate(dir, area, level);
        long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
        report.Counts["slowest-ms"] = std::max(report.Counts["slowest-ms"], ms);
        if (run.Code == 0 && run.Output.empty()) {
            report.Counts["level." + std::to_string(area)] = level;
            report.Add("updates");
        } else if (run.Code == 103) {
            // Held for about ten seconds: the record was not written.
            report.Add("held103");
        } else {
            report.Errors.push_back(args + " ended with " + std::to_string(run.Code) +
                                    ", printing \"" + run.Output + "\"");
        }
    }
    return report;
}

// share_holder in one of modes for short random times with pauses between.
Report Holds(const TempDir& dir, const std::vector<std::string>& modes, Clock::time_point deadline,
             unsigned seed) {
    Report report;
    std::mt19937 rng(seed);
    const std::string file = dir.File(AreaFile);
    for (;;) {
        SleepMs(Between(rng, 300, 1200));
        if (Clock::now() >= deadline)
            break;
        const std::string& mode = modes[Between(rng, 0, static_cast<int>(modes.size()) - 1)];
        int code = RunHolder(mode, file, Between(rng, 30, 200) / 1000.0);
        if (code == 0) {
            report.Add("held." + mode);
        } else if (code == 1) {
            report.Add("refused." + mode);
        } else {
            report.Errors.push_back("share_holder " + mode + " ended with " + std::to_string(code));
        }
    }
    return report;
}

// A host's writes: lock one record's bytes (a process-owned lock, as a host
// takes), read it, wait a moment, read it again (nobody else may have
// written it meanwhile), write the same bytes back, unlock.
Report HostRewrites(const TempDir& dir, Clock::time_point deadline, unsigned seed) {
    Report report;
    std::mt19937 rng(seed);
    const std::string file = dir.File(AreaFile);
    while (Clock::now() < deadline) {
        int record = Between(rng, 0, AreaCount - 1);
        int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            report.Errors.push_back("cannot open the table");
            break;
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = static_cast<off_t>(record) * RecordSize;
        lock.l_len = RecordSize;
        if (fcntl(fd, F_SETLK, &lock) != 0) {
            report.Add("lockbusy");
            close(fd);
            SleepMs(5);
            continue;
        }
        char bytes[RecordSize];
        char again[RecordSize];
        const std::string which = "record " + std::to_string(record + 1);
        if (pread(fd, bytes, RecordSize, lock.l_start) != RecordSize) {
            report.Errors.push_back(which + " read short");
        } else {
            SleepMs(Between(rng, 1, 15));
            // Nobody writes a record while its bytes are locked.
            if (pread(fd, again, RecordSize, lock.l_start) != RecordSize ||
                std::memcmp(bytes, again, RecordSize) != 0)
                report.Errors.push_back(which + " changed under the host's lock");
            if (pwrite(fd, bytes, RecordSize, lock.l_start) != RecordSize)
                report.Errors.push_back(which + " written short");
            else
                report.Add("rewrites");
        }
        lock.l_type = F_UNLCK;
        fcntl(fd, F_SETLK, &lock);
        close(fd);
        SleepMs(Between(rng, 100, 300));
    }
    return report;
}

const char* const AccessEqualText = "Area Access....... : Equal To User Security";
const char* const AccessGreaterText = "Area Access....... : Equal To Or Greater Than User Security";
const char* const PreviewYesText = "Preview Area...... : Yes";
const char* const PreviewNoText = "Preview Area...... : No";

// The security level at the front of a record.
int16_t Level(const std::string& record) {
    return static_cast<int16_t>(static_cast<uint8_t>(record[0]) | static_cast<uint8_t>(record[1])
                                                                      << 8);
}

bool ShowsRecord(Session& s, int area) {
    return tarv_e2e::WaitForRecordLine(s, tarv_e2e::RecordLine(area, AreaCount), ScreenWait);
}

TEST(Concurrency, UpdatesHoldsHostWritesAndAnInteractiveRunKeepTheTableWhole) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    std::vector<std::string> original;
    std::string bytes;
    for (int k = 0; k < AreaCount; ++k) {
        original.push_back(PatternRecord(k));
        bytes += original.back();
    }
    ASSERT_TRUE(dir.Write(AreaFile, bytes));

    const unsigned seed = std::random_device{}();
    std::cout << "concurrency test seed " << seed << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 rng(seed);

    Session s;
    const LaunchOptions options = tarv_e2e::TarvLaunch(dir);
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(ShowsRecord(s, 1)) << s.ScreenText();

    // Started after the terminal session, so that none of these processes
    // holds the terminal's other side.
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + Contention;
    Background background;
    for (int u = 0; u < Updaters; ++u) {
        ASSERT_TRUE(background.Start("updater" + std::to_string(u + 1),
                                     [&, u] { return Updates(dir, u, deadline, seed + 1 + u); }));
    }
    ASSERT_TRUE(background.Start("sharing", [&] {
        return Holds(dir, {"denyall", "denywrite"}, deadline, seed + 11);
    }));
    ASSERT_TRUE(background.Start("lockf", [&] {
        return Holds(dir, {"lockf", "lockf-shared"}, deadline, seed + 12);
    }));
    ASSERT_TRUE(background.Start("host", [&] { return HostRewrites(dir, deadline, seed + 13); }));

    // The interactive run: + and - through the table, and on its own areas
    // T twice or & twice, each pair putting the byte back.
    int area = 1;
    int pages = 0;
    int toggles = 0;
    while (Clock::now() < deadline) {
        if (area <= ToggledAreas && Between(rng, 0, 1) == 0) {
            const bool preview = Between(rng, 0, 1) == 0;
            const int row = preview ? 14 : 13;
            const std::string shown = Row(s, row);
            const std::string other =
                preview ? (shown == PreviewYesText ? PreviewNoText : PreviewYesText)
                        : (shown == AccessEqualText ? AccessGreaterText : AccessEqualText);
            for (const std::string& next : {other, shown}) {
                s.SendChar(preview ? 't' : '&');
                ASSERT_TRUE(s.WaitFor([&] { return Row(s, row) == next; }, ScreenWait))
                    << "area " << area << ", waiting for \"" << next << "\"" << s.ScreenText();
                ++toggles;
            }
        } else {
            const bool forward = Between(rng, 0, 3) != 0;
            s.SendChar(forward ? '+' : '-');
            area = forward ? area % AreaCount + 1 : (area + AreaCount - 2) % AreaCount + 1;
            ASSERT_TRUE(ShowsRecord(s, area)) << s.ScreenText();
            ++pages;
        }
        s.Pump(Between(rng, 0, 30));
    }
    s.SendChar('q');
    tarv_e2e::ExitStatus status = s.WaitExit(ScreenWait);
    EXPECT_TRUE(status.Exited && status.Code == 0) << tarv_e2e::Describe(status) << s.ScreenText();

    std::map<std::string, Report> reports = background.Collect();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // Every level as the last update of its area left it; all else as it
    // was, byte for byte.
    std::vector<std::string> expected = original;
    long updates = 0;
    long held103 = 0;
    for (const auto& [name, report] : reports) {
        for (const std::string& error : report.Errors)
            ADD_FAILURE() << name << ": " << error;
        for (const auto& [key, value] : report.Counts) {
            if (key.rfind("level.", 0) != 0)
                continue;
            int index = std::stoi(key.substr(6)) - 1;
            expected[index][0] = static_cast<char>(value & 0xFF);
            expected[index][1] = static_cast<char>((value >> 8) & 0xFF);
        }
        auto count = [&](const std::string& key) {
            auto it = report.Counts.find(key);
            return it == report.Counts.end() ? 0L : it->second;
        };
        updates += count("updates");
        held103 += count("held103");
    }
    const std::string table = dir.Read(AreaFile);
    ASSERT_EQ(table.size(), static_cast<size_t>(AreaCount * RecordSize));
    for (int k = 0; k < AreaCount; ++k) {
        const std::string record = table.substr(static_cast<size_t>(k) * RecordSize, RecordSize);
        EXPECT_EQ(Level(record), Level(expected[k])) << "the level of area " << k + 1;
        for (int j = 2; j < RecordSize; ++j) {
            if (record[j] != original[k][j]) {
                ADD_FAILURE() << "area " << k + 1 << " changed at byte " << j;
                break;
            }
        }
    }

    std::ostringstream figures;
    figures << "concurrency test, " << seconds << " s: " << updates
            << " command-line updates written, " << held103 << " ended with 103; " << pages
            << " pages and " << toggles << " toggles in the interactive run";
    for (const auto& [name, report] : reports) {
        for (const auto& [key, value] : report.Counts) {
            if (key.rfind("level.", 0) != 0 && key != "updates" && key != "held103")
                figures << "; " << name << " " << key << " " << value;
        }
    }
    std::cout << figures.str() << std::endl;
    EXPECT_GT(updates, 0);
    EXPECT_GT(pages, 0);
}

}  // namespace
