// Control of the scripted platform devices linked into the unit tests in
// place of the terminal, keyboard, clock and speaker.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/signals.h"

namespace tarv::fake {

// Back to a fresh state: no keys, clock at 2026-12-22 (Tuesday) 10:00:00.00,
// no tones, no flushes, no sleeps.
void Reset();

// Keys in script order.
void PushChar(uint8_t ch);
void PushText(const std::string& text);  // each byte as a character key
void PushExtended(uint8_t scan);         // Char 0 + scan code
void PushGlyph(uint8_t ch);              // a typed letter beyond ASCII, its code page byte
void PushNoGlyph();                      // a typed letter the code page lacks
void PushBreak();
void PushSuspend();  // Ctrl-Z
// A bracketed paste of text: each byte as a pasted key, then the paste's end.
void PushPaste(const std::string& text);
// The next key becomes available only after the fake clock has advanced
// this many more milliseconds (sleeps and input waits advance it), counted
// from when the key before it is taken, or from now when none is queued.
// Pauses in a row add up.
void PushPause(int ms);

// Keys still queued.
int KeysLeft();

// The scripted pointer: absent after Reset. Each ReadPointer takes the next
// pushed reading; with none left it reads no button at the place last put
// by PlacePointer.
void SetPointerPresent(bool yes);
void PushPointerReading(bool left, bool right, int column, int row);
int PointerReadingsLeft();
int PointerReads();
// Every PlacePointer call as (column, row), and every DiscardPointerPresses
// call as its left flag.
const std::vector<std::pair<int, int>>& PointerPlacements();
const std::vector<bool>& PointerDiscards();

// The fake clock. It moves only through SleepMs, WaitForInput (by its
// timeout, or up to the next queued key), a ReadKey that has to wait for a
// paused key, and AdvanceMs; it runs on across midnight into the next date.
void SetClock(int hour, int minute, int second, int hundredths = 0);
void SetDate(int year, int month, int day, int dayOfWeek);
void AdvanceMs(long ms);
platform::ClockReading Now();
// Called after every SleepMs with the total slept so far (cleared by Reset),
// so a test can let another program go partway through a retry loop.
void SetSleepHook(std::function<void(long)> hook);

// What the devices were asked to do.
const std::vector<std::pair<int, int>>& Tones();  // (hertz, ms)
long TotalSleptMs();
int FlushCount();
int BellCount();
std::string PlainOutput();  // WritePlainText calls, joined

// Input waits: how many WaitForInput calls, and the fake time they took.
int InputWaitCount();
long TotalWaitedMs();

// Terminal calls: StartTerminal and ClearTerminal counts.
int TerminalStarts();
int TerminalClears();

// A copy of what the last ShowScreen was given.
struct ShownScreen {
    std::vector<uint8_t> Cells;      // 4000 bytes: char, attr in reading order
    std::vector<bool> StartColours;  // 2000 flags
    int CursorColumn = 0;
    int CursorRow = 0;
    int CursorStart = 0;
    int CursorEnd = 0;
    bool Monochrome = false;
};
const ShownScreen& LastShownScreen();

// Whether standard output counts as a terminal (true after Reset).
void SetOutputIsTerminal(bool yes);
// Whether standard input and output both count as terminals (true after Reset).
void SetHaveTerminal(bool yes);
// Whether NO_COLOR asks for no colour (false after Reset).
void SetColourSwitchedOff(bool yes);

// When set, the fake EndProcess writes one line to standard error before it
// exits, so that a death test can read what the devices were asked to do:
//   devices: bells=N tones=H/MS,H/MS plain=TEXT cursor=C,R row1=TEXT row2=TEXT
// where plain is the plain text output, the rows are the first two rows of
// the last shown screen without trailing blanks, and every byte below 32 is
// written as <XX> in hex. Off after Reset.
void ReportDevicesAtEnd(bool yes);

// Whether a job-control shell is there to stop for (true after Reset), and
// how many times SuspendJob stopped the program since Reset.
void SetJobControl(bool yes);
int Suspends();

// Raises the flags the signal handlers would set (both clear after Reset).
void RaiseBreakSignal();
void RaiseRepaintSignal();

// Notes an end as the signal handlers or the keyboard would while ends are
// held (none after Reset); the first one stays.
void RaiseEnd(platform::EndCause cause);
// The hold last asked for, and every one asked for since Reset, in order
// (Off and none after Reset).
platform::EndHold EndHoldNow();
const std::vector<platform::EndHold>& EndHolds();

// The ends (EndProcess, EndFor) write one line to standard error, "terminal
// left, exit code N" or "terminal left, signal N", then end the process the
// same way without unwinding, so that death tests see the order and the
// outcome.

}  // namespace tarv::fake
