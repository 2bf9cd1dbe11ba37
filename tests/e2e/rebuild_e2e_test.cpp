// The real program's add, insert, purge and jump commands in a
// pseudo-terminal: the dialogue on the screen, the area file and its scratch
// copy checked byte for byte on disk, other programs holding or growing the
// table meanwhile, and the ways the program can end in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/e2e/area_test_support.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/holder.h"
#include "tests/e2e/tarv_session.h"

namespace {

using tarv_e2e::Board;
using tarv_e2e::Cells;
using tarv_e2e::Holder;
using tarv_e2e::IsColour;
using tarv_e2e::JoinRecords;
using tarv_e2e::PutString;
using tarv_e2e::Quit;
using tarv_e2e::RecordSize;
using tarv_e2e::Row;
using tarv_e2e::SameBytes;
using tarv_e2e::Session;
using tarv_e2e::TempDir;
using tarv_e2e::WaitForPrompt;
using tarv_e2e::WaitForRecordLine;
namespace fs = std::filesystem;

// Milliseconds, and an upper bound only: the waits below return as soon as their condition holds,
// so a passing run does not spend this time.
constexpr int Wait = 10000;
constexpr const char* AreaFile = "TARVREA.DAT";
// The link tests look for this name in two folders, beside the link and beside the real table.
constexpr const char* ScratchFile = "TARVREA.$$$";

constexpr const char* PositionPrompt = "Insert Before Which Area? ";
constexpr const char* DownloadPrompt = "Download Path for New Area? ";
constexpr const char* UploadPrompt = "Upload Path for New Area? ";
constexpr const char* DescriptionPrompt = "Description for New Area? ";
constexpr const char* SecurityPrompt = "Security Level for New Area? ";
constexpr const char* PurgePrompt = "Area to Delete? ";
constexpr const char* ConfirmPrompt = "DELETE THIS AREA? ";
constexpr const char* JumpPrompt = "Find Area Number? ";

// Area k (from 1) as the host stores it. Every byte the fields do not set
// follows a pattern of the record's own, so its filler and the bytes behind
// each string's length tell it from every other record.
std::string Record(int k) {
    std::string record(RecordSize, '\0');
    // 53 is odd, so two areas get the same pattern only when their numbers differ by a multiple of
    // 256. Byte 0 is 54 for area 1 and 107 for area 2. Areas 1 and 257 share a pattern, and there
    // the description and the paths tell them apart. The fill has to come before the fields, which
    // it would otherwise overwrite.
    for (int i = 0; i < RecordSize; ++i)
        record[i] = static_cast<char>((k * 53 + i * 7 + 1) & 0xFF);
    // Stored low byte first. Area 2 gets 12, which fits the low byte; area 1000 gets 1010, stored
    // as F2 03, so the large tables use the high byte too.
    const int security = 10 + k;
    record[tarv_e2e::SecurityAt] = static_cast<char>(security & 0xFF);
    record[tarv_e2e::SecurityAt + 1] = static_cast<char>(security >> 8);
    const std::string number = std::to_string(k);
    PutString(record, tarv_e2e::DescriptionAt, "Area " + number);
    PutString(record, tarv_e2e::DownloadPathAt, "C:\\FILES\\A" + number + "\\");
    PutString(record, tarv_e2e::UploadPathAt, "C:\\UP\\A" + number + "\\");
    // The two flags run through their four combinations over four areas in a row: area 1 has
    // preview 1 and access 0, area 2 has 0 and 1, area 3 has 1 and 1, area 4 has 0 and 0.
    record[tarv_e2e::PreviewAreaAt] = static_cast<char>(k % 2);
    record[tarv_e2e::AccessEqualAt] = static_cast<char>((k / 2) % 2);
    return record;
}

// Areas 1 to n.
std::vector<std::string> Table(int n) {
    // Area k ends up at index k - 1, which is why the tests write table[1] for area 2.
    std::vector<std::string> records;
    for (int k = 1; k <= n; ++k)
        records.push_back(Record(k));
    return records;
}

// The areas of the table numbered in order (from 1).
std::string Areas(const std::vector<std::string>& table, std::initializer_list<int> numbers) {
    // The numbers are not checked against the table, so each must lie between 1 and its size.
    // Areas(table, {1, 2, 4, 5}) is what a table of five must hold once area 3 is purged.
    std::string bytes;
    for (int n : numbers)
        bytes += table[static_cast<size_t>(n - 1)];
    return bytes;
}

// What the dialogue's four answers (below) make of donor: the typed values,
// preview on, access equal or greater, and every other byte the donor's.
std::string NewArea(std::string donor) {
    // The donor comes in by value, so the caller's table keeps its record unchanged. Both bytes of
    // the level are set, because the donor's high byte would otherwise become part of the new
    // number.
    donor[tarv_e2e::SecurityAt] = 45;
    donor[tarv_e2e::SecurityAt + 1] = 0;
    PutString(donor, tarv_e2e::DescriptionAt, "Brand New Area");
    // The stored path ends in a backslash although the dialogue types "c:\dl" without one, while
    // the screen shows "C:\DL". A comparison with the file therefore needs this form and a
    // comparison with the screen the shorter one.
    PutString(donor, tarv_e2e::DownloadPathAt, "C:\\DL\\");
    PutString(donor, tarv_e2e::UploadPathAt, "C:\\UL\\");
    // Neither flag is asked for in the dialogue; these are the values the emptied area starts
    // with.
    donor[tarv_e2e::PreviewAreaAt] = 1;
    donor[tarv_e2e::AccessEqualAt] = 0;
    return donor;
}

// Keys holds the closing Enter as well, so sending it completes the answer.
struct Question {
    const char* Prompt;
    const char* Keys;
};

// The order is the order in which the program asks, and an index here doubles as the number of
// questions already answered. One path is typed in lower case without its final backslash and the
// other in full, yet both are stored in the same form.
const Question Dialogue[4] = {
    {DownloadPrompt, "c:\\dl\r"},
    {UploadPrompt, "C:\\UL\\\r"},
    {DescriptionPrompt, "Brand New Area\r"},
    {SecurityPrompt, "45\r"},
};

// rfind with position 0 can match only at the start of the row, so this is a prefix test: whatever
// stands in the input field behind the prompt does not matter.
bool PromptShown(const Session& s, const std::string& prompt) {
    return s.RowText(16).rfind(prompt, 0) == 0;
}

// Waits for the prompt on row 16, then types keys.
::testing::AssertionResult Answer(Session& s, const std::string& prompt, const std::string& keys) {
    // Keys are sent only after the prompt has been seen. Sent earlier, they could be taken by the
    // question or the browse loop that comes before it.
    if (!WaitForPrompt(s, prompt))
        return ::testing::AssertionFailure() << "no \"" << prompt << "\"\n" << s.ScreenText();
    s.Send(keys);
    return ::testing::AssertionSuccess();
}

// Gives the first count answers of the new-area dialogue.
::testing::AssertionResult AnswerDialogue(Session& s, int count = 4) {
    // Counting starts at the first question each time, so this cannot finish a dialogue that is
    // already partly answered; tests that stop in the middle send the remaining keys themselves.
    // It returns once the last keys are sent, not once the program has acted on them, so the
    // caller still has to wait for the next screen. count must not exceed 4.
    for (int i = 0; i < count; ++i) {
        ::testing::AssertionResult answered = Answer(s, Dialogue[i].Prompt, Dialogue[i].Keys);
        if (!answered)
            return answered;
    }
    return ::testing::AssertionSuccess();
}

// Prompts stand on row 16, frames of pop-ups reach from row 15 to row 17, and the range error is
// on row 17, so all three must be empty before the browse screen counts as restored.
bool PromptRowsBlank(const Session& s) {
    return Row(s, 15).empty() && Row(s, 16).empty() && Row(s, 17).empty();
}

// The browse screen again, showing line on row 7, with nothing asked.
bool WaitForBrowse(Session& s, const std::string& line) {
    // Both conditions are needed at the same moment. Row 7 alone is not enough: while an area is
    // being added to a table of three it already reads "Record No. 4 of 4", long before the last
    // answer is given.
    return s.WaitFor([&] { return Row(s, 7) == line && PromptRowsBlank(s); }, Wait);
}

// Waits for a state of the files, taking the program's output meanwhile.
bool PollUntil(Session& s, const std::function<bool()>& done, int timeoutMs = Wait) {
    // The condition is tested before the deadline, so a state already reached succeeds whatever
    // the timeout. The steady clock keeps a change of the system time from stretching or cutting
    // the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Taking the output keeps the program from blocking on a full terminal while the test
        // looks at the files. When Pump returns a negative value the sleep paces the loop instead,
        // which would otherwise spin until the deadline.
        if (s.Pump(20) < 0)
            usleep(20000);
    }
    return true;
}

