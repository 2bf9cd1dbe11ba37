// The real program in a pseudo-terminal: the commands that change one field
// of the area on the screen (D, U, F, S, & and T), the path check with its
// pop-up and the directories it makes, each checked on the screen and, byte
// by byte, in the area file on disk. Drive letters are mapped into each
// test's own folder, so nothing is made outside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/tarv_session.h"

namespace {

namespace fs = std::filesystem;
using namespace tarv_e2e;

constexpr int Wait = 10000;
constexpr int PromptRow = 16;

// The folders drive C holds at the start.
const std::vector<std::string> DriveFolders = {"Bbs/Files"};

const std::vector<Area> TwoAreas = {
    {"General Utilities", "C:\\KORVANTE\\FILES\\UTILS\\", "C:\\KORVANTE\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\NEW\\", "C:\\UP\\", 20, 1, 0},
};

// Every entry below folder, as paths relative to it.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.insert(entry.path().lexically_relative(folder).string());
    return entries;
}

// bytes with a string field of one record changed as the editor changes it:
// the length and the characters, nothing behind them.
std::string WithString(std::string bytes, int record, int offset, const std::string& text) {
    std::string one = bytes.substr(record * 256, 256);
    PutString(one, offset, text);
    return bytes.replace(record * 256, 256, one);
}

std::string WithByte(std::string bytes, int record, int offset, uint8_t value) {
    bytes[record * 256 + offset] = static_cast<char>(value);
    return bytes;
}

// Presses key and waits for prompt at the start of the prompt row.
bool OpenPrompt(Session& s, char key, const std::string& prompt) {
    s.SendChar(key);
    return s.WaitFor([&] { return s.RowText(PromptRow).rfind(prompt, 0) == 0; }, Wait);
}

bool PromptRowBlank(Session& s) {
    return s.WaitFor([&] { return Row(s, PromptRow).empty(); }, Wait);
}

// Once the loop has shown the next area and come back, every key sent
// before has been dealt with.
void Resync(Session& s, int count) {
    std::string of = " of " + std::to_string(count);
    s.SendChar('+');
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 7) == "Record No. 2" + of; }, Wait))
        << s.ScreenText();
    s.SendChar('-');
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 7) == "Record No. 1" + of; }, Wait))
        << s.ScreenText();
}

// The pad character 250 shows as a middle dot.
const std::string Pad = "\u00B7";

std::string Pads(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Pad;
    return text;
}

TEST(EditPath, TypedInLowerCaseShowsAndStoresUpperCase) {
    Board board(TwoAreas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'd', "New Download Path? ")) << s.ScreenText();
    // Prompt in magenta on black, then a field of 50 pads in magenta on cyan.
    EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Fg, 5));
    EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Bg, 0));
    EXPECT_EQ(Cells(s, 20, PromptRow, 50), Pads(50));
    EXPECT_TRUE(IsColour(s.Colours(20, PromptRow).Fg, 5));
    EXPECT_TRUE(IsColour(s.Colours(20, PromptRow).Bg, 3));
    EXPECT_TRUE(IsColour(s.Colours(69, PromptRow).Bg, 3));
    EXPECT_EQ(s.CellGlyph(70, PromptRow), " ");
    EXPECT_EQ(s.CursorPos().Column, 20);
    EXPECT_EQ(s.CursorPos().Row, PromptRow);

    s.Send("c:\\bbs\\files\\");
    ASSERT_TRUE(s.WaitFor([&] { return Cells(s, 20, PromptRow, 13) == "C:\\BBS\\FILES\\"; }, Wait))
        << s.ScreenText();
    EXPECT_EQ(Cells(s, 33, PromptRow, 37), Pads(37));
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(9, "Download Path..... : C:\\BBS\\FILES", Wait)) << s.ScreenText();
    EXPECT_TRUE(PromptRowBlank(s)) << s.ScreenText();
    EXPECT_EQ(board.Table(), WithString(board.Bytes, 0, DownloadPathAt, "C:\\BBS\\FILES\\"));
    // The directory was there in another case: nothing new was made.
    EXPECT_EQ(Tree(board.Drive()), (std::set<std::string>{"Bbs", "Bbs/Files"}));
    Quit(s);
}

