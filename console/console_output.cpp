// Console text output at the cursor, pauses, tones and the program's end.
#include "console/console_output.h"

#include <string>

#include "console/cursor.h"
#include "console/exit_guard.h"
#include "console/grid_internal.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"

namespace tarv::console {

namespace {

// One line down, scrolling the grid at the bottom row.
void LineFeed(int& row) {
    if (row < GridRows) {
        ++row;
    } else {
        ScrollGridUp();
    }
}

}  // namespace

// Writes into the grid like a teletype; a cursor off the grid is first
// brought onto it.
void WriteConsoleText(std::string_view text) {
    if (!platform::OutputIsTerminal()) {
        platform::WritePlainText(text);
        return;
    }
    uint8_t c, r, startLine, endLine;
    ReadCursor(c, r, startLine, endLine);
    int column = c < 1 ? 1 : (c > GridColumns ? GridColumns : c);
    int row = r < 1 ? 1 : (r > GridRows ? GridRows : r);
    for (char ch : text) {
        if (ch == '\n') {
            LineFeed(row);
        } else if (ch == '\r') {
            column = 1;
        } else if (ch == 7) {
            platform::Bell();
        } else {
            PutStartColourCell(CellIndex(static_cast<uint8_t>(column), static_cast<uint8_t>(row)),
                               static_cast<uint8_t>(ch));
            if (++column > GridColumns) {
                column = 1;
                LineFeed(row);
            }
        }
    }
    PlaceCursor(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    FlushScreen();
}

// On the screen a line ends with CR LF like a teletype; plain output to a
// file or pipe gets the usual single line feed.
void WriteConsoleLine(std::string_view text) {
    std::string line(text);
    line += platform::OutputIsTerminal() ? "\r\n" : "\n";
    WriteConsoleText(line);
}

void WriteLastLine(std::string_view text) {
    FlushScreen();
    platform::WriteLastLine(text);
}

bool PlainConsole() {
    return !platform::OutputIsTerminal();
}

void WriteNoteLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    platform::WriteStandardError(line);
}

void KeepOutputForData() {
    platform::KeepOutputForData();
}

// A held end cuts the sleep short and is acted on at once.
void Delay(int ms) {
    FlushScreen();
    platform::SleepMs(ms);
    ActOnHeldEnd();
}

void PlayTone(int hertz, int ms) {
    FlushScreen();
    platform::Tone(hertz, ms);
    ActOnHeldEnd();
}

void EndProgram(int code) {
    RunExitGuard();
    FlushScreen();
    platform::EndProcess(code);
}

}  // namespace tarv::console