// The confirmation of a purge is on the screen.
bool WaitForConfirmation(Session& s) {
    // This prompt starts at column 31 inside a frame, so the start-of-row check of the other
    // prompts does not fit. Its text is 18 cells long, which puts the answer at column 49.
    return s.WaitFor([&] { return Cells(s, 31, 16, 18) == ConfirmPrompt; }, Wait);
}

TEST(Add, AppendsTheAnswersWithTheUnusedBytesOfTheShownArea) {
    const std::vector<std::string> table = Table(3);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    // Area 2 is the useful donor here: its preview flag is 0 and its access flag 1, the reverse of
    // what the new area gets. A flag wrongly carried over from the area shown would change the
    // file.
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 3")) << s.ScreenText();
    ASSERT_EQ(Row(s, 13), "Area Access....... : Equal To User Security");
    s.SendChar('A');

    // The emptied area, numbered as the one after the last.
    ASSERT_TRUE(WaitForPrompt(s, DownloadPrompt)) << s.ScreenText();
    // The screen already counts the new area, though the file still holds three records.
    EXPECT_EQ(Row(s, 7), "Record No. 4 of 4");
    EXPECT_EQ(Row(s, 9), "Download Path..... :");
    EXPECT_EQ(Row(s, 10), "Upload Path....... :");
    EXPECT_EQ(Row(s, 11), "Area Description.. :");
    // The level and the two flags are reset as well, not left over from area 2, which has level
    // 12, equal access and no preview.
    EXPECT_EQ(Row(s, 12), "Area Security..... : 0");
    EXPECT_EQ(Row(s, 13), "Area Access....... : Equal To Or Greater Than User Security");
    EXPECT_EQ(Row(s, 14), "Preview Area...... : Yes");

    // Each answer is shown on its line as it is given; paths upper-cased
    // while typing.
    s.Send("c:\\dl");
    // The prompt is 28 characters long, so its field begins at column 29. The check is made before
    // Enter is sent, so it sees the text as typed and not the accepted answer.
    ASSERT_TRUE(s.WaitFor([&] { return Cells(s, 29, 16, 5) == "C:\\DL"; }, Wait)) << s.ScreenText();
    s.Send("\r");
    ASSERT_TRUE(WaitForPrompt(s, UploadPrompt)) << s.ScreenText();
    EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\DL");
    s.Send(Dialogue[1].Keys);
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    EXPECT_EQ(Row(s, 10), "Upload Path....... : C:\\UL");
    s.Send(Dialogue[2].Keys);
    ASSERT_TRUE(WaitForPrompt(s, SecurityPrompt)) << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : Brand New Area");
    // Three of the four answers are in at this point and the file must still be the old one, so a
    // dialogue given up here has nothing to undo.
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table))) << "written during the dialogue";
    s.Send(Dialogue[3].Keys);

    // table[1] is area 2, the one on the screen when A was pressed; its filler and the bytes
    // behind its strings must reappear in the new record.
    const std::string expected = JoinRecords(table) + NewArea(table[1]);
    ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == expected; }))
        << board.Table().size() << " bytes";
    // Row 7 has read "4 of 4" since the dialogue began, so here it is the emptied prompt rows that
    // show the return to browsing.
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 4 of 4")) << s.ScreenText();
    EXPECT_EQ(Row(s, 9), "Download Path..... : C:\\DL");
    EXPECT_EQ(Row(s, 11), "Area Description.. : Brand New Area");
    EXPECT_EQ(Row(s, 12), "Area Security..... : 45");
    // Adding writes behind the existing records and makes no backup, unlike an insertion or a
    // purge that is carried through.
    EXPECT_FALSE(board.HasScratch());
    // The new area is the last one.
    s.SendChar('+');
    // Moving on from area 4 wraps round to area 1, which it would not do if a further record
    // followed.
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 4")) << s.ScreenText();
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), expected));
}

