// tarv itself in the pseudo-terminal, for the end-to-end tests: how it is
// started (alone, under a shell that checks the terminal afterwards), a
// board (a folder with an area table and a drive C), the waits for its
// screens, the one way out, and a comparison of files that says where they
// part. The records and screen helpers are in area_test_support.h, the runs
// without a terminal in area_table.h.
//
// Typical use:
//   tarv_e2e::Board board(tarv_e2e::FileBytes(areas));
//   tarv_e2e::Session s;
//   ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();  // "Record No. 1 of N"
//   s.SendChar('+');
//   ASSERT_TRUE(tarv_e2e::WaitForRecordLine(s, "Record No. 2 of 2")) << s.ScreenText();
//   tarv_e2e::Quit(s);
//   EXPECT_TRUE(tarv_e2e::SameBytes(board.Table(), expected));
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"

namespace tarv_e2e {

// How long a screen that follows a key, or the end after Q, is waited for:
// generous, as the machine may be loaded.
inline constexpr int ScreenWaitMs = 15000;

inline constexpr int RecordLineRow = 7;
inline constexpr int PromptLineRow = 16;

// Settings for the child's environment, applied over the harness's own.
using Environment = std::vector<std::pair<std::string, std::string>>;

// tarv with args, in dir, with env.
inline LaunchOptions TarvLaunch(const TempDir& dir, const std::vector<std::string>& args = {},
                                Environment env = {}) {
    LaunchOptions options;
    options.Argv = {TARV_BINARY};
    options.Argv.insert(options.Argv.end(), args.begin(), args.end());
    options.WorkDir = dir.Path();
    options.Env = std::move(env);
    return options;
}

// Starts tarv in dir; false (and s.Error() says why) when it could not be.
inline bool StartTarv(Session& s, const TempDir& dir, const std::vector<std::string>& args = {},
                      Environment env = {}) {
    return s.Start(TarvLaunch(dir, args, std::move(env)));
}

// Starts tarv under sh in dir: the shell saves the terminal settings, runs
// command (tarv is "$0", args are "$@"), then prints "TTY SAME RC=n" or
// "TTY CHANGED RC=n" and stays a while. The program the shell runs is
// ChildOf(s.Pid()).
inline bool StartTarvInShell(Session& s, const TempDir& dir, const std::string& command = "\"$0\"",
                             const std::vector<std::string>& args = {}) {
    LaunchOptions options;
    options.Argv = {"/bin/sh", "-c",
                    "before=$(stty -g); " + command +
                        "; rc=$?; after=$(stty -g); "
                        "if [ \"$before\" = \"$after\" ]; then echo \"TTY SAME RC=$rc\"; "
                        "else echo \"TTY CHANGED RC=$rc\"; fi; sleep 30",
                    TARV_BINARY};
    options.Argv.insert(options.Argv.end(), args.begin(), args.end());
    options.WorkDir = dir.Path();
    return s.Start(options);
}

// The browse screen's line for area number of count.
inline std::string RecordLine(int number, int count) {
    return "Record No. " + std::to_string(number) + " of " + std::to_string(count);
}

// Waits until the browse screen's record line reads line exactly.
inline bool WaitForRecordLine(Session& s, const std::string& line, int timeoutMs = ScreenWaitMs) {
    return s.WaitFor([&] { return Row(s, RecordLineRow) == line; }, timeoutMs);
}

// Waits until the prompt row begins with prompt.
inline bool WaitForPrompt(Session& s, const std::string& prompt, int timeoutMs = ScreenWaitMs) {
    return s.WaitFor([&] { return s.RowText(PromptLineRow).rfind(prompt, 0) == 0; }, timeoutMs);
}

// I and the position; true once the new-area dialogue's first question is
// asked.
inline bool InsertUpToTheQuestions(Session& s, int before) {
    s.SendChar('i');
    if (!WaitForPrompt(s, "Insert Before Which Area? "))
        return false;
    s.Send(std::to_string(before) + "\r");
    return WaitForPrompt(s, "Download Path for New Area? ");
}

// The first count answers of the new-area dialogue, each once its question
// is asked.
inline bool AnswerNewAreaQuestions(Session& s, int count = 4) {
    const std::pair<const char*, const char*> answers[] = {
        {"Download Path for New Area? ", "c:\\dl\r"},
        {"Upload Path for New Area? ", "c:\\ul\r"},
        {"Description for New Area? ", "Brand New Area\r"},
        {"Security Level for New Area? ", "45\r"},
    };
    for (int i = 0; i < count; ++i) {
        if (!WaitForPrompt(s, answers[i].first))
            return false;
        s.Send(answers[i].second);
    }
    return true;
}

// Q at the browse screen: tarv ends with code 0.
inline void Quit(Session& s, int timeoutMs = ScreenWaitMs) {
    s.SendChar('q');
    ExitStatus status = s.WaitExit(timeoutMs);
    EXPECT_TRUE(status.Exited && status.Code == 0) << Describe(status) << "\n" << s.ScreenText();
}

// Compares file contents, telling where they part: the sizes, and the record
// and byte of the first difference.
inline ::testing::AssertionResult SameBytes(const std::string& actual,
                                            const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
           << actual.size() << " bytes (" << actual.size() / RecordSize << " records) where "
           << expected.size() << " (" << expected.size() / RecordSize
           << ") were expected; first difference in record " << at / RecordSize + 1 << " at byte "
           << at % RecordSize;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A board in a fresh folder: the area table TARVREA.DAT, and drive C: as the
// folder c holding driveFolders.
class Board {
  public:
    explicit Board(const std::string& table,
                   const std::vector<std::string>& driveFolders = {"DL", "UL"})
        : Bytes(table) {
        std::error_code ignored;
        std::filesystem::create_directories(Drive(), ignored);
        for (const std::string& folder : driveFolders)
            std::filesystem::create_directories(Drive() / folder, ignored);
        dir.Write(AreaFile, table);
    }
    explicit Board(const std::vector<std::string>& records,
                   const std::vector<std::string>& driveFolders = {"DL", "UL"})
        : Board(JoinRecords(records), driveFolders) {}
    explicit Board(const std::vector<Area>& areas,
                   const std::vector<std::string>& driveFolders = {"DL", "UL"})
        : Board(FileBytes(areas), driveFolders) {}

    std::filesystem::path Folder() const { return dir.Path(); }
    std::filesystem::path Drive() const { return Folder() / "c"; }

    // Starts tarv in the board's folder with C: mapped to Drive(), and env.
    bool Start(Session& s, Environment env = {}) const {
        Environment settings = {{"TARV_DRIVE_C", Drive().string()}};
        for (auto& setting : env)
            settings.push_back(std::move(setting));
        return StartTarv(s, dir, {}, std::move(settings));
    }
    // Start, then waits for "Record No. 1 of N", N the records in the table.
    bool StartAtFirst(Session& s, Environment env = {}) const {
        const int count = static_cast<int>(Table().size() / RecordSize);
        return Start(s, std::move(env)) && WaitForRecordLine(s, RecordLine(1, count));
    }
    // tarv with args and no terminal in the board's folder.
    PlainRun Run(const std::vector<std::string>& args, int deadlineMs = 30000) const {
        return RunWithoutTerminal(dir, args, "", deadlineMs);
    }

    std::string Table() const { return dir.Read(AreaFile); }
    std::string Scratch() const { return dir.Read(ScratchFile); }
    bool HasScratch() const { return dir.Exists(ScratchFile); }
    // Adds bytes at the end of the table, as another program would.
    void Append(const std::string& bytes) const {
        std::ofstream out(dir.File(AreaFile), std::ios::binary | std::ios::app);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    int64_t TableSize() const {
        std::error_code error;
        auto size = std::filesystem::file_size(dir.File(AreaFile), error);
        return error ? -1 : static_cast<int64_t>(size);
    }

    static constexpr const char* AreaFile = "TARVREA.DAT";
    static constexpr const char* ScratchFile = "TARVREA.$$$";

    TempDir dir;
    // The table as the board began.
    std::string Bytes;
};

}  // namespace tarv_e2e
