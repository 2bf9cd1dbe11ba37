// The PC timer count that sounds a frequency, as the console's tone ioctl
// takes it.
#pragma once

namespace tarv::platform {

// The timer's input clock in hertz.
inline constexpr long TimerClockHz = 1193180;

// The count for hertz; 0 (silence) for no frequency, never 0 for one.
constexpr long ToneDivisor(int hertz) {
    if (hertz <= 0) {
        return 0;
    }
    long count = TimerClockHz / hertz;
    return count > 0 ? count : 1;
}

}  // namespace tarv::platform
