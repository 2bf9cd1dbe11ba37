// The scripted clock.
#include <utility>

#include "platform/clock.h"
#include "tests/fakes/fake_state.h"

namespace tarv::fake {

namespace {

constexpr long MsPerDay = 24L * 3600 * 1000;

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; February gives 29 in 2000 but 28 in 1900.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

// Turns the date over to the next day.
void NextDay(DeviceState& s) {
    // The weekday runs 0 to 6 and wraps by itself, apart from the date.
    s.DayOfWeek = (s.DayOfWeek + 1) % 7;
    if (++s.Day > DaysInMonth(s.Year, s.Month)) {
        s.Day = 1;
        if (++s.Month > 12) {
            s.Month = 1;
            ++s.Year;
        }
    }
}

}  // namespace

// Moves elapsed time and time of day together, but leaves SleptMs alone, so key waits don't count
// as sleep.
void Advance(long ms) {
    if (ms <= 0)
        return;
    DeviceState& s = State();
    s.ElapsedMs += ms;
    s.MsOfDay += ms;
    // Loops so that a step of several days turns the date once for each: 2000 ms from 23:59:59.00
    // leaves 1000 ms on the next day.
    while (s.MsOfDay >= MsPerDay) {
        s.MsOfDay -= MsPerDay;
        NextDay(s);
    }
}

// ElapsedMs stays put, so MonotonicMs and the times queued keys fall due don't jump.
void SetClock(int hour, int minute, int second, int hundredths) {
    State().MsOfDay = ((hour * 60L + minute) * 60 + second) * 1000 + hundredths * 10L;
}

// The weekday is taken as given, not worked out from the date.
void SetDate(int year, int month, int day, int dayOfWeek) {
    DeviceState& s = State();
    s.Year = year;
    s.Month = month;
    s.Day = day;
    s.DayOfWeek = dayOfWeek;
}

void AdvanceMs(long ms) {
    Advance(ms);
}

platform::ClockReading Now() {
    return platform::ReadClock();
}

void SetSleepHook(std::function<void(long)> hook) {
    State().SleepHook = std::move(hook);
}

long TotalSleptMs() {
    return State().SleptMs;
}

}  // namespace tarv::fake

namespace tarv::platform {

ClockReading ReadClock() {
    const fake::DeviceState& s = fake::State();
    long ms = s.MsOfDay;
    ClockReading r{};
    // For example, 45296780 ms reads as 12:34:56.78.
    r.Hour = static_cast<int>(ms / 3600000);
    r.Minute = static_cast<int>(ms / 60000 % 60);
    r.Second = static_cast<int>(ms / 1000 % 60);
    r.Hundredths = static_cast<int>(ms / 10 % 100);
    r.Year = s.Year;
    r.Month = s.Month;
    r.Day = s.Day;
    r.DayOfWeek = s.DayOfWeek;
    return r;
}

int64_t MonotonicMs() {
    return fake::State().ElapsedMs;
}

void SleepMs(int ms) {
    if (ms <= 0)
        return;
    fake::State().SleptMs += ms;
    fake::Advance(ms);
    // Runs after the clock has moved and gets the running total: sleeps of 100 and 50 pass 100,
    // then 150.
    if (fake::State().SleepHook)
        fake::State().SleepHook(fake::State().SleptMs);
}

}  // namespace tarv::platform