// Each of the four questions is given an empty answer and an Esc. Two more cases are answers that
// are typed but amount to nothing: a path made of blanks and backslashes, and a security level of
// 0.
TEST(Add, AnEmptyAnswerEscOrZeroAbandonsTheDialogue) {
    struct Case {
        // Used both as the count for AnswerDialogue and as the index of the question that gets the
        // abandoning keys: with 2, both paths are answered and the keys go to the description.
        int answered;  // questions answered before
        const char* keys;
        const char* what;
    } cases[] = {
        {0, "\r", "empty download path"},
        {0, "\x1B", "Esc at the download path"},
        {0, " \\ \\\r", "download path of blanks and backslashes"},
        {1, "\r", "empty upload path"},
        {1, "\x1B", "Esc at the upload path"},
        {2, "\r", "empty description"},
        {2, "\x1B", "Esc at the description"},
        {3, "\r", "empty security level"},
        {3, "\x1B", "Esc at the security level"},
        {3, "0\r", "security level 0"},
    };
    const std::vector<std::string> table = Table(3);
    for (const Case& c : cases) {
        // A new board and a new session for each case, so that nothing a case writes or leaves on
        // the screen can reach the next one.
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
        // Starting from area 2 makes the return to area 1 visible; from area 1 it could not be
        // told from staying in place.
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 3")) << s.ScreenText();
        s.SendChar('A');
        ASSERT_TRUE(AnswerDialogue(s, c.answered)) << c.what;
        ASSERT_TRUE(Answer(s, Dialogue[c.answered].Prompt, c.keys)) << c.what;
        // Area 1 comes next.
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 3")) << c.what << "\n" << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area 1") << c.what;
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table))) << c.what;
        Quit(s);
        // Compared once more after the program has ended, so a write made only on the way out
        // would show as well.
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table))) << c.what;
        EXPECT_FALSE(board.HasScratch()) << c.what;
    }
}

TEST(Add, ARefusedPathShowsThePopUpAndAsksTheSamePathAgain) {
    const std::vector<std::string> table = Table(3);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    s.SendChar('A');
    // A missing parent, no drive letter, a colon past the drive.
    for (const char* refused : {"C:\\NONE\\SUB", "DL", "C:\\A:B"}) {
        // The count is taken before the answer is sent, because the bells may arrive before the
        // text of the pop-up is seen. Only the difference is checked, so each of the three
        // refusals must ring twice.
        int bells = s.BellCount();
        ASSERT_TRUE(Answer(s, DownloadPrompt, std::string(refused) + "\r"));
        ASSERT_TRUE(
            s.WaitFor([&] { return Cells(s, 29, 16, 23) == "Invalid Path Specified!"; }, Wait))
            << refused << "\n"
            << s.ScreenText();
        EXPECT_EQ(s.BellCount() - bells, 2) << refused;
        // The frame runs from column 25 to 55 on rows 15 to 17, and the 23 characters of the
        // message from column 29 leave three blanks on either side.
        EXPECT_EQ(s.CellGlyph(25, 15), "╔");
        EXPECT_EQ(s.CellGlyph(55, 17), "╝");
        // A key closes the pop-up and is taken: the same question comes
        // back with an empty field.
        s.SendChar('x');
        ASSERT_TRUE(s.WaitFor(
            [&] {
                // Rows 15 and 17 must be empty too: the prompt alone could be back while parts of
                // the frame are still on the screen.
                return PromptShown(s, DownloadPrompt) && Row(s, 15).empty() && Row(s, 17).empty();
            },
            Wait))
            << refused << "\n"
            << s.ScreenText();
        // The field is 50 cells wide and shows a dot in each unfilled cell. A dot takes more than
        // one byte in UTF-8, so the string is built by repetition and compared by cells. That all
        // 50 are dots also shows that the "x" did not land in the field.
        std::string pads;
        for (int i = 0; i < 50; ++i)
            pads += "·";
        EXPECT_EQ(Cells(s, 29, 16, 50), pads) << refused;
        EXPECT_EQ(Row(s, 9), "Download Path..... :") << refused;
    }
    // A refused path must leave the disk alone: the missing parent is not created on the board's
    // drive.
    EXPECT_FALSE(fs::exists(board.dir.File("c/NONE")));
    // After three refusals the dialogue is still at its first question, so the full set of answers
    // fits. Area 1 was on the screen when A was pressed, which makes table[0] the donor.
    ASSERT_TRUE(AnswerDialogue(s));
    const std::string expected = JoinRecords(table) + NewArea(table[0]);
    ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == expected; }));
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 4 of 4")) << s.ScreenText();
    Quit(s);
}

