// The real program in a pseudo-terminal: start-up, the browse screen and its
// keys, the clock, the fatal start-up error, the exit screen, the ways out,
// waiting for a file another program holds, and damaged area files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/area_table.h"
#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/tarv_session.h"

namespace {

using namespace tarv_e2e;

// The limit in milliseconds for one expected change or exit. It is an upper bound, so a quick run
// does not spend it. The sharing tests pass longer limits, since there tarv itself may wait about
// this long for the file.
constexpr int Wait = 10000;

// Values are in the field order of Area: description, download path, upload path, level, preview
// flag, access flag. The paths cover one closing backslash, a blank inside, two closing
// backslashes and a lone backslash, and each flag is set in a different record. The rows expected
// below are derived from these values, so a change here must be carried through the tests.
const std::vector<Area> ThreeAreas = {
    {"General Utilities", "C:\\KORVANTE\\FILES\\UTILS\\", "C:\\KORVANTE\\UPLOAD\\", 10, 0, 0},
    {"New Uploads", "C:\\KORVANTE\\NEW FILES\\", "C:\\KORVANTE\\UPLOAD\\\\", 20, 1, 0},
    {"Sysop Only", "D:\\SYSOP\\", "\\", 255, 0, 1},
};

// A time zone in which it is now ten in the morning, so that the clock's
// hour has two digits and no blank before it. A POSIX offset west of
// Greenwich is positive: "X-h" is h hours ahead of UTC.
std::string ZoneWhereItIsTenAm() {
    // The hour is taken once, so the zone stays right only while that hour lasts. A test that
    // starts just before the full hour may see eleven o'clock, which the clock pattern allows for.
    time_t now = time(nullptr);
    struct tm utc {};
    gmtime_r(&now, &utc);
    // Adding 24 keeps the remainder from going negative. At 15 h UTC the offset is (10 - 15 + 24)
    // % 24 = 19, and 15 + 19 = 34 is ten o'clock on the next day; at 8 h it is 26 % 24 = 2. The
    // local date can therefore be a day ahead of UTC, and the test checks only the form of the
    // date.
    return "TARVTEST-" + std::to_string((10 - utc.tm_hour + 24) % 24);
}

// Checks the whole first screen cell by cell. Columns and rows count from 1, and the colours are
// PC numbers that IsColour turns into palette indexes: PC 14 is ansi[6] + 8 = 11.
TEST(Browse, ShowsBannerFieldsMenuAndClock) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir, {}, {{"TZ", ZoneWhereItIsTenAm()}})) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    // The clock is painted by the idle hook once the loop waits.
    ASSERT_TRUE(
        s.WaitFor([&] { return Cells(s, 66, 25, 13).find("m.") != std::string::npos; }, Wait))
        << s.ScreenText();

    EXPECT_EQ(s.CellGlyph(1, 1), "╔");
    EXPECT_EQ(s.CellGlyph(80, 5), "╝");
    EXPECT_EQ(Cells(s, 9, 2, 19), "-» TARV.EXE v2.0 «-");
    EXPECT_EQ(Cells(s, 9, 3, 19), " Manage KORVANTE's ");
    EXPECT_EQ(Cells(s, 12, 4, 13), " TARVREA.DAT ");
    EXPECT_TRUE(IsColour(s.Colours(10, 2).Fg, 14));
    EXPECT_TRUE(IsColour(s.Colours(10, 2).Bg, 1));
    EXPECT_TRUE(IsColour(s.Colours(1, 1).Fg, 12));
    EXPECT_TRUE(IsColour(s.Colours(1, 1).Bg, 1));
    EXPECT_NE(s.RowText(2).find("tarv - area table editor for Linux"), std::string::npos);
    EXPECT_NE(s.RowText(3).find("Manual page: man tarv"), std::string::npos);
    // The date changes from run to run, so it is matched by form in row 4. The text that matched
    // is then searched for on the screen, which gives the column where its colour can be read.
    std::smatch date;
    std::string row4 = s.RowText(4);
    ASSERT_TRUE(std::regex_search(row4, date,
                                  std::regex("([A-Z][a-z]+day) ([A-Z][a-z]+) "
                                             "(\\d{1,2}), (\\d{4})")))
        << row4;
    tarv_e2e::Position at;
    ASSERT_TRUE(s.FindText(date.str(0), at));
    EXPECT_EQ(at.Row, 4);
    EXPECT_GT(at.Column, 40);
    EXPECT_TRUE(IsColour(s.Colours(at.Column, 4).Fg, 14));

    EXPECT_TRUE(IsColour(s.Colours(1, 7).Fg, 10));
    EXPECT_EQ(Row(s, 8), "");
    // The record holds this path with a closing backslash, and the screen shows it without one.
    // Row drops blanks at the right, so the comparison does not tell whether the line was padded.
    EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\KORVANTE\\FILES\\UTILS");
    EXPECT_EQ(Row(s, 10), "Upload Path....... : C:\\KORVANTE\\UPLOAD");
    EXPECT_EQ(Row(s, 11), "Area Description.. : General Utilities");
    EXPECT_EQ(Row(s, 12), "Area Security..... : 10");
    EXPECT_EQ(Row(s, 13), "Area Access....... : Equal To Or Greater Than User Security");
    EXPECT_EQ(Row(s, 14), "Preview Area...... : No");
    EXPECT_TRUE(IsColour(s.Colours(1, 9).Fg, 15));
    // Rows 15 to 17, between the fields and the menu, stay blank while browsing. Other tests check
    // them too, to show that no message or prompt was left there.
    for (int row = 15; row <= 17; ++row)
        EXPECT_EQ(Row(s, row), "") << row;

    EXPECT_EQ(Cells(s, 24, 18, 33), "»»» KORVANTE File System Menu «««");
    EXPECT_TRUE(IsColour(s.Colours(30, 18).Fg, 14));
    EXPECT_EQ(Row(s, 19),
              "   <+>................ Next Area                 <->............ Previous Area");
    EXPECT_EQ(Row(s, 20),
              "   <D>............ Download Path                 <U>.............. Upload Path");
    EXPECT_EQ(Row(s, 21),
              "   <F>......... Area Description                 <S>............ Area Security");
    EXPECT_EQ(Row(s, 22),
              "   <&>.............. Area Access                 <T>...... Toggle Preview Area");
    EXPECT_EQ(Row(s, 23),
              "   <A>............. Add New Area                 <P>............... Purge Area");
    EXPECT_EQ(Row(s, 24),
              "   <R>............ Record Number                 <I>.............. Insert Area");
    // Row 25 also holds the running clock, so only its first 32 columns are compared here. Columns
    // 33 to 65 are checked to be blank further down.
    EXPECT_EQ(s.RowText(25).substr(0, 32), "   <Q>..................... Quit");
    EXPECT_TRUE(IsColour(s.Colours(5, 25).Fg, 15));

    // Ten or eleven o'clock (the hour may turn meanwhile): 13 characters
    // that fill columns 66 to 78 exactly.
    std::string clock = Cells(s, 66, 25, 13);
    // A full match such as "10:05:09 a.m." is 8 + 1 + 4 = 13 characters. The cells at columns 65
    // and 79 must be blank as well, which shows that the text neither starts earlier nor runs on.
    EXPECT_TRUE(std::regex_match(clock, std::regex("^1[01]:[0-5]\\d:[0-5]\\d a\\.m\\.$")))
        << "\"" << clock << "\"" << s.ScreenText();
    EXPECT_EQ(s.CellGlyph(65, 25), " ");
    EXPECT_EQ(s.CellGlyph(79, 25), " ");
    for (int column = 66; column <= 78; ++column) {
        EXPECT_TRUE(IsColour(s.Colours(column, 25).Fg, 11)) << column;
        EXPECT_TRUE(IsColour(s.Colours(column, 25).Bg, 0)) << column;
    }
    // The idle hook keeps the clock running while the loop waits.
    EXPECT_TRUE(s.WaitFor([&] { return Cells(s, 66, 25, 13) != clock; }, Wait))
        << "clock stopped at " << clock;
    EXPECT_EQ(Cells(s, 33, 25, 33), std::string(33, ' '));
    EXPECT_FALSE(s.CursorVisible());
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

