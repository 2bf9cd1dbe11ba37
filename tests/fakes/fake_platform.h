// Control of the scripted platform devices linked into the unit tests in
// place of the terminal, keyboard, clock and speaker.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace tarv::fake {

// Back to a fresh state: no keys, clock at 2026-12-22 (Tuesday) 10:00:00.00,
// no tones, no flushes, no sleeps.
void Reset();

// Keys in script order.
void PushChar(uint8_t ch);
void PushText(const std::string& text);  // each byte as a character key
void PushExtended(uint8_t scan);         // Char 0 + scan code
void PushBreak();
// The next key becomes available only after the fake clock has advanced
// this many more milliseconds (sleeps and input waits advance it).
void PushPause(int ms);

// Keys still queued.
int KeysLeft();

// The fake clock.
void SetClock(int hour, int minute, int second, int hundredths = 0);
void SetDate(int year, int month, int day, int dayOfWeek);
void AdvanceMs(long ms);
platform::ClockReading Now();

// What the devices were asked to do.
const std::vector<std::pair<int, int>>& Tones();  // (hertz, ms)
long TotalSleptMs();
int FlushCount();
int BellCount();
std::string PlainOutput();  // WritePlainText calls, joined

// Whether standard output counts as a terminal (true after Reset).
void SetOutputIsTerminal(bool yes);

}  // namespace tarv::fake