// One session, each entry checked against the whole file as it should be.
TEST(EditPath, AcceptedEntriesAreStoredWithOneBackslash) {
    struct Case {
        char key;
        const char* typed;
        const char* stored;
        const char* made;  // a directory made in drive C's folder, or nullptr
    } cases[] = {
        {'d', "c:\\bbs\\new", "C:\\BBS\\NEW\\", "Bbs/NEW"},  // under the parent as spelled
        {'d', "C: \\ BBS", "C:\\BBS\\", nullptr},            // blanks go before the check
        {'d', "C:\\", "C:\\", nullptr},
        {'d', "C:\\BBS\\FILES\\\\\\", "C:\\BBS\\FILES\\", nullptr},
        {'u', "C:\\TOP", "C:\\TOP\\", "TOP"},
        {'u', "C:\\TOP\\SUB", "C:\\TOP\\SUB\\", "TOP/SUB"},
        {'U', "c:\\bbs", "C:\\BBS\\", nullptr},
        // "/" separates levels as a backslash does, and is stored as one.
        {'d', "c:/bbs/files/", "C:\\BBS\\FILES\\", nullptr},
        {'u', "C:/TOP/NEXT", "C:\\TOP\\NEXT\\", "TOP/NEXT"},
    };
    Board board(TwoAreas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    std::string expected = board.Bytes;
    std::set<std::string> tree = Tree(board.Drive());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool upload = c.key == 'u' || c.key == 'U';
        ASSERT_TRUE(OpenPrompt(s, c.key, upload ? "New Upload Path? " : "New Download Path? "))
            << s.ScreenText();
        if (upload) {
            EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Fg, 11));
            EXPECT_TRUE(IsColour(s.Colours(18, PromptRow).Fg, 11));
            EXPECT_TRUE(IsColour(s.Colours(18, PromptRow).Bg, 5));
            EXPECT_EQ(Cells(s, 18, PromptRow, 50), Pads(50));
        }
        s.Send(std::string(c.typed) + "\r");
        std::string shown = std::string(c.stored).substr(0, std::string(c.stored).size() - 1);
        int row = upload ? 10 : 9;
        std::string label = upload ? "Upload Path....... : " : "Download Path..... : ";
        ASSERT_TRUE(s.WaitFor([&] { return Row(s, row) == RightTrimmed(label + shown); }, Wait))
            << s.ScreenText();
        EXPECT_TRUE(PromptRowBlank(s));
        expected = WithString(expected, 0, upload ? UploadPathAt : DownloadPathAt, c.stored);
        EXPECT_EQ(board.Table(), expected);
        if (c.made != nullptr)
            tree.insert(c.made);
        EXPECT_EQ(Tree(board.Drive()), tree);
    }
    Quit(s);
    // Nothing appeared beside the drive's folder.
    std::set<std::string> top;
    for (const auto& entry : fs::directory_iterator(board.Folder()))
        top.insert(entry.path().filename().string());
    EXPECT_EQ(top, (std::set<std::string>{"TARVREA.DAT", "c"}));
}

// The pop-up's frame, text and colours over the prompt row.
void ExpectInvalidPathPopUp(const Session& s) {
    EXPECT_EQ(s.CellGlyph(25, 15), "╔");
    EXPECT_EQ(s.CellGlyph(55, 15), "╗");
    EXPECT_EQ(s.CellGlyph(25, 17), "╚");
    EXPECT_EQ(s.CellGlyph(55, 17), "╝");
    EXPECT_EQ(s.CellGlyph(40, 15), "═");
    EXPECT_EQ(s.CellGlyph(25, 16), "║");
    EXPECT_EQ(s.CellGlyph(24, 16), " ");
    EXPECT_EQ(s.CellGlyph(56, 15), " ");
    // Light green on red with the blink bit: background 12.
    EXPECT_TRUE(IsColour(s.Colours(25, 15).Fg, 10));
    EXPECT_TRUE(IsColour(s.Colours(25, 15).Bg, 4));
    EXPECT_TRUE(s.Blink(25, 15));
    EXPECT_EQ(Cells(s, 26, 16, 3), "   ");
    EXPECT_TRUE(s.Blink(27, 16));
    EXPECT_EQ(Cells(s, 29, 16, 23), "Invalid Path Specified!");
    for (int column = 29; column <= 51; ++column) {
        EXPECT_TRUE(IsColour(s.Colours(column, 16).Fg, 13)) << column;
        EXPECT_TRUE(IsColour(s.Colours(column, 16).Bg, 4)) << column;
        EXPECT_FALSE(s.Blink(column, 16)) << column;
    }
    EXPECT_EQ(Cells(s, 52, 16, 3), "   ");
}