// An area another program appended while the questions were asked is kept:
// the new one goes after it.
TEST(Add, CountsTheFileAgainJustBeforeAppending) {
    const std::vector<std::string> table = Table(3);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    s.SendChar('A');
    // Stopping before the last answer puts the other program's append inside the dialogue, after
    // the program has counted three areas and before it writes.
    ASSERT_TRUE(AnswerDialogue(s, 3));
    ASSERT_TRUE(WaitForPrompt(s, SecurityPrompt)) << s.ScreenText();
    // Record 7 has a pattern and a description that none of the three areas has, so the file shows
    // whether it was kept and in which place.
    board.Append(Record(7));
    s.Send(Dialogue[3].Keys);
    const std::string expected = JoinRecords(table) + Record(7) + NewArea(table[0]);
    ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == expected; }))
        << board.Table().size() << " bytes";
    // Three areas, the one appended by the other program and the new one make five, although the
    // dialogue was started with three in the file.
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 5 of 5")) << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : Brand New Area");
    Quit(s);
}

// The donor is the area just before the chosen place. Inserting at 3 takes the unused bytes of
// area 2 although area 4 is shown, and inserting at 5 takes those of area 4 although area 2 is
// shown. Position 1 has no area before it, so there the area on the screen, 4, is the donor.
TEST(Insert, NewAreaGoesBeforeTheChosenOneWithTheUnusedBytesOfTheAreaBefore) {
    struct Case {
        int position;
        int shown;  // the area on the screen when I is pressed
        int donor;  // whose unused bytes the new area takes
    } cases[] = {{1, 4, 4}, {3, 4, 2}, {5, 2, 4}};
    const std::vector<std::string> table = Table(5);
    for (const Case& c : cases) {
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
        for (int area = 2; area <= c.shown; ++area) {
            s.SendChar('+');
            ASSERT_TRUE(WaitForRecordLine(s, "Record No. " + std::to_string(area) + " of 5"));
        }
        s.SendChar('I');
        ASSERT_TRUE(Answer(s, PositionPrompt, std::to_string(c.position) + "\r"));
        ASSERT_TRUE(WaitForPrompt(s, DownloadPrompt)) << c.position << "\n" << s.ScreenText();
        const std::string number = std::to_string(c.position);
        EXPECT_EQ(Row(s, 7), "Record No. " + number + " of 6");
        // While asking, the table is whole and no backup has been made.
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table))) << c.position;
        EXPECT_FALSE(board.HasScratch()) << c.position;
        ASSERT_TRUE(AnswerDialogue(s)) << c.position;

        std::vector<std::string> after = table;
        // Position 3 is index 2, so the new record goes behind areas 1 and 2 and the old 3, 4 and
        // 5 move back by one. The donor is read from table, whose numbering the insertion does not
        // shift.
        after.insert(after.begin() + (c.position - 1), NewArea(table[c.donor - 1]));
        ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == JoinRecords(after); }))
            << c.position << ": " << board.Table().size() << " bytes";
        ASSERT_TRUE(WaitForBrowse(s, "Record No. " + number + " of 6")) << c.position << "\n"
                                                                        << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Brand New Area") << c.position;
        // The backup holds the five areas as they were before the insertion, without the new one.
        EXPECT_TRUE(SameBytes(board.Scratch(), JoinRecords(table))) << c.position;
        // The area that was at the chosen place has moved up by one.
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. " + std::to_string(c.position + 1) + " of 6"))
            << s.ScreenText();
        // The description keeps the old number while the record number has grown: after an
        // insertion at 5, record 6 of 6 is still "Area 5".
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area " + number);
        Quit(s);
    }
}

TEST(Insert, PositionOutOfRangeIsAskedAgainAndAnAbandonedInsertionLeavesTheTable) {
    const std::vector<std::string> table = Table(5);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 5")) << s.ScreenText();
    s.SendChar('I');
    // The upper limit is the number of areas, 5, so a position of 7 is refused.
    ASSERT_TRUE(Answer(s, PositionPrompt, "7\r"));
    const std::string message = "Error value must be in the range 0 to 5 - press any key to resume";
    ASSERT_TRUE(s.WaitFor([&] { return s.RowText(17).find(message) != std::string::npos; }, Wait))
        << s.ScreenText();
    EXPECT_FALSE(board.HasScratch());
    s.SendChar('x');
    ASSERT_TRUE(s.WaitFor([&] { return Row(s, 17).empty(); }, Wait)) << s.ScreenText();
    // The 26 characters of the prompt put the field at column 27. The refused 7 is still in it,
    // followed by an empty cell, so the "x" closed the message without being typed.
    EXPECT_EQ(Cells(s, 27, 16, 2), "7·");
    // The old digit has to be removed first, or the 3 would be added behind the 7.
    s.SendKey(VTERM_KEY_BACKSPACE);
    s.Send("3\r");
    ASSERT_TRUE(WaitForPrompt(s, DownloadPrompt)) << s.ScreenText();
    EXPECT_EQ(Row(s, 7), "Record No. 3 of 6");
    ASSERT_TRUE(AnswerDialogue(s, 2));
    ASSERT_TRUE(WaitForPrompt(s, DescriptionPrompt)) << s.ScreenText();
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
    EXPECT_FALSE(board.HasScratch());

    s.Send("\x1B");
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 5")) << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : Area 1");
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
    // Given up, the insert has made no backup.
    EXPECT_FALSE(board.HasScratch());
    EXPECT_FALSE(s.ContainsText("An error occurred")) << s.ScreenText();
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
}

// With no areas the position has no upper limit but its two characters;
// the file is copied and emptied, and nothing is asked.
TEST(Insert, IntoAnEmptyFileAsksNothingAndLeavesItEmpty) {
    Board board("");
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 0")) << s.ScreenText();
    s.SendChar('I');
    ASSERT_TRUE(Answer(s, PositionPrompt, "3\r"));
    // The screen gives no sign that the work is done, so the appearance of the scratch copy serves
    // as the signal.
    ASSERT_TRUE(PollUntil(s, [&] { return board.HasScratch(); }));
    // Taken by the browse loop, not by a question or a message.
    s.SendChar('-');
    // An open question would have taken the "-" as text or ignored it; a changed record number
    // shows that the browse loop got it. With no areas there is nothing to wrap to, so the number
    // goes from 1 down to 0, and "+" brings it back to 1.
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 0 of 0")) << s.ScreenText();
    s.SendChar('+');
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 0")) << s.ScreenText();
    EXPECT_TRUE(SameBytes(board.Table(), ""));
    EXPECT_TRUE(SameBytes(board.Scratch(), ""));
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), ""));
}