// Starting at record 1 of 3, the steps visit 3, 2, 3, 1 and 2, so each key crosses the end of the
// table once and also makes a plain move.
TEST(Browse, PlusAndMinusWrapBothWays) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    struct Step {
        char key;
        const char* record;
        const char* description;
    } steps[] = {
        {'-', "Record No. 3 of 3", "Area Description.. : Sysop Only"},
        {'-', "Record No. 2 of 3", "Area Description.. : New Uploads"},
        {'+', "Record No. 3 of 3", "Area Description.. : Sysop Only"},
        {'+', "Record No. 1 of 3", "Area Description.. : General Utilities"},
        {'+', "Record No. 2 of 3", "Area Description.. : New Uploads"},
    };
    // Each step waits for its record line before the next key is sent, so a failure names the key
    // that caused it. The checks after the loop rely on the last step leaving record 2 on the
    // screen.
    for (const Step& step : steps) {
        s.SendChar(step.key);
        ASSERT_TRUE(WaitForRecordLine(s, step.record)) << step.key << "\n" << s.ScreenText();
        EXPECT_EQ(Row(s, 11), step.description);
    }
    // Blanks inside a path go, and so does every backslash at its end.
    EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\KORVANTE\\NEWFILES");
    // This upload path is stored with two closing backslashes, and both are gone on the screen.
    EXPECT_EQ(Row(s, 10), "Upload Path....... : C:\\KORVANTE\\UPLOAD");
    EXPECT_EQ(Row(s, 14), "Preview Area...... : Yes");
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 3")) << s.ScreenText();
    // The stored path is a single backslash, so nothing is left of it once closing backslashes are
    // dropped. The expected row ends at the colon because Row also trims the blank behind it.
    EXPECT_EQ(Row(s, 10), "Upload Path....... :");
    EXPECT_EQ(Row(s, 12), "Area Security..... : 255");
    EXPECT_EQ(Row(s, 13), "Area Access....... : Equal To User Security");
    s.Send("\x1B");
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

