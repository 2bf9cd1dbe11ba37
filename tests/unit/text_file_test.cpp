// Text files line by line: line ends of both kinds, cut lines, the end of
// file mark, and what is not a text file at all.
#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/unit/file_test_support.h"

namespace {

using namespace tarv;
using platform::TextFile;

// How long a pipe's silent writer is waited for here: short, as no test
// below has a writer that pauses.
constexpr int SilenceMs = 100;

void WriteText(const std::string& name, const std::string& text) {
    filetest::WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Every line until the end, each read with keep.
std::vector<std::string> AllLines(TextFile& file, size_t keep = 255) {
    std::vector<std::string> lines;
    for (;;) {
        bool atEnd = false;
        EXPECT_EQ(platform::TextFileAtEnd(file, atEnd), 0);
        if (atEnd)
            break;
        std::string line;
        EXPECT_EQ(platform::ReadTextLine(file, line, keep), 0);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LinesOf(const std::string& text, size_t keep = 255) {
    WriteText("t.txt", text);
    static TextFile file;
    EXPECT_EQ(platform::OpenTextFile("t.txt", file, SilenceMs), 0);
    std::vector<std::string> lines = AllLines(file, keep);
    EXPECT_EQ(platform::CloseTextFile(file), 0);
    return lines;
}

class TextFileTest : public ::testing::Test {
  protected:
    filetest::TempDir dir_;
};

using Lines = std::vector<std::string>;

TEST_F(TextFileTest, EveryKindOfLineEnd) {
    EXPECT_EQ(LinesOf("a\nb\r\nc\rd\n\ne"), (Lines{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(LinesOf("a\r\n"), (Lines{"a"}));
    EXPECT_EQ(LinesOf("\n"), (Lines{""}));
    EXPECT_EQ(LinesOf("\r\r\n"), (Lines{"", ""}));
    EXPECT_EQ(LinesOf(""), (Lines{}));
}

TEST_F(TextFileTest, LongLinesAreCutAndTheirRestSkipped) {
    std::string longLine(10000, 'x');
    EXPECT_EQ(LinesOf(longLine + "\r\nnext\n" + longLine),
              (Lines{std::string(255, 'x'), "next", std::string(255, 'x')}));
    EXPECT_EQ(LinesOf("abcdef\nxy", 3), (Lines{"abc", "xy"}));
    EXPECT_EQ(LinesOf("abc\nxy", 3), (Lines{"abc", "xy"}));
}

TEST_F(TextFileTest, ControlZEndsTheFile) {
    EXPECT_EQ(LinesOf("a\n\x1A"
                      "b\n"),
              (Lines{"a"}));
    EXPECT_EQ(LinesOf("ab\x1A"
                      "cd"),
              (Lines{"ab"}));
    EXPECT_EQ(LinesOf(std::string(300, 'q') + "\x1A" + "more"), (Lines{std::string(255, 'q')}));
}

TEST_F(TextFileTest, BytesPassUnchanged) {
    std::string bytes;
    for (int ch = 1; ch < 256; ++ch) {
        if (ch != '\n' && ch != '\r' && ch != 26)
            bytes += static_cast<char>(ch);
    }
    bytes += std::string("\0z", 2);
    EXPECT_EQ(LinesOf(bytes, 1000), (Lines{bytes}));
}

TEST_F(TextFileTest, OnlyRegularFilesAndPipesOpen) {
    std::filesystem::create_directory("dir");
    static TextFile file;
    EXPECT_EQ(platform::OpenTextFile("missing", file, SilenceMs), 2);
    EXPECT_EQ(file.Fd, -1);
    EXPECT_EQ(platform::OpenTextFile("missing/x", file, SilenceMs), 2);
    EXPECT_EQ(platform::OpenTextFile("dir", file, SilenceMs), 5);
    EXPECT_EQ(platform::OpenTextFile("/dev/zero", file, SilenceMs), 5);
    EXPECT_EQ(platform::OpenTextFile("/dev/null", file, SilenceMs), 5);
    EXPECT_EQ(file.Fd, -1);
    bool atEnd = false;
    EXPECT_EQ(platform::TextFileAtEnd(file, atEnd), 103);
    std::string line;
    EXPECT_EQ(platform::ReadTextLine(file, line, 255), 103);
    EXPECT_EQ(platform::CloseTextFile(file), 103);
}

// Opening does not wait for a writer, and no writer means no lines.
TEST_F(TextFileTest, PipeWithoutWriterIsEmpty) {
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    static TextFile file;
    ASSERT_EQ(platform::OpenTextFile("fifo", file, SilenceMs), 0);
    EXPECT_EQ(AllLines(file), Lines{});
    EXPECT_EQ(platform::CloseTextFile(file), 0);
}

TEST_F(TextFileTest, PipeReadToItsEnd) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "/a:3\r\n/s:20", 11), 11);
    ::close(ends[1]);
    static TextFile file;
    ASSERT_EQ(
        platform::OpenTextFile(("/dev/fd/" + std::to_string(ends[0])).c_str(), file, SilenceMs), 0);
    EXPECT_EQ(AllLines(file), (Lines{"/a:3", "/s:20"}));
    EXPECT_EQ(platform::CloseTextFile(file), 0);
    ::close(ends[0]);
}

// A writer that keeps the pipe open and says nothing more does not keep the
// reader waiting for ever.
TEST_F(TextFileTest, SilentWriterEndsThePipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "/a:3\n", 5), 5);
    static TextFile file;
    ASSERT_EQ(
        platform::OpenTextFile(("/dev/fd/" + std::to_string(ends[0])).c_str(), file, SilenceMs), 0);
    EXPECT_EQ(AllLines(file), (Lines{"/a:3"}));
    EXPECT_EQ(platform::CloseTextFile(file), 0);
    ::close(ends[0]);
    ::close(ends[1]);
}

// A writer that pauses for less than the wait is waited for: its next line
// is read, and the file ends only when it closes the pipe.
TEST_F(TextFileTest, WriterThatPausesWithinTheWaitIsHeard) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "/a:3\n", 5), 5);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(::write(ends[1], "/s:20\n", 6), 6);
        ::close(ends[1]);
    });
    static TextFile file;
    const int longWaitMs = 30000;
    ASSERT_EQ(
        platform::OpenTextFile(("/dev/fd/" + std::to_string(ends[0])).c_str(), file, longWaitMs),
        0);
    EXPECT_EQ(AllLines(file), (Lines{"/a:3", "/s:20"}));
    writer.join();
    EXPECT_EQ(platform::CloseTextFile(file), 0);
    ::close(ends[0]);
}

}  // namespace