// Starts an insertion at 3 of 5 and waits at its description question, when
// the table on disk is still whole and has no backup.
::testing::AssertionResult StopAtTheDescription(Session& s, const Board& board,
                                                const std::vector<std::string>& table) {
    // Needs a freshly started program on a table of five areas, with area 1 on the screen.
    if (!WaitForRecordLine(s, "Record No. 1 of 5"))
        return ::testing::AssertionFailure() << s.ScreenText();
    s.SendChar('I');
    ::testing::AssertionResult answered = Answer(s, PositionPrompt, "3\r");
    // The position and the two paths are answered, which leaves the description question open. The
    // first answer that fails is passed back with its own message and the rest are skipped.
    if (answered)
        answered = AnswerDialogue(s, 2);
    if (!answered)
        return answered;
    if (!WaitForPrompt(s, DescriptionPrompt))
        return ::testing::AssertionFailure() << s.ScreenText();
    if (board.HasScratch())
        return ::testing::AssertionFailure() << "a backup made before the answers";
    // The comparison is itself the result, so a caller that goes on knows the table was whole at
    // the moment it interrupts the dialogue.
    return SameBytes(board.Table(), JoinRecords(table));
}

TEST(Insert, CtrlCDuringTheDialogueLeavesTheTable) {
    const std::vector<std::string> table = Table(5);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(StopAtTheDescription(s, board, table));
    // Typed as a key through the terminal, not sent as a signal.
    s.Send("\x03");
    tarv_e2e::ExitStatus status = s.WaitExit(Wait);
    // The program has to end by itself with code 255; being killed by SIGINT would not satisfy
    // Exited.
    EXPECT_TRUE(status.Exited && status.Code == 255) << tarv_e2e::Describe(status);
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
    EXPECT_FALSE(board.HasScratch());
}

TEST(Insert, TerminationSignalsDuringTheDialogueLeaveTheTable) {
    const std::vector<std::string> table = Table(5);
    // These are signals whose default action ends the process, and they include a timer signal, a
    // user signal and a real-time one, not just the usual requests to stop.
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN + 2}) {
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(StopAtTheDescription(s, board, table)) << sig;
        s.Kill(sig);
        tarv_e2e::ExitStatus status = s.WaitExit(Wait);
        ASSERT_TRUE(status.Finished) << sig;
        // The program must be seen to die of the very signal it was sent, so that whoever started
        // it learns the true cause; an ordinary exit code would not do.
        EXPECT_EQ(status.Signal, sig) << tarv_e2e::Describe(status);
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)))
            << "signal " << sig << ", " << tarv_e2e::Describe(status);
        EXPECT_FALSE(board.HasScratch()) << sig;
    }
}

TEST(Limit, ThousandAreasRefuseAddAndInsert) {
    // The records of this table run up to security level 1010, so both bytes of the level are in
    // use when the file is compared at the end.
    const std::string table = JoinRecords(Table(1000));
    Board board(table);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 1000")) << s.ScreenText();
    // Both keys are tried in one session, so the second also shows that the first refusal left the
    // program in working order.
    for (char key : {'A', 'I'}) {
        int bells = s.BellCount();
        s.SendChar(key);
        ASSERT_TRUE(s.WaitFor(
            [&] { return Cells(s, 24, 16, 32) == "You Can Not Add More File Areas!"; }, Wait))
            << key << "\n"
            << s.ScreenText();
        EXPECT_EQ(s.BellCount() - bells, 2) << key;
        EXPECT_TRUE(IsColour(s.Colours(24, 16).Fg, 15)) << key;
        EXPECT_TRUE(IsColour(s.Colours(24, 16).Bg, 4)) << key;
        EXPECT_EQ(s.CellGlyph(10, 15), "╔");
        EXPECT_EQ(s.CellGlyph(40, 15), "═");
        EXPECT_EQ(s.CellGlyph(70, 15), "╗");
        EXPECT_EQ(s.CellGlyph(10, 16), "║");
        EXPECT_EQ(s.CellGlyph(70, 16), "║");
        EXPECT_EQ(s.CellGlyph(10, 17), "╚");
        EXPECT_EQ(s.CellGlyph(70, 17), "╝");
        // The cells just outside are blank, which fixes the frame at exactly columns 10 to 70.
        EXPECT_EQ(s.CellGlyph(9, 16), " ");
        EXPECT_EQ(s.CellGlyph(71, 16), " ");
        EXPECT_TRUE(IsColour(s.Colours(10, 15).Fg, 15)) << key;
        EXPECT_TRUE(IsColour(s.Colours(10, 15).Bg, 4)) << key;
        // A key closes the pop-up and is taken by it: the "+" moves nothing,
        // so the "-" after it shows the last area.
        s.SendChar('+');
        ASSERT_TRUE(s.WaitFor([&] { return PromptRowsBlank(s); }, Wait)) << s.ScreenText();
        s.SendChar('-');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1000 of 1000")) << key << s.ScreenText();
        // Wraps from the last area back to area 1, so the round for the second key starts where
        // the first one did.
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 1000")) << key << s.ScreenText();
    }
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), table));
    EXPECT_FALSE(board.HasScratch());
}