TEST(Browse, CursorFunctionAndOtherKeysAreIgnored) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    // The keys are sent without waiting in between, because an ignored key gives no change on the
    // screen to wait for. The '+' that follows them all serves as the marker that they have been
    // read.
    for (VTermKey key : {VTERM_KEY_UP, VTERM_KEY_DOWN, VTERM_KEY_LEFT, VTERM_KEY_RIGHT,
                         VTERM_KEY_HOME, VTERM_KEY_END, VTERM_KEY_PAGEUP, VTERM_KEY_PAGEDOWN,
                         VTERM_KEY_INS, VTERM_KEY_DEL, VTERM_KEY_ENTER, VTERM_KEY_TAB}) {
        s.SendKey(key);
    }
    for (int f = 1; f <= 12; ++f)
        s.SendKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(f)));
    s.SendChar('x', VTERM_MOD_ALT);
    s.Send("zZ9 =*");
    // The screen the loop shows after each ignored key is the same one.
    s.SendChar('+');
    // One '+' from record 1 reaches record 2 only if no earlier key moved the record. If one of
    // them had ended the program or opened a prompt, this line would not appear either.
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 3")) << s.ScreenText();
    EXPECT_EQ(Row(s, 16), "");
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

TEST(Browse, RecordIsRereadOnEveryPass) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    std::vector<Area> changed = ThreeAreas;
    changed[0].Description = "Changed By The Host";
    changed[0].Security = 77;
    // The file is rewritten while tarv waits for a key, with the same number of records, so the
    // count in the record line stays 3.
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(changed)));
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 3")) << s.ScreenText();
    s.SendChar('-');
    // The wait is for the description itself and not for the record line, since the new text is
    // what proves that record 1 was read from the file again and not kept from its first display.
    ASSERT_TRUE(s.WaitForText(11, "Area Description.. : Changed By The Host", Wait))
        << s.ScreenText();
    EXPECT_EQ(Row(s, 12), "Area Security..... : 77");
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

