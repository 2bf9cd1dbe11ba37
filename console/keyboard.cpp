// Key fetching with the idle hook, and the timed wait.
#include "console/keyboard.h"

#include "console/console_output.h"
#include "console/screen.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace tarv::console {

bool MousePresent = false;

namespace {

void DoNothing() {}

IdleProc idleHook = DoNothing;

// Milliseconds until the clock's next whole second, so that a clock painter
// in the idle hook sees every second.
int MsToNextSecond() {
    platform::ClockReading now = platform::ReadClock();
    int ms = 1000 - now.Hundredths * 10;
    return ms > 0 ? ms : 1;
}

// Reads keys until one translates; Ctrl-Break ends the program.
uint8_t ReadTranslatedKey() {
    for (;;) {
        platform::KeyPress key = platform::ReadKey();
        if (key.Break) {
            WriteConsoleText("^C\r\n");
            EndProgram(255);
        }
        if (key.Char != 0)
            return key.Char;
        uint8_t code;
        if (TranslateScanCode(key.Scan, code))
            return code;
    }
}

}  // namespace

// No pointing device is supported.
void StartKeyboard() {
    MousePresent = false;
    idleHook = DoNothing;
}

void SetIdleHook(IdleProc hook) {
    idleHook = hook != nullptr ? hook : DoNothing;
}

// Each pass runs the hook and shows the screen before testing for a key, so
// the hook runs at least once even when a key is already waiting. Between
// passes the thread sleeps until input or the next second.
uint8_t FetchKey() {
    for (;;) {
        idleHook();
        FlushScreen();
        if (platform::KeyWaiting())
            break;
        platform::WaitForInput(MsToNextSecond());
    }
    return ReadTranslatedKey();
}

// Waits in 100 ms steps from step 1, so 3000 ms wait at most 2.9 s; a key
// ends the wait and is dropped.
void WaitKeyOrTime(int16_t ms) {
    for (int step = 1; ms / 100 > step; ++step) {
        FlushScreen();
        platform::SleepMs(100);
        if (platform::KeyWaiting()) {
            FetchKey();
            return;
        }
    }
}

}  // namespace tarv::console