bool PopUpShown(Session& s) {
    return s.WaitFor([&] { return Cells(s, 29, 16, 23) == "Invalid Path Specified!"; }, Wait);
}

bool PopUpGone(Session& s) {
    return s.WaitFor([&] { return Row(s, 15).empty() && Row(s, 16).empty() && Row(s, 17).empty(); },
                     Wait);
}

TEST(EditPath, RefusedEntriesShowThePopUpAndChangeNothing) {
    const char* refused[] = {
        "\\BBS\\FILES",         // no drive letter, though the folder is there
        "FILES",                //
        "C:\\A:B",              // a colon past the second character
        "Q:\\X",                // a drive that does not exist
        "E:\\X",                // a drive whose folder is missing
        "C:\\NONE\\SUB",        // a missing parent
        "C:\\..\\ESCAPE",       // above the drive's root
        "C:\\BBS\\..\\..\\UP",  //
        "C:\\FILE.TXT",         // a file of that name
        "C:\\A*B",              // a character no name holds
    };
    Board board(TwoAreas, DriveFolders);
    ASSERT_TRUE(board.dir.Write("c/FILE.TXT", "x"));
    std::set<std::string> tree = Tree(board.Folder());
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s, {{"TARV_DRIVE_E", (board.Folder() / "missing").string()}}))
        << s.ScreenText();
    bool first = true;
    for (const char* typed : refused) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(OpenPrompt(s, 'd', "New Download Path? ")) << s.ScreenText();
        int bells = s.BellCount();
        s.Send(std::string(typed) + "\r");
        ASSERT_TRUE(PopUpShown(s)) << s.ScreenText();
        // Two tones, each a bell on a terminal without a speaker of its own.
        EXPECT_GE(s.BellCount(), bells + 2);
        if (first) {
            ExpectInvalidPathPopUp(s);
            // Left alone, it goes by itself after the wait.
            ASSERT_TRUE(PopUpGone(s)) << s.ScreenText();
            first = false;
        } else {
            // A key ends it early and is used up: this q does not quit.
            s.SendChar('q');
            ASSERT_TRUE(PopUpGone(s)) << s.ScreenText();
        }
        EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\KORVANTE\\FILES\\UTILS");
        EXPECT_EQ(board.Table(), board.Bytes);
        EXPECT_EQ(Tree(board.Folder()), tree);
    }
    Resync(s, 2);
    Quit(s);
    EXPECT_EQ(board.Table(), board.Bytes);
    EXPECT_EQ(Tree(board.Folder()), tree);
}

// A path on another drive, refused or accepted, leaves the area file's
// folder current: the next read and write reach the area file, not the
// look-alike on that drive.
TEST(EditPath, AnotherDriveLeavesTheAreaFileReachable) {
    Board board(TwoAreas, DriveFolders);
    fs::path other = board.Folder() / "d";
    fs::create_directory(other);
    std::vector<Area> decoyAreas = TwoAreas;
    decoyAreas[0].Description = "Decoy On Drive D";
    std::string decoy = FileBytes(decoyAreas);
    ASSERT_TRUE(board.dir.Write("d/TARVREA.DAT", decoy));
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s, {{"TARV_DRIVE_D", other.string()}})) << s.ScreenText();

    ASSERT_TRUE(OpenPrompt(s, 'd', "New Download Path? ")) << s.ScreenText();
    s.Send("D:\\NONE\\SUB\r");
    ASSERT_TRUE(PopUpShown(s)) << s.ScreenText();
    s.SendChar('x');
    ASSERT_TRUE(PopUpGone(s)) << s.ScreenText();
    EXPECT_FALSE(fs::exists(other / "NONE"));
    s.SendChar('&');
    ASSERT_TRUE(s.WaitForText(13, "Area Access....... : Equal To User Security", Wait))
        << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : General Utilities");
    std::string expected = WithByte(board.Bytes, 0, AccessEqualAt, 1);
    EXPECT_EQ(board.Table(), expected);

    // Accepted by making it current, which is undone at once.
    ASSERT_TRUE(OpenPrompt(s, 'd', "New Download Path? ")) << s.ScreenText();
    s.Send("d:\\\r");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 9) == "Download Path..... : D:"; }, Wait))
        << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : General Utilities");
    expected = WithString(expected, 0, DownloadPathAt, "D:\\");
    EXPECT_EQ(board.Table(), expected);
    s.SendChar('+');
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : New Uploads", Wait)) << s.ScreenText();
    Quit(s);
    EXPECT_EQ(board.dir.Read("d/TARVREA.DAT"), decoy);
}