TEST(Limit, NineHundredNinetyNineAreasTakeTheThousandth) {
    const std::vector<std::string> table = Table(999);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 999")) << s.ScreenText();
    s.SendChar('A');
    ASSERT_TRUE(WaitForPrompt(s, DownloadPrompt)) << s.ScreenText();
    // With 999 areas there is room for one more, so the dialogue opens where 1000 areas would
    // bring the pop-up.
    EXPECT_EQ(Row(s, 7), "Record No. 1000 of 1000");
    ASSERT_TRUE(AnswerDialogue(s));
    const std::string expected = JoinRecords(table) + NewArea(table[0]);
    ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == expected; }));
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1000 of 1000")) << s.ScreenText();
    // And now the table is full.
    s.SendChar('A');
    // The same key that was accepted a moment ago is now refused, so the limit is checked against
    // the new count and not the one from the start of the program.
    ASSERT_TRUE(
        s.WaitFor([&] { return Cells(s, 24, 16, 32) == "You Can Not Add More File Areas!"; }, Wait))
        << s.ScreenText();
    s.SendChar('x');
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1000 of 1000")) << s.ScreenText();
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), expected));
}

TEST(Purge, YesRemovesTheAreaAndKeepsTheOthersInOrder) {
    const std::vector<std::string> table = Table(5);
    for (const char* yes : {"Y", "y"}) {
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
        // Taken before P is pressed, so that it covers the bells from the whole way to the
        // question.
        int bells = s.BellCount();
        s.SendChar('P');
        ASSERT_TRUE(Answer(s, PurgePrompt, "3\r"));
        ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
        // The area asked about is on the screen.
        EXPECT_EQ(Row(s, 7), "Record No. 3 of 5");
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area 3");
        // Two two-tone beeps before the question.
        EXPECT_EQ(s.BellCount() - bells, 4);
        // The question inside a frame of double crosses, the answer shown
        // as N.
        for (int column = 30; column <= 50; ++column) {
            // The frame is 21 columns wide, from 30 to 50: one cell of border on each side, 18 for
            // the question and one for the answer.
            EXPECT_EQ(s.CellGlyph(column, 15), "╬") << column;
            EXPECT_EQ(s.CellGlyph(column, 17), "╬") << column;
        }
        EXPECT_EQ(s.CellGlyph(30, 16), "╬");
        EXPECT_EQ(s.CellGlyph(50, 16), "╬");
        EXPECT_EQ(s.CellGlyph(29, 16), " ");
        EXPECT_EQ(s.CellGlyph(51, 16), " ");
        EXPECT_EQ(s.CellGlyph(49, 16), "N");
        EXPECT_TRUE(IsColour(s.Colours(31, 16).Fg, 14));
        EXPECT_TRUE(IsColour(s.Colours(31, 16).Bg, 4));
        EXPECT_TRUE(IsColour(s.Colours(30, 15).Fg, 11));
        EXPECT_TRUE(IsColour(s.Colours(49, 16).Fg, 14));
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table))) << "written before the answer";
        EXPECT_FALSE(board.HasScratch());

        // A single key without Enter is the whole answer.
        s.Send(yes);
        ASSERT_TRUE(PollUntil(s,
                              [&] {
                                  return board.Table() == Areas(table, {1, 2, 4, 5});
                              }))
            << yes << ": " << board.Table().size() << " bytes";
        // Frame and question are gone; area 1 is shown.
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 4")) << yes << "\n" << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area 1");
        // The backup is the complete table from before the purge and so still contains area 3.
        EXPECT_TRUE(SameBytes(board.Scratch(), JoinRecords(table)));
        // From area 1 this wraps to the last record. That is number 4 now, but still the old area
        // 5, so the gap was closed without changing the order.
        s.SendChar('-');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 4 of 4")) << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area 5");
        Quit(s);
    }
}

TEST(Purge, NoEnterOrEscChangeNothingAndKeepTheAreaShown) {
    const std::vector<std::string> table = Table(5);
    // Enter counts as a no because N is the answer already shown; Esc has the same effect.
    for (const char* no : {"N", "n", "\r", "\x1B"}) {
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
        s.SendChar('P');
        ASSERT_TRUE(Answer(s, PurgePrompt, "3\r"));
        ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
        s.Send(no);
        // The area asked about stays on the screen, although the purge was started from area 1.
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 3 of 5")) << s.ScreenText();
        // The loop goes on from area 3.
        s.SendChar('+');
        // Going on to 4 shows that the program's own position moved to 3 with the display; from
        // area 1 the next would have been 2.
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 4 of 5")) << s.ScreenText();
        Quit(s);
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
        EXPECT_FALSE(board.HasScratch());
    }
}

TEST(Purge, NothingAtTheNumberPromptChangesNothing) {
    const std::vector<std::string> table = Table(5);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 5")) << s.ScreenText();
    // An empty answer, Esc and 0 all name no area, so no confirmation follows and the prompt
    // simply disappears.
    for (const char* nothing : {"\r", "\x1B", "0\r"}) {
        s.SendChar('P');
        ASSERT_TRUE(Answer(s, PurgePrompt, nothing));
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 2 of 5")) << s.ScreenText();
        // Still on area 2: "+" shows 3.
        s.SendChar('+');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 3 of 5")) << s.ScreenText();
        // Steps back to area 2, so the next answer is tried from the same place.
        s.SendChar('-');
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 5")) << s.ScreenText();
    }
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
    EXPECT_FALSE(board.HasScratch());
}

TEST(Purge, TheOnlyAreaLeavesAnEmptyFile) {
    Board board(Record(1));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 1")) << s.ScreenText();
    s.SendChar('P');
    ASSERT_TRUE(Answer(s, PurgePrompt, "1\r"));
    ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
    s.Send("Y");
    // With no areas left the position still reads 1 and only the count is 0, the same line an
    // empty file gives at the start.
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 0")) << s.ScreenText();
    EXPECT_TRUE(SameBytes(board.Table(), ""));
    // The purged area survives in the backup, the one place where it can still be found.
    EXPECT_TRUE(SameBytes(board.Scratch(), Record(1)));
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), ""));
}

