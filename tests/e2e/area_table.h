// Helpers for end-to-end tests of tarv on a real area table: the records and
// the holder of area_test_support.h and holder.h, and runs of tarv with no
// terminal at all.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"

namespace tarv_e2e {

// Runs a shell command and gives its standard output.
inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

// The bytes of a whole table of areas.
inline std::string TableBytes(const std::vector<Area>& areas) {
    return FileBytes(areas);
}

// The CRC-32 of zip and PNG, a bit at a time.
inline uint32_t Crc32Of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<uint8_t>(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
    }
    return ~crc;
}

// Bytes as two lower-case hex digits each.
inline std::string HexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        out += digits[static_cast<uint8_t>(ch) >> 4];
        out += digits[static_cast<uint8_t>(ch) & 15];
    }
    return out;
}

// The line /list writes first for a table of these bytes: its whole
// records counted and summed.
inline std::string FingerprintLineOf(const std::string& table) {
    const size_t areas = table.size() / RecordSize;
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "%08x",
                  static_cast<unsigned>(Crc32Of(table.substr(0, areas * RecordSize))));
    return "# TARVREA.DAT: " + std::to_string(areas) + (areas == 1 ? " area" : " areas") +
           ", checksum " + checksum + "\n";
}

// How a run without a terminal went.
struct PlainRun {
    int Code = -1;  // the exit code; -1 when it did not exit, -2 when killed at the deadline
    std::string Out;
    std::string Err;
};

// Runs tarv in dir with no terminal and no controlling terminal: standard
// input from input (a pipe), standard output and error into pipes. A run
// still going after deadlineMs is killed.
inline PlainRun RunWithoutTerminal(const TempDir& dir, const std::vector<std::string>& args,
                                   const std::string& input = "", int deadlineMs = 30000) {
    PlainRun run;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        if (chdir(dir.Path().c_str()) != 0)
            _exit(126);
        setsid();
        std::vector<char*> argv = {const_cast<char*>(TARV_BINARY)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(TARV_BINARY, argv.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(inPipe[1], input.data(), input.size()) < 0) {
    }
    close(inPipe[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.Out, &run.Err};
    int open = 2;
    bool killed = false;
    while (open > 0) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        if (left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, 2, left) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds) {
        if (f.fd >= 0)
            close(f.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.Code = killed ? -2 : (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
}

// The lines of a run's output, without their line feeds.
inline std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A board in a fresh folder for runs without a terminal: drive C: is its
// folder c.
struct PlainBoard {
    explicit PlainBoard(const std::string& table) {
        std::filesystem::create_directories(dir.File("c"));
        dir.Write("TARVREA.DAT", table);
    }
    explicit PlainBoard(const std::vector<std::string>& records)
        : PlainBoard(JoinRecords(records)) {}
    PlainRun Run(const std::vector<std::string>& args, const std::string& input = "") const {
        setenv("TARV_DRIVE_C", dir.File("c").c_str(), 1);
        return RunWithoutTerminal(dir, args, input);
    }
    std::string Table() const { return dir.Read("TARVREA.DAT"); }
    // The folders and files under drive C:, and the board's own files.
    std::string Made() const {
        std::string names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
            names += entry.path().string() + "\n";
        return names;
    }
    void MakeDirectory(const std::string& relative) const {
        std::filesystem::create_directories(dir.File("c/" + relative));
    }
    TempDir dir;
};

}  // namespace tarv_e2e
