/*
 * Tells the user something either in a pop-up, which holds the caller until a key or the timeout,
 * or as a plain line whose destination depends on whether output is a terminal.
 */
#include "editor/screens/notice.h"

#include <string>

#include "console/console_output.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "editor/screens/two_tone_beep.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"

namespace tarv::editor {

void ShowNotice(std::string_view line, std::string_view second) {
    using namespace console;
    // One line: frame on rows 15 to 17, text on 16. Two lines: frame on rows 14 to 18, text on 15
    // and 16.
    const uint8_t top = second.empty() ? 15 : 14;
    const uint8_t bottom = second.empty() ? 17 : 18;
    TwoToneBeep();
    OpenWindow(6, top, 75, bottom, White, Red, 2);
    PutCenteredBetween(6, 75, top + 1, White, Red, ShortString(line));
    if (!second.empty())
        PutCenteredBetween(6, 75, top + 2, White, Red, ShortString(second));
    WaitKeyOrTime(3000);
    CloseWindow();
}

void SayPlainLine(std::string_view line) {
    if (platform::OutputIsTerminal()) {
        console::WriteConsoleLine(line);
        return;
    }
    platform::WriteStandardError(std::string(line) + "\n");
}

// Without a terminal, SayPlainLine makes the same test again and so writes to standard error.
void EndWithPlainLine(std::string_view line, int code) {
    if (platform::OutputIsTerminal())
        console::WriteLastLine(line);
    else
        SayPlainLine(line);
    console::EndProgram(code);
}

}  // namespace tarv::editor
