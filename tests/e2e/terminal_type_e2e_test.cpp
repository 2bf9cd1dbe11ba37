// The real program under different terminal types and character sets: what
// TERM's terminfo entry allows, what the locale and TARV_CHARSET choose, and
// the screen in a real tmux.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Capture;

using namespace tarv_e2e;

constexpr int Wait = 10000;

const std::vector<Area> TwoAreas = {
    {"General Utilities", "C:\\KORVANTE\\FILES\\UTILS\\", "C:\\KORVANTE\\UPLOAD\\", 10, 0, 0},
    {"Sysop Only", "D:\\SYSOP\\", "\\", 255, 0, 1},
};

using Env = Environment;

// Waits until the browse screen's record line has reached the terminal.
bool WaitForBrowse(Session& s) {
    return s.WaitFor([&] { return s.Output().find("Record No. 1 of 2") != std::string::npos; },
                     Wait);
}

TEST(TerminalType, WithoutCursorAddressingIsRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir, {}, {{"TERM", "dumb"}})) << s.Error();
    ExitStatus status = s.WaitExit(Wait);
    EXPECT_TRUE(status.Exited && status.Code == 2) << Describe(status);
    EXPECT_TRUE(s.ContainsText("TERM=dumb")) << s.ScreenText();
    EXPECT_EQ(s.Output().find("Record No."), std::string::npos);
}

struct ColourCase {
    const char* Term;
    int BannerFg;     // the banner's yellow as the terminal shows it (PC colour)
    bool BannerBold;  // the bright half as bold
    bool Monochrome;  // no colour at all
};

class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

// 256 colours and more: the sixteen as before. Eight: no 256-colour,
// true-colour or bright SGR even where COLORTERM promises true colour, the
// bright foregrounds as bold. Under eight: the monochrome screen of
// NO_COLOR, intensity for the bright foregrounds.
TEST_P(TerminalColours, AsManyAsTheEntrySays) {
    const ColourCase& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    Env env = {{"TERM", c.Term}};
    if (std::string(c.Term) == "linux")
        env.emplace_back("COLORTERM", "truecolor");
    ASSERT_TRUE(StartTarv(s, dir, {}, env)) << s.Error();
    ASSERT_TRUE(s.WaitForText(7, "Record No. 1 of 2", Wait)) << s.ScreenText();
    const std::string& out = s.Output();
    for (const char* wide : {"38;5;", "48;5;", "38;2;", "48;2;"})
        EXPECT_EQ(out.find(wide), std::string::npos) << wide;
    EXPECT_EQ(s.Bold(10, 2), c.BannerBold);
    if (c.Monochrome) {
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                CellColours colours = s.Colours(column, row);
                ASSERT_TRUE(colours.Fg.Default && colours.Bg.Default) << column << "," << row;
            }
        }
    } else {
        EXPECT_TRUE(IsColour(s.Colours(10, 2).Fg, c.BannerFg));
        EXPECT_TRUE(IsColour(s.Colours(10, 2).Bg, 1));
    }
    for (int bright = 90; bright <= 97 && c.BannerBold; ++bright) {
        for (const std::string& form :
             {"[" + std::to_string(bright) + "m", ";" + std::to_string(bright) + "m",
              ";" + std::to_string(bright) + ";"})
            EXPECT_EQ(out.find(form), std::string::npos) << form;
    }
    s.Send("q");
    EXPECT_TRUE(s.WaitExit(Wait).Exited);
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalColours,
                         ::testing::Values(ColourCase{"xterm-256color", 14, false, false},
                                           ColourCase{"linux", 6, true, false},
                                           ColourCase{"vt100", -1, true, true}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) {
                             std::string name = info.param.Term;
                             return name.substr(0, name.find('-'));
                         });

struct CharsetCase {
    const char* Name;
    Env Settings;
};

class TerminalCharset : public ::testing::TestWithParam<CharsetCase> {};

