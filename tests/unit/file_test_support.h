// Helpers for tests on real files: a fresh working directory per test, whole
// files in and out, and a child process that holds a file while a test runs.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarv::filetest {

// Makes a fresh directory current for the life of the object.
class TempDir {
  public:
    TempDir() {
        saved_ = std::filesystem::current_path();
        char pattern[] = "/tmp/tarv-files-XXXXXX";
        path_ = ::mkdtemp(pattern);
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(saved_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

  private:
    std::filesystem::path saved_;
    std::filesystem::path path_;
};

inline void WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Runs hold() in a forked child, which then keeps whatever it opened until
// Release (or destruction). The child first closes every descriptor it
// inherited, so that it shares no open file description with the test.
class ChildHolder {
  public:
    template <typename Hold>
    explicit ChildHolder(Hold hold) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != ready[1] && fd != release[0])
                    ::close(fd);
            }
            char held = hold() ? 1 : 0;
            (void)!::write(ready[1], &held, 1);
            char ignored;
            (void)!::read(release[0], &ignored, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char held = 0;
        held_ = ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~ChildHolder() { Release(); }
    ChildHolder(const ChildHolder&) = delete;
    ChildHolder& operator=(const ChildHolder&) = delete;

    // Whether the child got what it asked for.
    bool Held() const { return held_; }

    // Lets the child end, and waits for it.
    void Release() {
        if (pid_ <= 0)
            return;
        ::close(release_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// A classic process-owned lock (F_SETLK) of type on length bytes from start
// (0 = to the end) through a descriptor of its own, as a program outside
// the sharing scheme would hold it.
inline bool PosixLock(const char* name, short type, off_t start, off_t length) {
    int fd = ::open(name, type == F_RDLCK ? O_RDONLY : O_RDWR);
    struct flock f {};
    f.l_type = type;
    f.l_whence = SEEK_SET;
    f.l_start = start;
    f.l_len = length;
    return fd >= 0 && ::fcntl(fd, F_SETLK, &f) == 0;
}

// An open-file-description lock of type on one byte at offset.
inline bool DescriptionLock(const char* name, short type, off_t offset) {
    int fd = ::open(name, type == F_RDLCK ? O_RDONLY : O_RDWR);
    struct flock f {};
    f.l_type = type;
    f.l_whence = SEEK_SET;
    f.l_start = offset;
    f.l_len = 1;
    return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &f) == 0;
}

}  // namespace tarv::filetest
