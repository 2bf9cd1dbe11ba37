// Characters between the record and the terminal, both ways: no record byte
// reaches an 8-bit terminal as a C1 control, letters typed beyond ASCII are
// stored as their code page bytes, and an ISO-8859-1 locale gets its own
// letters, the stand-ins only for what it lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

constexpr int Wait = 10000;
constexpr int PromptRow = 16;
constexpr int DescriptionRow = 11;

// A description with CSI (0x9B in 8 bits) and a clear-screen after it, DCS
// and another C1 byte; the code page shows them as ¢, É and Ç.
const std::string Hostile =
    "Sale \x9B"
    "2J now \x90 \x80!";

// An ISO-8859-1 locale of our own, made once with localedef into a folder
// that LOCPATH names; empty when the system cannot make one.
const std::string& Latin1LocaleFolder() {
    static TempDir folder;
    static const std::string path = [] {
        if (folder.Path().empty())
            return std::string();
        // localedef ends with 1 for mere warnings: the made locale is what counts.
        std::string command = "localedef -i de_DE -f ISO-8859-1 '" + folder.Path() +
                              "/de_DE.ISO-8859-1' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "localedef: warnings or a failure; the made locale decides\n");
        return folder.Exists("de_DE.ISO-8859-1/LC_CTYPE") ? folder.Path() : std::string();
    }();
    return path;
}

Environment Latin1Locale() {
    return {{"LOCPATH", Latin1LocaleFolder()}, {"LC_ALL", "de_DE.ISO-8859-1"}};
}

#define NEED_LATIN1_LOCALE()                                                                  \
    if (Latin1LocaleFolder().empty())                                                         \
    GTEST_SKIP() << "no ISO-8859-1 locale can be made here (localedef and the locales "       \
                    "package's de_DE source are needed; tools/install-test-deps.sh installs " \
                    "them)"

// The table with the first record's description changed as the editor
// changes it.
std::string WithDescription(const std::string& table, const std::string& text) {
    std::string one = table.substr(0, RecordSize);
    PutString(one, DescriptionAt, text);
    return one + table.substr(RecordSize);
}

// Starts tarv at the board's first record on an 8-bit Latin-1 terminal,
// C1 controls included, with env.
bool StartEightBit(Session& s, const Board& board, Environment env) {
    Environment settings = {{"TARV_DRIVE_C", board.Drive().string()}};
    for (auto& setting : env)
        settings.push_back(std::move(setting));
    LaunchOptions options = TarvLaunch(board.dir, {}, std::move(settings));
    options.Latin1 = true;
    const int count = static_cast<int>(board.Table().size() / RecordSize);
    return s.Start(options) && WaitForRecordLine(s, RecordLine(1, count));
}

// Waits until the whole browse screen, down to the Quit line, has been sent.
bool WaitForMenu(Session& s) {
    return s.WaitFor([&] { return s.Output().find("Quit") != std::string::npos; }, Wait);
}

// The offset of the first byte from 128 to 159 in out, or npos.
size_t FirstC1Byte(const std::string& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x80 && b < 0xA0)
            return i;
    }
    return std::string::npos;
}

bool OpenPrompt(Session& s, char key, const std::string& prompt) {
    s.SendChar(key);
    return s.WaitFor([&] { return s.RowText(PromptRow).rfind(prompt, 0) == 0; }, Wait);
}