// A UTF-8 locale gets the frames in UTF-8, code page 437 the cell's own
// byte and no UTF-8 at all, ASCII nothing above 126.
TEST_P(TerminalCharset, GlyphsReachTheTerminalAsTheCharsetSays) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session s;
    Env env = GetParam().Settings;
    ASSERT_TRUE(StartTarv(s, dir, {}, env)) << s.Error();
    ASSERT_TRUE(WaitForBrowse(s)) << s.ScreenText();
    ASSERT_TRUE(s.WaitFor([&] { return s.Output().find("Quit") != std::string::npos; }, Wait));
    std::string name = GetParam().Name;
    const std::string& out = s.Output();
    if (name == "utf8") {
        EXPECT_EQ(s.CellGlyph(1, 1), "╔");
        EXPECT_EQ(s.CellGlyph(2, 1), "═");
        EXPECT_NE(out.find("\u2554"), std::string::npos);
    } else if (name == "cp437") {
        EXPECT_NE(out.find('\xC9'), std::string::npos) << "the frame's corner byte";
        EXPECT_NE(out.find("\xAF\xAF\xAF KORVANTE"), std::string::npos);
        for (const char* utf8 : {"\xE2\x95", "\xC2\xBB", "\xC2\xAB"})
            EXPECT_EQ(out.find(utf8), std::string::npos);
    } else {
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_LE(static_cast<unsigned char>(out[i]), 126u) << "at " << i;
        EXPECT_EQ(s.CellGlyph(1, 1), "+");
        EXPECT_EQ(s.CellGlyph(2, 1), "=");
        EXPECT_EQ(s.CellGlyph(1, 2), "|");
        EXPECT_TRUE(s.ContainsText(">>> KORVANTE File System Menu <<<")) << s.ScreenText();
    }
    s.Send("q");
    EXPECT_TRUE(s.WaitExit(Wait).Exited);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, TerminalCharset,
    ::testing::Values(CharsetCase{"utf8", {{"LC_ALL", "C.UTF-8"}}},
                      CharsetCase{"cp437", {{"LC_ALL", "C.UTF-8"}, {"TARV_CHARSET", "cp437"}}},
                      CharsetCase{"ascii", {{"LC_ALL", "C.UTF-8"}, {"TARV_CHARSET", "ascii"}}}),
    [](const ::testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.Name); });

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(RightTrimmed(text.substr(at, end - at)));
        at = end + 1;
    }
    return lines;
}

// tmux's own entry has no rep, ech or bce: the screen tmux holds, read with
// capture-pane, is the one libvterm shows under xterm-256color, before and
// after "+".
TEST(TerminalType, TmuxShowsTheSameScreen) {
    if (system("command -v tmux >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(TwoAreas)));
    Session reference;
    ASSERT_TRUE(StartTarv(reference, dir, {}, {{"TZ", "UTC"}})) << reference.Error();
    ASSERT_TRUE(reference.WaitForText(7, "Record No. 1 of 2", Wait)) << reference.ScreenText();
    std::vector<std::string> expected[2];
    for (int row = 1; row <= 25; ++row)
        expected[0].push_back(Row(reference, row));
    reference.Send("+");
    ASSERT_TRUE(reference.WaitForText(7, "Record No. 2 of 2", Wait)) << reference.ScreenText();
    for (int row = 1; row <= 25; ++row)
        expected[1].push_back(Row(reference, row));
    reference.Send("q");
    reference.WaitExit(Wait);

    const std::string tmux =
        "env -u TMUX LC_ALL=C.UTF-8 tmux -u -f /dev/null -S '" + dir.File("tmux.sock") + "' ";
    std::string start = tmux + "new-session -d -x 80 -y 25 \"cd '" + dir.Path() +
                        "' && exec env TERM=tmux-256color TZ=UTC '" + TARV_BINARY + "'\"";
    ASSERT_EQ(system(start.c_str()), 0) << start;
    // The server goes with the test, however it ends.
    struct Server {
        std::string Kill;
        ~Server() { Capture(Kill); }
    } server{tmux + "kill-server"};
    auto screen = [&] { return Lines(Capture(tmux + "capture-pane -p")); };
    auto waitFor = [&](const std::string& record) {
        for (int tries = 0; tries < 100; ++tries) {
            std::vector<std::string> lines = screen();
            if (lines.size() >= 7 && lines[6] == record)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return screen();
    };
    std::vector<std::string> shown[2];
    shown[0] = waitFor("Record No. 1 of 2");
    Capture(tmux + "send-keys +");
    shown[1] = waitFor("Record No. 2 of 2");
    for (int k = 0; k < 2; ++k) {
        ASSERT_GE(shown[k].size(), 25u) << k;
        for (int row = 0; row < 25; ++row) {
            // The clock's seconds may differ between the two runs.
            size_t keep = row == 24 ? 65 : std::string::npos;
            EXPECT_EQ(shown[k][row].substr(0, keep), expected[k][row].substr(0, keep))
                << "screen " << k << " row " << row + 1;
        }
    }
}

}  // namespace
