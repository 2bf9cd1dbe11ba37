// What each kind of beep asks the speaker and the terminal for.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "console/cursor.h"
#include "console/field_input.h"
#include "console/screen.h"
#include "editor/program/fatal_error.h"
#include "tests/fakes/fake_platform.h"
#include "tests/unit/console_test_support.h"

namespace {

using namespace tarv::console;
namespace fake = tarv::fake;
using Tones = std::vector<std::pair<int, int>>;

class BeepTest : public tarv::console::testing::ConsoleTest {
  protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ClearArea(1, 1, 80, 25, White, Black);
        PlaceCursor(1, 1);
    }
};

TEST_F(BeepTest, FieldBeepIsOneShortLowToneAfterTheScreenIsShown) {
    PutText(1, 1, White, Black, "X");
    FieldBeep();
    EXPECT_EQ(fake::Tones(), (Tones{{500, 50}}));
    EXPECT_EQ(fake::BellCount(), 0);
    EXPECT_EQ(fake::LastShownScreen().Cells[0], 'X');
}

TEST_F(BeepTest, FatalErrorIsTheLastLineAndEndsWithTheTerminalBell) {
    fake::ReportDevicesAtEnd(true);
    // On a screen the message is the line the program ends with, below the
    // screen, the bell character closing it (so no empty line follows); the
    // grid is left as it was, and no speaker tone sounds.
    EXPECT_EXIT(tarv::editor::FatalFileError(tarv::editor::FatalCode::AreaFileMissing),
                ::testing::ExitedWithCode(1),
                "devices: bells=0 tones= plain= last=TARVREA\\.DAT not found!<07><0A> cursor=1,1 "
                "row1= row2=\n");
}

TEST_F(BeepTest, FatalErrorWithoutTerminalWritesTheBellCharacterPlain) {
    fake::SetOutputIsTerminal(false);
    fake::ReportDevicesAtEnd(true);
    EXPECT_EXIT(tarv::editor::FatalFileError(tarv::editor::FatalCode::BackupFailed),
                ::testing::ExitedWithCode(1),
                "devices: bells=0 tones= plain=Unable to create backup file!<0A><07><0A> ");
}

}  // namespace