// With no records the keys still follow the wrap rule. '-' from record 1 goes to the last record,
// whose number is the count, here 0, and '+' from 0 goes back to 1. The file must still be empty
// afterwards.
TEST(Browse, EmptyFileShowsOneOfZeroThenZeroOfZero) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", ""));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 0")) << s.ScreenText();
    s.SendChar('-');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 0 of 0")) << s.ScreenText();
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 0")) << s.ScreenText();
    s.SendChar('Q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), "");
}

TEST(Browse, FileFoundWhateverTheCaseOfItsName) {
    for (const char* name : {"tarvrea.dat", "TarvRea.Dat"}) {
        // Each spelling gets a folder of its own, so the file under test is the only candidate
        // there. Linux file names usually differ by case, so opening the upper-case name alone
        // would not find these files.
        TempDir dir;
        ASSERT_TRUE(dir.Write(name, FileBytes({ThreeAreas[1]})));
        Session s;
        ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 1")) << name << "\n" << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : New Uploads");
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0);
    }
}

// A directory with the right name counts as missing, just as an absent file does, and so does a
// folder that holds only some other file.
TEST(StartUp, MissingAreaFileIsFatal) {
    struct Case {
        const char* what;
        void (*make)(const TempDir&);
    } cases[] = {
        {"nothing there", [](const TempDir&) {}},
        {"a directory of that name",
         [](const TempDir& dir) { std::filesystem::create_directory(dir.File("TARVREA.DAT")); }},
        {"another file only", [](const TempDir& dir) { dir.Write("TARVREA.BAK", "x"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir);
        Session s;
        // The shell outlives tarv and prints a line with the terminal state and the exit code.
        // Waiting for "RC=" therefore means that tarv has ended and the screen is final.
        ASSERT_TRUE(StartTarvInShell(s, dir)) << s.Error();
        ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << c.what << "\n" << s.ScreenText();
        // On its own line below the banner, the shell's next line below it.
        EXPECT_EQ(Row(s, 6), "TARVREA.DAT not found!") << c.what << "\n" << s.ScreenText();
        EXPECT_EQ(Row(s, 7), "TTY SAME RC=1") << c.what << "\n" << s.ScreenText();
        EXPECT_NE(s.RowText(4).find(" TARVREA.DAT "), std::string::npos) << s.ScreenText();
        EXPECT_GE(s.BellCount(), 1) << c.what;
        EXPECT_TRUE(s.ContainsText("TTY SAME RC=1")) << c.what << "\n" << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("Record No.")) << c.what;
    }
}

TEST(Exit, QuitKeysShowTheExitScreen) {
    for (const char* key : {"Q", "q", "\x1B"}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Session s;
        ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
        // The key goes out as raw bytes, so the last case is a lone escape byte. It has to be
        // taken as the Esc key although the same byte also begins the sequences of cursor and
        // function keys.
        s.Send(key);
        tarv_e2e::ExitStatus status = s.WaitExit(Wait);
        EXPECT_EQ(status.Code, 0) << tarv_e2e::Describe(status);
        EXPECT_EQ(Cells(s, 9, 3, 63),
                  "Thank you for using TARV.EXE to manage your Korvante File Area!")
            << s.ScreenText();
        EXPECT_TRUE(IsColour(s.Colours(9, 3).Fg, 14));
        EXPECT_TRUE(IsColour(s.Colours(9, 3).Bg, 1));
        EXPECT_EQ(s.CellGlyph(1, 1), "░");
        EXPECT_EQ(s.CellGlyph(80, 10), "░");
        EXPECT_TRUE(IsColour(s.Colours(1, 1).Fg, 10));
        EXPECT_NE(s.RowText(5).find("tarv is free software under the MIT licence"),
                  std::string::npos);
        EXPECT_NE(s.RowText(6).find("Documentation: man tarv"), std::string::npos);
        EXPECT_NE(s.RowText(7).find("Keys, settings and exit codes are listed there"),
                  std::string::npos);
        EXPECT_NE(s.RowText(8).find("Report problems through the project's issue tracker"),
                  std::string::npos);
        tarv_e2e::Position at;
        ASSERT_TRUE(s.FindText("tarv is free", at));
        EXPECT_TRUE(IsColour(s.Colours(at.Column, 5).Fg, 12));
        ASSERT_TRUE(s.FindText("Documentation", at));
        EXPECT_TRUE(IsColour(s.Colours(at.Column, 6).Fg, 11));
        EXPECT_TRUE(IsColour(s.Colours(at.Column, 6).Bg, 1));
        for (int row = 11; row <= 25; ++row)
            EXPECT_EQ(Row(s, row), "") << row;
        // The cursor is left at the start of row 13, below the picture, so that a shell prompt
        // does not overwrite it. It must also be visible again, since the browse screen hides it.
        EXPECT_EQ(s.CursorPos().Column, 1);
        EXPECT_EQ(s.CursorPos().Row, 13);
        EXPECT_TRUE(s.CursorVisible());
    }
}

TEST(Exit, TerminalRestoredAfterQuit) {
    for (const char* key : {"q", "\x1B"}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Session s;
        ASSERT_TRUE(StartTarvInShell(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
        s.Send(key);
        ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
        EXPECT_TRUE(s.ContainsText("TTY SAME RC=0")) << s.ScreenText();
        // The shell's line comes where the prompt would, below the frame.
        EXPECT_EQ(Row(s, 13), "TTY SAME RC=0");
    }
}

// Ctrl-C ends the program with code 255 and skips the exit screen, unlike Q and Esc, but the
// terminal settings must still be put back as they were.
TEST(Exit, CtrlCWhileWaitingForAKey) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarvInShell(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    s.Send("\x03");
    ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << s.ScreenText();
    EXPECT_TRUE(s.ContainsText("^C")) << s.ScreenText();
    EXPECT_TRUE(s.ContainsText("TTY SAME RC=255")) << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("Thank you for using")) << s.ScreenText();
}

TEST(Exit, TerminationSignalsRestoreTheTerminal) {
    for (int sig : {SIGTERM, SIGHUP}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Session s;
        ASSERT_TRUE(StartTarvInShell(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
        // The session's own process is the shell here, and tarv is its child. A signal sent to the
        // session's process would hit the shell, and the line with the exit code might never be
        // printed.
        pid_t tarv = ChildOf(s.Pid());
        // This must stop the test before kill: a process number of 0 would signal the test's own
        // process group, and -1 every process it may signal.
        ASSERT_GT(tarv, 0);
        ASSERT_EQ(kill(tarv, sig), 0);
        ASSERT_TRUE(s.WaitForScreenText("RC=", Wait)) << sig << "\n" << s.ScreenText();
        EXPECT_TRUE(s.ContainsText("TTY SAME RC=")) << sig << "\n" << s.ScreenText();
        // Only a zero exit code is ruled out, so the test does not fix which code a signal gives.
        // The check before it already shows that the terminal was restored.
        EXPECT_FALSE(s.ContainsText("TTY SAME RC=0")) << sig << "\n" << s.ScreenText();
    }
}

using SteadyClock = std::chrono::steady_clock;

TEST(Sharing, WaitsWhileAnotherProgramHoldsTheFileBriefly) {
    for (const char* mode : {"denyall", "lockf"}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Holder holder;
        // The holder is started before tarv, so the file is already held when tarv first tries to
        // open it. It keeps the file for 3 seconds.
        ASSERT_TRUE(holder.Start(mode, dir.File("TARVREA.DAT"), 3)) << mode;
        SteadyClock::time_point start = SteadyClock::now();
        Session s;
        ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
        ASSERT_TRUE(s.WaitFor([&] { return Row(s, 7) == "Record No. 1 of 3"; }, 20000))
            << mode << s.ScreenText();
        // The lower bound shows that tarv really waited. It is well under the 3 seconds of the
        // hold because the clock starts only after the holder is running, when part of the hold
        // may be over.
        EXPECT_GT(SecondsSince(start), 1.5) << mode;
        EXPECT_EQ(Row(s, 11), "Area Description.. : General Utilities") << mode;
        EXPECT_FALSE(s.ContainsText("Runtime error")) << mode << s.ScreenText();
        for (int row = 15; row <= 17; ++row)
            EXPECT_EQ(Row(s, row), "") << mode << " row " << row;
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0) << mode;
    }
}

TEST(Sharing, GivesUpWhenTheFileStaysHeld) {
    for (const char* mode : {"denyall", "lockf"}) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
        Holder holder;
        // The hold of 30 seconds outlasts the 25 seconds allowed for the exit below, so tarv
        // cannot pass by getting the file in the end. It has to give up by itself.
        ASSERT_TRUE(holder.Start(mode, dir.File("TARVREA.DAT"), 30)) << mode;
        SteadyClock::time_point start = SteadyClock::now();
        Session s;
        ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
        tarv_e2e::ExitStatus status = s.WaitExit(25000);
        EXPECT_EQ(status.Code, 103) << mode << " " << tarv_e2e::Describe(status);
        // Together with the limit on the exit, this puts the moment of giving up between 9.5 and
        // 25 seconds. An error raised at the first failed open would come too early.
        EXPECT_GT(SecondsSince(start), 9.5) << mode;
        EXPECT_TRUE(s.ContainsText("Runtime error 103 at ")) << mode << "\n" << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("Record No.")) << mode;
    }
}

TEST(DamagedFile, ShownSafelyAndLeftUnchanged) {
    std::vector<Area> areas = ThreeAreas;
    // The bytes include BEL and the sequence ESC [2J, which clears the screen if a terminal
    // receives it raw. The length is given as 9 and covers each byte up to 0x7F.
    areas[1].Description = std::string("\x01\x07\x1B[2J\xAE\xAF\x7F", 9);
    // Both flags get a value that is neither 0 nor 1. The screen is expected to treat them like 0:
    // "No" for the preview and "Equal To Or Greater Than" for the access.
    areas[1].PreviewArea = 2;
    areas[1].AccessEqual = 2;
    std::string bytes = FileBytes(areas);
    // Length bytes past the capacity: 255 in the description and a path.
    bytes[2] = static_cast<char>(255);
    for (int i = 3; i < 43; ++i)
        bytes[i] = static_cast<char>('a' + (i - 3) % 26);
    bytes[43] = static_cast<char>(255);
    for (int i = 44; i < 104; ++i)
        bytes[i] = 'P';
    // A partial record at the end is not counted.
    bytes += std::string(100, 'Z');
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", bytes));

    Session s;
    ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    std::string letters;
    for (int i = 0; i < 40; ++i)
        letters += static_cast<char>('a' + i % 26);
    // All 40 stored letters appear and nothing after them, although the length byte says 255. The
    // length is thus held to the size of the field and does not run on into the path behind it.
    EXPECT_EQ(Row(s, 11), "Area Description.. : " + letters);
    // Text is cut at the edge of the screen.
    EXPECT_EQ(Row(s, 9), "Download Path..... : " + std::string(59, 'P'));
    EXPECT_EQ(Row(s, 10), "Upload Path....... : C:\\KORVANTE\\UPLOAD");

    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 3")) << s.ScreenText();
    EXPECT_EQ(Cells(s, 22, 11, 9), "☺•←[2J«»⌂") << s.ScreenText();
    EXPECT_EQ(Row(s, 13), "Area Access....... : Equal To Or Greater Than User Security");
    EXPECT_EQ(Row(s, 14), "Preview Area...... : No");
    // The escape sequence in the record reached the terminal as glyphs only.
    EXPECT_EQ(Row(s, 7), "Record No. 2 of 3");
    EXPECT_EQ(Cells(s, 9, 2, 19), "-» TARV.EXE v2.0 «-");

    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 3")) << s.ScreenText();
    // The step from record 3 to record 1 shows that the 100 bytes at the end are not offered as a
    // fourth record, and the step back shows the same for '-'.
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    s.SendChar('-');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 3")) << s.ScreenText();
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
    EXPECT_EQ(dir.Read("TARVREA.DAT"), bytes);
}

// A file shorter than one record holds no area; a file with more records
// than a signed 16-bit index reaches is counted up to the last one it
// reaches. Both browse and wrap safely, and neither is written.
TEST(DamagedFile, TruncatedAndOversizedFilesCountWholeRecordsOnly) {
    // The largest signed 16-bit number, and so the last record number that can be reached.
    constexpr size_t Reachable = 32767;
    Area last = ThreeAreas[1];
    last.Description = "Last Reachable Area";
    std::string oversized = FileBytes(ThreeAreas);
    // This makes 40000 whole records and 10 spare bytes, filled with zeros behind the first three
    // areas. Both the surplus records and the spare bytes must be left out of the count.
    oversized.resize(40000 * 256 + 10, '\0');
    // Records count from 1, so number 32767 starts at 32766 * 256 = 8388096. Its own description
    // lets the test tell that the wrap landed exactly there and not on a neighbour.
    oversized.replace((Reachable - 1) * 256, 256, RecordBytes(last));
    struct Case {
        const char* what;
        std::string bytes;
        const char* first;
        const char* previous;     // after "-"
        const char* description;  // row 11 after "-"; nullptr: not checked
    } cases[] = {
        {"truncated", RecordBytes(ThreeAreas[0]).substr(0, 100), "Record No. 1 of 0",
         "Record No. 0 of 0", nullptr},
        {"oversized", oversized, "Record No. 1 of 32767", "Record No. 32767 of 32767",
         "Area Description.. : Last Reachable Area"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.Write("TARVREA.DAT", c.bytes)) << c.what;
        Session s;
        ASSERT_TRUE(StartTarv(s, dir)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, c.first)) << c.what << s.ScreenText();
        s.SendChar('-');
        ASSERT_TRUE(WaitForRecordLine(s, c.previous)) << c.what << s.ScreenText();
        if (c.description != nullptr) {
            EXPECT_EQ(Row(s, 11), c.description) << c.what;
        }
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, c.first)) << c.what << s.ScreenText();
        s.SendChar('q');
        EXPECT_EQ(s.WaitExit(Wait).Code, 0) << c.what;
        // The comparison is made inside EXPECT_TRUE, so a failure prints only the short message
        // and not ten megabytes of file.
        EXPECT_TRUE(dir.Read("TARVREA.DAT") == c.bytes) << c.what << " was written";
    }
}