TEST(EditDescription, StoredAsTypedAndEmptyKeepsTheOld) {
    Board board(TwoAreas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    const std::string prompt = "New Area Description? ";

    ASSERT_TRUE(OpenPrompt(s, 'f', prompt)) << s.ScreenText();
    EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Fg, 10));
    EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Bg, 0));
    EXPECT_EQ(Cells(s, 23, PromptRow, 40), Pads(40));
    EXPECT_TRUE(IsColour(s.Colours(23, PromptRow).Fg, 10));
    EXPECT_TRUE(IsColour(s.Colours(23, PromptRow).Bg, 1));
    EXPECT_EQ(s.CellGlyph(63, PromptRow), " ");
    s.Send("mIxEd Case & [Symbols] ~!\r");
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : mIxEd Case & [Symbols] ~!", Wait))
        << s.ScreenText();
    EXPECT_TRUE(PromptRowBlank(s));
    std::string expected = WithString(board.Bytes, 0, DescriptionAt, "mIxEd Case & [Symbols] ~!");
    EXPECT_EQ(board.Table(), expected);

    // Three blanks are a description.
    ASSERT_TRUE(OpenPrompt(s, 'F', prompt)) << s.ScreenText();
    s.Send("   \r");
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 11) == "Area Description.. :"; }, Wait))
        << s.ScreenText();
    expected = WithString(expected, 0, DescriptionAt, "   ");
    EXPECT_EQ(board.Table(), expected);

    // Enter on the empty field, and Esc after typing, keep it.
    ASSERT_TRUE(OpenPrompt(s, 'f', prompt)) << s.ScreenText();
    s.Send("\r");
    ASSERT_TRUE(PromptRowBlank(s)) << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'f', prompt)) << s.ScreenText();
    s.Send("Not This");
    ASSERT_TRUE(s.WaitFor([&] { return Cells(s, 23, PromptRow, 8) == "Not This"; }, Wait));
    s.Send("\x1B");
    ASSERT_TRUE(PromptRowBlank(s)) << s.ScreenText();
    Resync(s, 2);
    EXPECT_EQ(board.Table(), expected);

    // Letters beyond ASCII are no commands: é would move the cursor left, à
    // accept the field and á empty it. They are stored as their code page
    // bytes.
    ASSERT_TRUE(OpenPrompt(s, 'f', prompt)) << s.ScreenText();
    s.Send(
        "Ab\xC3\xA9"
        "c\xC3\xA0"
        "d\xC3\xA1"
        "e\xE2\x96\x91\r");
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : Abécàdáe░", Wait)) << s.ScreenText();
    EXPECT_EQ(board.Table(), WithString(expected, 0, DescriptionAt,
                                        "Ab\x82"
                                        "c\x85"
                                        "d\xA0"
                                        "e\xB0"));
    Quit(s);
}