// A number past the last area names none: it is shown over the area that
// was on the screen, and a yes rebuilds the table with every area.
TEST(Purge, ANumberPastTheLastAreaKeepsEveryArea) {
    const std::vector<std::string> table = Table(5);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
    s.SendChar('+');
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 2 of 5")) << s.ScreenText();
    s.SendChar('P');
    ASSERT_TRUE(Answer(s, PurgePrompt, "9\r"));
    ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
    // The number typed is shown as it stands, but there is no record 9 to load, so the fields
    // below keep the contents of area 2.
    EXPECT_EQ(Row(s, 7), "Record No. 9 of 5");
    EXPECT_EQ(Row(s, 11), "Area Description.. : Area 2");
    s.Send("Y");
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 5")) << s.ScreenText();
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
    // The table looks the same before and after, so the backup is what shows that the rebuild
    // really ran.
    EXPECT_TRUE(SameBytes(board.Scratch(), JoinRecords(table)));
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
}

TEST(Purge, KeepsAnAreaAnotherProgramAppendedAfterTheCount) {
    const std::vector<std::string> table = Table(4);
    // The file starts with three of the four areas; the fourth is held back to play the part of
    // the other program's addition.
    Board board(Areas(table, {1, 2, 3}));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 3")) << s.ScreenText();
    // By now the program has shown "of 3", so area 4 must survive even though that count does not
    // include it.
    board.Append(table[3]);
    s.SendChar('P');
    ASSERT_TRUE(Answer(s, PurgePrompt, "1\r"));
    ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
    s.Send("Y");
    ASSERT_TRUE(PollUntil(s,
                          [&] {
                              return board.Table() == Areas(table, {2, 3, 4});
                          }))
        << board.Table().size() << " bytes";
    // Three counted, one appended and one purged make three again, so the count alone proves
    // nothing; the description of area 2 on row 11 shows that area 1 is gone.
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 3")) << s.ScreenText();
    EXPECT_EQ(Row(s, 11), "Area Description.. : Area 2");
    EXPECT_TRUE(SameBytes(board.Scratch(), JoinRecords(table)));
    Quit(s);
}

// The table is emptied and rewritten, never made anew: its owner and its
// permission bits stay with it.
TEST(Purge, EmptiesTheAreaFileInPlace) {
    const std::vector<std::string> table = Table(5);
    Board board(JoinRecords(table));
    const std::string file = board.dir.File(AreaFile);
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a table
    // created anew would be noticed.
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    // As root, an owner other than the one a new file would get.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
    }
    struct stat before {};
    // Read after the mode and the owner have been set, so these values are the ones that must
    // survive.
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
    s.SendChar('P');
    ASSERT_TRUE(Answer(s, PurgePrompt, "3\r"));
    ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
    s.Send("Y");
    ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == Areas(table, {1, 2, 4, 5}); }));
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 4")) << s.ScreenText();
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    // An inode number is unique only within its device, so both are compared to prove that this is
    // still the same file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // The mask drops the file type, which st_mode holds as well, and leaves the permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    Quit(s);
}

TEST(Jump, ShowsTheAreaOfTheNumberOrKeepsTheOneShown) {
    // No number given, whether by Enter, Esc or 0, keeps area 2. A number past the last area, 42
    // of 10, leads to area 1, while 10 is still in range and shows the last one.
    struct Case {
        const char* keys;
        int shown;  // area shown afterwards
    } cases[] = {{"\r", 2}, {"\x1B", 2}, {"0\r", 2}, {"7\r", 7}, {"42\r", 1}, {"10\r", 10}};
    const std::vector<std::string> table = Table(10);
    Board board(JoinRecords(table));
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 10")) << s.ScreenText();
    for (const Case& c : cases) {
        // From area 2 each time.
        s.SendChar('R');
        // The jump itself serves to set the starting point, and with the lower-case key below both
        // forms of the command are used in each round.
        ASSERT_TRUE(Answer(s, JumpPrompt, "2\r"));
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 2 of 10")) << s.ScreenText();
        s.SendChar('r');
        ASSERT_TRUE(Answer(s, JumpPrompt, c.keys));
        const std::string shown = std::to_string(c.shown);
        ASSERT_TRUE(WaitForBrowse(s, "Record No. " + shown + " of 10")) << s.ScreenText();
        EXPECT_EQ(Row(s, 11), "Area Description.. : Area " + shown);
        // The loop goes on from there.
        s.SendChar('+');
        // The next area after c.shown, wrapping at the end: 7 leads to 8, and 10 leads to 10 % 10
        // + 1 = 1.
        ASSERT_TRUE(
            WaitForRecordLine(s, "Record No. " + std::to_string(c.shown % 10 + 1) + " of 10"))
            << s.ScreenText();
    }
    Quit(s);
    EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(table)));
}

// Purging area 10 of 50 while another program holds the table or one of
// its records: the rebuild waits for it before anything changes (the table
// stays whole, byte for byte, all the while), then rewrites the table in
// one step and ends with every other area in order.
TEST(Sharing, RebuildWaitsForOtherProgramsBeforeItChangesAnything) {
    const std::vector<std::string> table = Table(50);
    std::vector<std::string> kept = table;
    // Index 9 is area 10, the one to be purged; the other 49 stay in order.
    kept.erase(kept.begin() + 9);
    for (const char* mode : {"record-shared=25", "denyall", "lockf"}) {
        Board board(JoinRecords(table));
        Session s;
        ASSERT_TRUE(board.Start(s)) << s.Error();
        ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 50")) << s.ScreenText();
        s.SendChar('P');
        ASSERT_TRUE(Answer(s, PurgePrompt, "10\r"));
        ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();

        Holder other;
        // Started only when the confirmation is on the screen, so the steps before it run
        // unhindered and it is the rebuild that meets the holder.
        ASSERT_TRUE(other.Start(mode, board.dir.File(AreaFile), 2)) << mode;
        s.Send("Y");
        const auto held = std::chrono::steady_clock::now();
        // The holder lets go a moment before it ends, and the rebuild is in
        // at once: only what is read well within its two seconds counts.
        while (other.Running()) {
            // The table is read before the clock is looked at, so a reading that passes the check
            // below was surely taken before the limit. The other way round, a slow read could end
            // after the holder had let go and be judged as if it were held.
            const std::string now = board.Table();
            if (tarv_e2e::SecondsSince(held) < 1.5) {
                ASSERT_TRUE(SameBytes(now, JoinRecords(table))) << mode << ": changed while held";
            }
            // Takes the program's output so that it cannot block on the terminal, and spaces out
            // the readings of the table.
            s.Pump(50);
        }
        EXPECT_EQ(other.Wait(), 0) << mode;

        ASSERT_TRUE(PollUntil(s, [&] { return board.Table() == JoinRecords(kept); }))
            << mode << ": table of " << board.Table().size() << " bytes";
        ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 49")) << mode << "\n" << s.ScreenText();
        EXPECT_FALSE(s.ContainsText("Runtime error")) << s.ScreenText();
        // The backup must be the whole old table, area 10 included, although another program was
        // in the way when the rebuild began.
        EXPECT_TRUE(SameBytes(board.Scratch(), JoinRecords(table))) << mode;
        Quit(s);
        EXPECT_TRUE(SameBytes(board.Table(), JoinRecords(kept))) << mode;
    }
}