// Runs tarv outside any terminal, standard input empty; gives its exit code
// and output.
int RunWithoutTerminal(const TempDir& dir, const std::vector<std::string>& args, std::string& out,
                       std::string& err) {
    // The helper reports -2 for a run killed at its deadline and -1 for one ended otherwise than
    // by an exit. A hang or a crash therefore cannot match the exit codes the callers expect.
    PlainRun run = tarv_e2e::RunWithoutTerminal(dir, args);
    out = run.Out;
    err = run.Err;
    return run.Code;
}

TEST(StartUp, WithoutATerminalTheBrowseScreenIsRefused) {
    TempDir dir;
    std::string bytes = FileBytes(ThreeAreas);
    ASSERT_TRUE(dir.Write("TARVREA.DAT", bytes));
    // A blank argument holds no word, so it asks for the browse screen too.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {""}, {" ", "\t"}}) {
        std::string out, err;
        EXPECT_EQ(RunWithoutTerminal(dir, args, out, err), 2);
        EXPECT_EQ(out, "");
        // This check is needed beside the next one: for an empty text, find gives npos and size()
        // - 1 wraps round to the same value, so the next line alone would accept no message at
        // all.
        EXPECT_FALSE(err.empty());
        // The first line feed must be the last character, which means the message is exactly one
        // complete line.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_NE(err.find("terminal"), std::string::npos) << err;
    }
    EXPECT_EQ(dir.Read("TARVREA.DAT"), bytes);
}