// Code page characters in a stored description show as their glyphs and
// travel unchanged through a later write of the record.
TEST(EditDescription, CodePageGlyphsAreShownAndKept) {
    std::vector<Area> areas = TwoAreas;
    areas[0].Description = "\x01\x82\xB0\xC9\xFE\xAF\xAE\x7F";
    Board board(areas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    EXPECT_EQ(Cells(s, 22, 11, 8), "☺é░╔■»«⌂") << s.ScreenText();
    ASSERT_TRUE(OpenPrompt(s, 'f', "New Area Description? ")) << s.ScreenText();
    s.Send("\x1B");
    ASSERT_TRUE(PromptRowBlank(s)) << s.ScreenText();
    s.SendChar('&');
    ASSERT_TRUE(s.WaitForText(13, "Area Access....... : Equal To User Security", Wait))
        << s.ScreenText();
    EXPECT_EQ(Cells(s, 22, 11, 8), "☺é░╔■»«⌂");
    EXPECT_EQ(board.Table(), WithByte(board.Bytes, 0, AccessEqualAt, 1));
    Quit(s);
}

TEST(EditSecurity, ZeroEmptyAndEscKeepTheLevelAValueIsStoredLittleEndian) {
    Board board(TwoAreas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    const std::string prompt = "New Security Level for Area? ";
    for (const char* keep : {"\r", "\x1B", "0\r", "000\r"}) {
        SCOPED_TRACE(keep[0] == '\x1B' ? "Esc" : keep);
        ASSERT_TRUE(OpenPrompt(s, 's', prompt)) << s.ScreenText();
        EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Fg, 9));
        EXPECT_EQ(Cells(s, 30, PromptRow, 3), Pads(3));
        EXPECT_TRUE(IsColour(s.Colours(30, PromptRow).Fg, 9));
        EXPECT_TRUE(IsColour(s.Colours(30, PromptRow).Bg, 2));
        EXPECT_EQ(s.CellGlyph(33, PromptRow), " ");
        s.Send(keep);
        ASSERT_TRUE(PromptRowBlank(s)) << s.ScreenText();
        Resync(s, 2);
        EXPECT_EQ(board.Table(), board.Bytes);
    }

    // -5 is out of range: the field layer's message on the row below, then
    // the field again with the wrong text for mending.
    ASSERT_TRUE(OpenPrompt(s, 's', prompt)) << s.ScreenText();
    s.Send("-5\r");
    const std::string message =
        "Error value must be in the range 0 to 999 - press any key to resume";
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 17).find(message) != std::string::npos; }, Wait))
        << s.ScreenText();
    s.SendChar('x');
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 17).empty(); }, Wait)) << s.ScreenText();
    EXPECT_EQ(Cells(s, 30, PromptRow, 3), "-5" + Pad);
    EXPECT_EQ(board.Table(), board.Bytes);
    s.Send(
        "\x7f\x7f"
        "513\r");
    ASSERT_TRUE(s.WaitForText(12, "Area Security..... : 513", Wait)) << s.ScreenText();
    EXPECT_TRUE(PromptRowBlank(s));
    std::string expected = WithByte(WithByte(board.Bytes, 0, SecurityAt, 0x01), 0, 1, 0x02);
    EXPECT_EQ(board.Table(), expected);

    // 1000 does not fit: the fourth digit replaces the third.
    ASSERT_TRUE(OpenPrompt(s, 's', prompt)) << s.ScreenText();
    s.Send("1009\r");
    ASSERT_TRUE(s.WaitForText(12, "Area Security..... : 109", Wait)) << s.ScreenText();
    expected = WithByte(WithByte(board.Bytes, 0, SecurityAt, 109), 0, 1, 0);
    EXPECT_EQ(board.Table(), expected);
    Quit(s);
}