// The board's table may be a link to the real one elsewhere: it is emptied
// and written through the link, which stays a link.
class LinkedBoard : public Board {
  public:
    // The base class is given an empty table, which is then replaced. The old entry must be
    // removed before the link is made, because create_symlink fails on a name that exists. Errors
    // are not reported here; the tests check the link or the inode instead.
    explicit LinkedBoard(const std::string& table) : Board(std::string()) {
        std::error_code ignored;
        fs::create_directories(dir.File("real"), ignored);
        dir.Write("real/AREAS.DAT", table);
        fs::remove(dir.File(AreaFile), ignored);
        // The target is relative, so it is resolved from the folder the link lies in.
        fs::create_symlink("real/AREAS.DAT", dir.File(AreaFile), ignored);
    }
    std::string Real() const { return dir.Read("real/AREAS.DAT"); }
    // The backup lies beside the real table, not beside the link.
    std::string RealScratch() const { return dir.Read(std::string("real/") + ScratchFile); }
    bool StillALink() const {
        // With an error code these calls report failure instead of throwing, so a link that is
        // gone gives false. The stored target is compared too, since a link leading elsewhere
        // would not do.
        std::error_code error;
        return fs::is_symlink(dir.File(AreaFile), error) &&
               fs::read_symlink(dir.File(AreaFile), error) == "real/AREAS.DAT";
    }
    ino_t RealInode() const {
        struct stat st {};
        // A file that cannot be read gives 0, so two failed calls would compare equal; a caller
        // that compares inodes should first make sure it did not get 0.
        return stat(dir.File("real/AREAS.DAT").c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST(Link, AnInsertionRewritesTheRealTableThroughTheLink) {
    const std::vector<std::string> table = Table(5);
    LinkedBoard board(JoinRecords(table));
    ASSERT_TRUE(board.StillALink());
    const ino_t inode = board.RealInode();
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(StopAtTheDescription(s, board, table));
    EXPECT_TRUE(SameBytes(board.Real(), JoinRecords(table)));
    // The last two answers are sent one by one because AnswerDialogue would begin again at the
    // download path.
    s.Send("Brand New Area\r");
    ASSERT_TRUE(WaitForPrompt(s, SecurityPrompt)) << s.ScreenText();
    s.Send("45\r");
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 3 of 6")) << s.ScreenText();
    EXPECT_FALSE(s.ContainsText("An error occurred")) << s.ScreenText();
    // Together with the inode below this rules out both ways of replacing the file: a new one in
    // place of the link would end the link, and a new one in place of the real table would have
    // another inode.
    EXPECT_TRUE(board.StillALink());
    EXPECT_EQ(board.Real().size(), 6u * RecordSize);
    // Skips areas 1 and 2 and the new record at position 3; what remains must be the old areas 3,
    // 4 and 5.
    EXPECT_EQ(board.Real().substr(3 * RecordSize), Areas(table, {3, 4, 5}));
    EXPECT_EQ(board.RealInode(), inode);
    // The scratch copy is a file of its own beside the real table.
    EXPECT_FALSE(board.dir.Exists(ScratchFile));
    EXPECT_TRUE(SameBytes(board.RealScratch(), JoinRecords(table)));
    Quit(s);
}

TEST(Link, APurgeRewritesTheRealTableThroughTheLink) {
    const std::vector<std::string> table = Table(5);
    LinkedBoard board(JoinRecords(table));
    const ino_t inode = board.RealInode();
    // Makes sure the real table was found, so that the comparison at the end is between two true
    // inode numbers.
    ASSERT_NE(inode, 0u);
    Session s;
    ASSERT_TRUE(board.Start(s)) << s.Error();
    ASSERT_TRUE(WaitForRecordLine(s, "Record No. 1 of 5")) << s.ScreenText();
    s.SendChar('P');
    ASSERT_TRUE(Answer(s, PurgePrompt, "3\r"));
    ASSERT_TRUE(WaitForConfirmation(s)) << s.ScreenText();
    s.Send("Y");
    // Polls the real file by its own path, so the result does not depend on the link being intact.
    ASSERT_TRUE(PollUntil(s,
                          [&] {
                              return board.Real() == Areas(table, {1, 2, 4, 5});
                          }))
        << board.Real().size() << " bytes";
    ASSERT_TRUE(WaitForBrowse(s, "Record No. 1 of 4")) << s.ScreenText();
    EXPECT_TRUE(board.StillALink());
    EXPECT_EQ(board.RealInode(), inode);
    EXPECT_FALSE(board.dir.Exists(ScratchFile));
    EXPECT_TRUE(SameBytes(board.RealScratch(), JoinRecords(table)));
    Quit(s);
}

}  // namespace