// Parameters skip the browse screen only. In a terminal the exit screen still appears, and the
// cursor ends on the same row as after Q.
TEST(StartUp, ParametersSkipTheBrowseScreen) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Session s;
    ASSERT_TRUE(StartTarv(s, dir, {"/a:1", "/s:10"})) << s.Error();
    tarv_e2e::ExitStatus status = s.WaitExit(Wait);
    EXPECT_EQ(status.Code, 0) << tarv_e2e::Describe(status);
    EXPECT_FALSE(s.ContainsText("Record No.")) << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("File System Menu")) << s.ScreenText();
    EXPECT_EQ(Cells(s, 9, 3, 63), "Thank you for using TARV.EXE to manage your Korvante File Area!")
        << s.ScreenText();
    EXPECT_EQ(s.CursorPos().Row, 13);
}

// With parameters no terminal is needed: nothing is drawn, only console text
// lines come out, as plain text.
TEST(StartUp, ParametersWithoutATerminalDrawNothing) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    std::string out, err;
    EXPECT_EQ(RunWithoutTerminal(dir, {"/a:1", "/s:10"}, out, err), 0) << err;
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
    EXPECT_EQ(err, "");

    TempDir empty;
    out.clear();
    EXPECT_EQ(RunWithoutTerminal(empty, {"/a:1", "/s:5"}, out, err), 1);
    // Searching backwards from position 0 can only match at the very start, so nothing may come
    // before the message. It is expected on standard output, together with the bell character, and
    // not on standard error.
    EXPECT_EQ(out.rfind("TARVREA.DAT not found!", 0), 0u) << out;
    EXPECT_NE(out.find('\a'), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
}