TEST(Toggles, EachPressFlipsTheFlagByteOnly) {
    struct Case {
        char key;
        int offset;
        int row;
        const char* on;  // the row's text when the byte is 1
        const char* off;
    } toggles[] = {
        {'&', AccessEqualAt, 13, "Area Access....... : Equal To User Security",
         "Area Access....... : Equal To Or Greater Than User Security"},
        {'t', PreviewAreaAt, 14, "Preview Area...... : Yes", "Preview Area...... : No"},
    };
    for (const Case& toggle : toggles) {
        for (uint8_t start : {0, 1, 2}) {
            SCOPED_TRACE(std::string(1, toggle.key) + " from " + std::to_string(start));
            std::vector<Area> areas = TwoAreas;
            areas[0].AccessEqual = toggle.offset == AccessEqualAt ? start : 0;
            areas[0].PreviewArea = toggle.offset == PreviewAreaAt ? start : 0;
            Board board(areas, DriveFolders);
            Session s;
            ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
            std::string expected = board.Bytes;
            uint8_t value = start;
            for (int press = 0; press < 2; ++press) {
                value = value == 1 ? 0 : 1;
                s.SendChar(toggle.key);
                ASSERT_TRUE(s.WaitForText(toggle.row, value == 1 ? toggle.on : toggle.off, Wait))
                    << s.ScreenText();
                expected = WithByte(expected, 0, toggle.offset, value);
                EXPECT_EQ(board.Table(), expected) << "press " << press + 1;
            }
            // 0 and 1 come back after two presses; 2 became 1, then 0.
            EXPECT_EQ(static_cast<uint8_t>(board.Table()[toggle.offset]), start == 1 ? 1 : 0);
            EXPECT_EQ(Row(s, PromptRow), "");
            Quit(s);
        }
    }
}

// With no whole record read, the screen shows a stale or partial record: no
// command asks about it, and nothing is written.
TEST(EditCommands, DoNothingWithoutAWholeRecord) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than a record", RecordBytes(TwoAreas[0]).substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", c.bytes));
        fs::create_directory(dir.File("c"));
        Session s;
        ASSERT_TRUE(StartTarv(s, dir, {}, {{"TARV_DRIVE_C", dir.File("c")}})) << s.Error();
        ASSERT_TRUE(s.WaitForText(7, "Record No. 1 of 0", Wait)) << s.ScreenText();
        // Were any of them to ask, the keys after it would be typed into
        // its field and the "-" would never reach the loop.
        s.Send("dufs&tC:\\X\r");
        s.SendChar('-');
        ASSERT_TRUE(s.WaitForText(7, "Record No. 0 of 0", Wait)) << s.ScreenText();
        s.Send("DUFS&T");
        s.SendChar('+');
        ASSERT_TRUE(s.WaitForText(7, "Record No. 1 of 0", Wait)) << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("?")) << s.ScreenText();  // no prompt was shown
        EXPECT_EQ(Row(s, PromptRow), "");
        Quit(s);
        EXPECT_EQ(dir.Read("TARVREA.DAT"), c.bytes);
        EXPECT_TRUE(fs::is_empty(dir.File("c")));
    }
}

// The new-area dialogue asks each value in the colours of the same field's
// edit question: the question on black, the answer field on its own colour.
TEST(NewAreaDialogue, EachQuestionInItsFieldsColours) {
    Board board(TwoAreas, DriveFolders);
    Session s;
    ASSERT_TRUE(board.StartAtFirst(s)) << s.ScreenText();
    const struct {
        const char* prompt;
        int fg;
        int fieldBg;
        const char* answer;
    } questions[] = {
        {"Download Path for New Area? ", 5, 3, "C:\\BBS\\FILES\r"},
        {"Upload Path for New Area? ", 11, 5, "C:\\BBS\\FILES\r"},
        {"Description for New Area? ", 10, 1, "New\r"},
        {"Security Level for New Area? ", 9, 2, "5\r"},
    };
    s.SendChar('a');
    for (const auto& q : questions) {
        ASSERT_TRUE(s.WaitFor([&] { return s.RowText(PromptRow).rfind(q.prompt, 0) == 0; }, Wait))
            << q.prompt << "\n"
            << s.ScreenText();
        const int field = static_cast<int>(std::string(q.prompt).size()) + 1;
        EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Fg, q.fg)) << q.prompt;
        EXPECT_TRUE(IsColour(s.Colours(1, PromptRow).Bg, 0)) << q.prompt;
        EXPECT_TRUE(IsColour(s.Colours(field, PromptRow).Fg, q.fg)) << q.prompt;
        EXPECT_TRUE(IsColour(s.Colours(field, PromptRow).Bg, q.fieldBg)) << q.prompt;
        s.Send(q.answer);
    }
    EXPECT_TRUE(s.WaitForScreenText("Record No. 3 of 3", Wait)) << s.ScreenText();
    Quit(s);
}

}  // namespace