// In code page 437 mode on a Linux console the description's 0x9B would be
// CSI and clear the screen: it goes as a stand-in, and so does every byte
// from 128 to 159, while the frames keep their own bytes.
TEST(CodePageTerminal, NoRecordByteActsAsAC1Control) {
    Board board(std::vector<Area>{{Hostile, "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    ASSERT_TRUE(StartEightBit(s, board, {{"TARV_CHARSET", "cp437"}, {"TERM", "linux"}}))
        << s.ScreenText();
    ASSERT_TRUE(WaitForMenu(s)) << s.ScreenText();
    const std::string& out = s.Output();
    EXPECT_EQ(FirstC1Byte(out), std::string::npos) << "a C1 byte at " << FirstC1Byte(out);
    EXPECT_NE(out.find("2J now"), std::string::npos);
    EXPECT_NE(out.find('\xC9'), std::string::npos) << "the frame's own corner byte";
    // The banner drawn before the description still stands.
    EXPECT_NE(s.RowText(2).find("TARV.EXE v2.0"), std::string::npos) << s.ScreenText();
    EXPECT_NE(s.RowText(DescriptionRow).find("2J now"), std::string::npos) << s.ScreenText();
    Quit(s);
}

// A PC-ANSI terminal shows the bytes from 128 to 159 as the code page's
// letters: there they go as themselves.
TEST(CodePageTerminal, PcAnsiTerminalGetsTheCodePageWhole) {
    Board board(std::vector<Area>{{Hostile, "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    Environment env = {
        {"TARV_DRIVE_C", board.Drive().string()}, {"TARV_CHARSET", "cp437"}, {"TERM", "pcansi"}};
    ASSERT_TRUE(s.Start(TarvLaunch(board.dir, {}, env))) << s.Error();
    // This screen is not such a terminal: only the bytes tell.
    ASSERT_TRUE(WaitForMenu(s)) << s.ScreenText();
    EXPECT_NE(s.Output().find(Hostile), std::string::npos);
    s.SendChar('q');
    EXPECT_TRUE(s.WaitExit(Wait).Exited);
}

// Letters typed beyond ASCII in UTF-8 are stored as their code page bytes,
// as /f: stores them; one the code page lacks is refused with the beep.
TEST(TypedLetters, Utf8LettersAreStoredAsCodePageBytes) {
    Board board(std::vector<Area>{{"Old", "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'f', "New Area Description? ")) << s.ScreenText();
    const int bells = s.BellCount();
    s.Send("Caf");
    for (char32_t letter : {U'é', U' ', U'ü', U'£', U'½', U'€', U'░'})
        s.SendChar(letter);
    s.Send("!\r");
    ASSERT_TRUE(s.WaitForText(DescriptionRow, "Area Description.. : Café ü£½░!", Wait))
        << s.ScreenText();
    EXPECT_EQ(s.BellCount(), bells + 1) << "the euro sign is refused";
    EXPECT_EQ(board.Table(), WithDescription(board.Bytes, "Caf\x82 \x81\x9C\xAB\xB0!"));

    // A path takes none: its folder is made on this machine by those bytes.
    ASSERT_TRUE(OpenPrompt(s, 'd', "New Download Path? ")) << s.ScreenText();
    s.Send("C:\\UL");
    s.SendChar(U'é');
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(9, "Download Path..... : C:\\UL", Wait)) << s.ScreenText();
    EXPECT_EQ(s.BellCount(), bells + 2);
    Quit(s);
}

// In an ISO-8859-1 locale the terminal types Latin-1 bytes: é is 0xE9,
// stored as the code page's 0x82; the currency sign has no glyph.
TEST(TypedLetters, LocaleLettersAreStoredAsCodePageBytes) {
    NEED_LATIN1_LOCALE();
    Board board(std::vector<Area>{{"Old", "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    ASSERT_TRUE(StartEightBit(s, board, Latin1Locale())) << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'f', "New Area Description? ")) << s.ScreenText();
    const int bells = s.BellCount();
    s.Send("Gr\xFC\xDF\xE9 \xA3\xBD\xA4\r");
    ASSERT_TRUE(s.WaitFor([&] { return board.Table() != board.Bytes; }, Wait)) << s.ScreenText();
    EXPECT_EQ(board.Table(), WithDescription(board.Bytes, "Gr\x81\xE1\x82 \x9C\xAB"));
    EXPECT_EQ(s.BellCount(), bells + 1) << "the currency sign is refused";
    EXPECT_NE(s.Output().find("Gr\xFC\xDF\xE9 \xA3\xBD"), std::string::npos)
        << "shown back in Latin-1";
    Quit(s);
}

// ISO-8859-1 has « » · ü é: they go as themselves, and no byte the locale
// takes for a control; the shaded frame of the exit screen reads as a frame.
TEST(LocaleGlyphs, Latin1ShowsItsOwnLetters) {
    NEED_LATIN1_LOCALE();
    Board board(std::vector<Area>{{"Gr\x81\x82 \x9B", "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    ASSERT_TRUE(StartEightBit(s, board, Latin1Locale())) << s.ScreenText();
    ASSERT_TRUE(WaitForMenu(s)) << s.ScreenText();
    const std::string& out = s.Output();
    EXPECT_NE(out.find("\xBB\xBB\xBB KORVANTE File System Menu \xAB\xAB\xAB"), std::string::npos);
    EXPECT_NE(out.find("Gr\xFC\xE9 \xA2"), std::string::npos) << "ü é ¢";
    EXPECT_NE(s.RowText(DescriptionRow).find("Grüé ¢"), std::string::npos) << s.ScreenText();
    EXPECT_NE(s.ScreenText().find("»»» KORVANTE File System Menu «««"), std::string::npos)
        << s.ScreenText();

    // The field filler is the middle dot, apart from a typed '.'.
    ASSERT_TRUE(OpenPrompt(s, 'f', "New Area Description? ")) << s.ScreenText();
    s.Send(".");
    ASSERT_TRUE(s.WaitFor([&] { return Cells(s, 23, PromptRow, 3) == ".··"; }, Wait))
        << s.ScreenText();
    s.Send("\x1B");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, PromptRow).empty(); }, Wait)) << s.ScreenText();
    Quit(s);
    EXPECT_EQ(FirstC1Byte(s.Output()), std::string::npos);
    EXPECT_EQ(Row(s, 1), std::string(80, '#')) << s.ScreenText();
    EXPECT_EQ(Row(s, 10), std::string(80, '#')) << s.ScreenText();
    for (int row = 2; row <= 9; ++row) {
        EXPECT_EQ(s.CellGlyph(1, row), "#") << row;
        EXPECT_EQ(s.CellGlyph(80, row), "#") << row;
    }
}

// Plain ASCII: the shaded frame as #, the filler as _, never a typed '.'.
TEST(LocaleGlyphs, AsciiFrameAndFillerReadAsThemselves) {
    Board board(std::vector<Area>{{"Old", "C:\\DL\\", "C:\\UL\\", 10, 0, 0}});
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s, {{"TARV_CHARSET", "ascii"}})) << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'f', "New Area Description? ")) << s.ScreenText();
    s.Send(".");
    ASSERT_TRUE(s.WaitFor([&] { return Cells(s, 23, PromptRow, 3) == ".__"; }, Wait))
        << s.ScreenText();
    s.Send("\x1B");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, PromptRow).empty(); }, Wait)) << s.ScreenText();
    Quit(s);
    EXPECT_EQ(Row(s, 1), std::string(80, '#')) << s.ScreenText();
    EXPECT_EQ(s.CellGlyph(1, 5), "#");
}

}  // namespace
