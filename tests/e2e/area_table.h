// Helpers for end-to-end tests of tarv on a real area table: records as the
// host writes them and a second program that holds the file; with them the
// runs of tarv with no terminal at all (plain_run.h).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/plain_run.h"

namespace tarv_e2e {

// One area record's fields.
struct Area {
    std::string Description;
    std::string DownloadPath;
    std::string UploadPath;
    int16_t Security = 10;
    uint8_t PreviewArea = 0;
    uint8_t AccessEqual = 0;
};

// The record's 256 bytes; everything not set is a pattern, so that stray
// writes would show.
inline std::string RecordBytes(const Area& area) {
    std::string record(256, '\0');
    for (int i = 0; i < 256; ++i)
        record[i] = static_cast<char>(0xA5 ^ i);
    auto put = [&](int offset, const std::string& text) {
        record[offset] = static_cast<char>(text.size());
        record.replace(offset + 1, text.size(), text);
    };
    record[0] = static_cast<char>(area.Security & 0xFF);
    record[1] = static_cast<char>((area.Security >> 8) & 0xFF);
    put(2, area.Description);
    put(43, area.DownloadPath);
    put(104, area.UploadPath);
    record[165] = static_cast<char>(area.PreviewArea);
    record[166] = static_cast<char>(area.AccessEqual);
    return record;
}

inline std::string TableBytes(const std::vector<Area>& areas) {
    std::string bytes;
    for (const Area& area : areas)
        bytes += RecordBytes(area);
    return bytes;
}

// A second program holding the area file (tests/tools/share_holder).
class Holder {
  public:
    // Starts share_holder MODE FILE SECONDS and waits until it holds.
    bool Start(const std::string& mode, const std::string& file, int seconds) {
        int out[2];
        if (pipe(out) != 0)
            return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::string time = std::to_string(seconds);
            execl(SHARE_HOLDER_BINARY, SHARE_HOLDER_BINARY, mode.c_str(), file.c_str(),
                  time.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string seen;
        char buffer[256];
        ssize_t got;
        while (seen.find("holding") == std::string::npos &&
               (got = read(out[0], buffer, sizeof buffer)) > 0) {
            seen.append(buffer, static_cast<size_t>(got));
        }
        close(out[0]);
        return seen.find("holding") != std::string::npos;
    }
    ~Holder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace tarv_e2e