TEST(StartUp, RuntimeErrorWithoutATerminalIsOnePlainLine) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("TARVREA.DAT", FileBytes(ThreeAreas)));
    Holder holder;
    ASSERT_TRUE(holder.Start("denyall", dir.File("TARVREA.DAT"), 30));
    std::string out, err;
    // Giving up on the held file must happen within the helper's own deadline of 30 seconds, or
    // the code would be -2. The match below covers the whole output, so no other text may surround
    // the error line.
    EXPECT_EQ(RunWithoutTerminal(dir, {"/a:1", "/s:5"}, out, err), 103);
    EXPECT_TRUE(std::regex_match(out, std::regex("Runtime error 103 at [0-9A-F]{4}:[0-9A-F]{4}"
                                                 "\\.\n")))
        << out;
}

TEST(Sample, MakeSampleWritesADozenAreas) {
    TempDir dir;
    std::string folder = dir.File("sample");
    // The quotes keep a folder name with blanks in one piece when the shell splits the command.
    std::string command = std::string(MAKE_SAMPLE_BINARY) + " '" + folder + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string bytes;
    {
        std::ifstream in(folder + "/TARVREA.DAT", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // An assertion and not an expectation, because the loop reads 12 * 256 = 3072 bytes through
    // plain pointers and would run past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 12u * 256u);
    for (int i = 0; i < 12; ++i) {
        const char* record = bytes.data() + i * 256;
        // The level is stored low byte first. The casts to unsigned keep a byte of 128 or more
        // from turning negative: the bytes FF 00 give 255, not -1.
        int security = static_cast<uint8_t>(record[0]) | (static_cast<uint8_t>(record[1]) << 8);
        EXPECT_GE(security, 10) << i;
        EXPECT_LE(security, 255) << i;
        uint8_t pathLength = static_cast<uint8_t>(record[43]);
        // The two length checks stop the test before the length is used as an index. Up to 60 the
        // path stays inside its field, and above 3 there is more than a bare drive root.
        ASSERT_GT(pathLength, 3) << i;
        ASSERT_LE(pathLength, 60) << i;
        // The length byte is at 43, so the last character is at 43 + length. A path of 24
        // characters ends at 67, where a backslash must stand, and 66 must hold something else:
        // exactly one closing backslash.
        EXPECT_EQ(record[43 + pathLength], '\\') << i;
        EXPECT_NE(record[43 + pathLength - 1], '\\') << i;
        for (int f = 167; f < 256; ++f)
            EXPECT_EQ(record[f], 0) << i << " " << f;
    }

    Session s;
    LaunchOptions options;
    options.Argv = {TARV_BINARY};
    // The sample lies in a folder below the temporary one, so tarv is started there directly,
    // without StartTarv, which takes a TempDir.
    options.WorkDir = folder;
    ASSERT_TRUE(s.Start(options)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 12")) << s.ScreenText();
    EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\KORVANTE\\FILES\\UTILS");
    s.SendChar('q');
    EXPECT_EQ(s.WaitExit(Wait).Code, 0);
}

}  // namespace
