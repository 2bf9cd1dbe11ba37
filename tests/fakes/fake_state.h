// State shared by the scripted platform devices.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "tests/fakes/fake_platform.h"

namespace tarv::fake {

struct QueuedKey {
    platform::KeyPress Key;
    long PauseMs;
};

struct DeviceState {
    // Clock: the date and the time of day in milliseconds.
    int Year = 2026, Month = 12, Day = 22, DayOfWeek = 2;
    long MsOfDay = 10L * 3600 * 1000;
    // Fake time passed since Reset; key pauses count on it, so SetClock
    // does not disturb them.
    long ElapsedMs = 0;

    std::deque<QueuedKey> Keys;

    bool PointerPresent = false;
    std::deque<platform::PointerState> PointerReadings;
    platform::PointerState PointerAt;
    int PointerReads = 0;
    std::vector<std::pair<int, int>> PointerPlacements;
    std::vector<bool> PointerDiscards;

    long PendingPauseMs = 0;
    long HeadReadyAt = 0;

    std::vector<std::pair<int, int>> Tones;
    long SleptMs = 0;
    std::function<void(long)> SleepHook;
    int InputWaits = 0;
    long WaitedMs = 0;
    int Flushes = 0;
    int Bells = 0;
    int Starts = 0;
    int Clears = 0;
    std::string Plain;
    // Each line WriteLastLine was given, with its line feed.
    std::string LastLines;
    ShownScreen Shown;

    bool OutputIsTerminal = true;
    bool HaveTerminal = true;
    bool ColourOff = false;
    bool BreakSignal = false;
    bool ReportAtEnd = false;
    bool RepaintSignal = false;
    bool JobControl = true;
    int Suspends = 0;
    platform::EndCause HeldCause = platform::EndCause::None;
    std::vector<platform::EndHold> Holds;
};

DeviceState& State();

// Moves the fake clock on.
void Advance(long ms);

// Ends the test at once when the script has no key left to wait for.
[[noreturn]] void RanOutOfKeys();

}  // namespace tarv::fake
