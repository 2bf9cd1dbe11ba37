// A test program drawn with the text console alone, for the end-to-end tests.
//
//   console_demo picture   a fixed picture, then the code of every key read
//   console_demo cursor    the cursor shapes, switched by keys
//   console_demo field     one text field, then its result
//   console_demo guard F   an exit guard that, after a 300 ms pause, writes
//                          "guard ran" to the file F; then the picture's
//                          key loop (q clears the guard and ends)
//
// Screen rows the tests read (picture):
//   1-5   double-line box, columns 1-40, white on blue, "PICTURE" at (3,3)
//   7     light shade (176) across all 80 columns, light grey on black
//   8     the cell bytes 1, 127, 0, 255, 7, 27 in columns 1-6
//   10    'X' in foregrounds 0..15 on black, columns 1-16
//   11    'B' in white on backgrounds 0..7, columns 1-8
//   12    'Z' yellow on red blinking at column 1, the same steady at column 2
//   13    'R' black on light grey at column 1, 'N' light grey on black at 2
//   20    "KEY <code> COUNT <keys read>"  ("KEY - COUNT 0" before any key)
//   21    "LAST" and the codes of the latest keys, oldest first
//   23    "IDLE <idle hook calls>"
#include <cstdio>
#include <cstring>

#include "console/box.h"
#include "console/console_output.h"
#include "console/cursor.h"
#include "console/exit_guard.h"
#include "console/field_input.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_device.h"
#include "platform/short_string.h"
#include "platform/text.h"

namespace {

using namespace tarv::console;
using tarv::platform::NumberText;
using tarv::platform::RepeatChar;

constexpr uint8_t KeyRow = 20;
constexpr uint8_t HistoryRow = 21;
constexpr uint8_t IdleRow = 23;
constexpr int HistorySize = 10;

long idleCalls = 0;

// Paints how often the hook ran, to show that it runs while keys are awaited.
void PaintIdleCount() {
    ++idleCalls;
    PutText(1, IdleRow, LightGrey, Black, ShortString("IDLE ") + NumberText(idleCalls));
}

// The fixed picture.
void DrawPicture() {
    ClearArea(1, 1, 80, 25, LightGrey, Black);
    DrawBox(1, 1, 40, 5, White, Blue, 2);
    PutText(3, 3, White, Blue, "PICTURE");
    PutText(1, 7, LightGrey, Black, RepeatChar(80, static_cast<char>(176)));
    const char special[] = {1, 127, 0, static_cast<char>(255), 7, 27};
    for (int i = 0; i < 6; ++i) {
        PutCell(CellIndex(static_cast<uint8_t>(1 + i), 8), static_cast<uint8_t>(special[i]),
                MakeAttr(LightGrey, Black));
    }
    for (uint8_t fg = 0; fg < 16; ++fg)
        PutText(1 + fg, 10, fg, Black, "X");
    for (uint8_t bg = 0; bg < 8; ++bg)
        PutText(1 + bg, 11, White, bg, "B");
    PutTextAttr(1, 12, MakeAttr(Yellow, Red) | 0x80, "Z");
    PutTextAttr(2, 12, MakeAttr(Yellow, Red), "Z");
    PutText(1, 13, Black, LightGrey, "R");
    PutText(2, 13, LightGrey, Black, "N");
}

// Shows a key and the ones before it.
void ShowKey(uint8_t code, long count, uint8_t* history, int& kept) {
    if (kept == HistorySize) {
        std::memmove(history, history + 1, HistorySize - 1);
        --kept;
    }
    history[kept++] = code;
    ClearRow(KeyRow, LightGrey, Black);
    PutText(1, KeyRow, LightGrey, Black,
            ShortString("KEY ") + NumberText(code) + " COUNT " + NumberText(count));
    ShortString line = "LAST";
    for (int i = 0; i < kept; ++i)
        line += ShortString(" ") + NumberText(history[i]);
    ClearRow(HistoryRow, LightGrey, Black);
    PutText(1, HistoryRow, LightGrey, Black, line);
}

const char* markerPath = nullptr;

// Waits first, so that an end that comes meanwhile shows whether the guard
// is let finish.
void WriteMarker() {
    Delay(300);
    if (std::FILE* marker = std::fopen(markerPath, "w")) {
        std::fputs("guard ran\n", marker);
        std::fclose(marker);
    }
}

// Draws the picture and reports keys until q.
[[noreturn]] void RunPicture() {
    DrawPicture();
    PutText(1, KeyRow, LightGrey, Black, "KEY - COUNT 0");
    PutText(1, HistoryRow, LightGrey, Black, "LAST");
    // Whatever follows the program on this terminal starts below the picture.
    PlaceCursor(1, 22);
    RestoreCursor();
    SetIdleHook(PaintIdleCount);
    uint8_t history[HistorySize];
    int kept = 0;
    long count = 0;
    for (;;) {
        uint8_t code = FetchKey();
        if (code == 'q') {
            SetExitGuard(nullptr);
            EndProgram(0);
        }
        ShowKey(code, ++count, history, kept);
    }
}

// Shows the mode the cursor is in.
void ShowMode(const char* mode) {
    ClearRow(1, LightGrey, Black);
    PutText(1, 1, LightGrey, Black, ShortString("MODE ") + mode);
}

// Switches the cursor shape by key: i insert, n normal, h hidden, p moves it.
[[noreturn]] void RunCursor() {
    ClearArea(1, 1, 80, 25, LightGrey, Black);
    PlaceCursor(10, 5);
    RestoreCursor();
    ShowMode("NORMAL");
    for (;;) {
        switch (FetchKey()) {
            case 'i':
                InsertCursor();
                ShowMode("INSERT");
                break;
            case 'n':
                RestoreCursor();
                ShowMode("NORMAL");
                break;
            case 'h':
                HideCursor();
                ShowMode("HIDDEN");
                break;
            case 'p':
                PlaceCursor(40, 13);
                ShowMode("MOVED");
                break;
            case 'q':
                EndProgram(0);
            default:
                break;
        }
    }
}

// One text field over "abc"; the cursor is hidden before and after it.
[[noreturn]] void RunField() {
    ClearArea(1, 1, 80, 25, LightGrey, Black);
    PlaceCursor(1, 24);
    HideCursor();
    ShortString value = "abc";
    AskText(10, 16, 20, "Name? ", DefaultPromptStyle(), value);
    PutText(1, 20, LightGrey, Black, ShortString("RESULT [") + value + "]");
    FetchKey();
    EndProgram(0);
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    bool guard = std::strcmp(mode, "guard") == 0 && argc > 2;
    bool known = std::strcmp(mode, "picture") == 0 || std::strcmp(mode, "cursor") == 0 ||
                 std::strcmp(mode, "field") == 0 || guard;
    if (!known) {
        std::fprintf(stderr, "usage: console_demo picture|cursor|field|guard FILE\n");
        return 2;
    }
    StartScreen();
    StartKeyboard();
    if (guard) {
        markerPath = argv[2];
        SetExitGuard(WriteMarker);
        RunPicture();
    }
    if (std::strcmp(mode, "picture") == 0)
        RunPicture();
    if (std::strcmp(mode, "cursor") == 0)
        RunCursor();
    RunField();
}
