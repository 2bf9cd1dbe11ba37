// The speaker: the PC speaker's tone on a Linux virtual console, a terminal
// bell for each tone elsewhere; the tone's duration is waited either way.
#include "platform/speaker.h"

#include <errno.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/device_internal.h"
#include "platform/terminal.h"
#include "platform/tone_divisor.h"

namespace tarv::platform {
namespace {

// Whether standard output is a virtual console that takes tone requests:
// unknown until the first tone, then settled for the run.
enum class ToneDevice { Unknown, Console, BellOnly };
ToneDevice device = ToneDevice::Unknown;

// An ioctl retried while a signal interrupts it.
int RetryIoctl(unsigned long request, long argument) {
    int result;
    do {
        result = ioctl(STDOUT_FILENO, request, argument);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Only a virtual console answers the keyboard-type query.
bool OutputIsVirtualConsole() {
    char type = 0;
    return ioctl(STDOUT_FILENO, KDGKBTYPE, &type) == 0;
}

// Starts the tone on the console; false where the console is not ours to
// sound (the ioctl is refused), which is remembered.
bool StartConsoleTone(int hertz) {
    if (device == ToneDevice::Unknown) {
        device = OutputIsVirtualConsole() ? ToneDevice::Console : ToneDevice::BellOnly;
    }
    if (device != ToneDevice::Console) {
        return false;
    }
    if (RetryIoctl(KIOCSOUND, ToneDivisor(hertz)) != 0) {
        device = ToneDevice::BellOnly;
        return false;
    }
    return true;
}

}  // namespace

// Every signal is held while the tone sounds, so that no way out (a
// terminating signal, a stop) can leave the speaker on: a signal that came
// meanwhile is taken once the tone is off.
void Tone(int hertz, int ms) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    HoldSignalsInWaits(true);
    bool sounding = hertz > 0 && StartConsoleTone(hertz);
    if (!sounding) {
        Bell();
    }
    SleepMs(ms);
    if (sounding) {
        RetryIoctl(KIOCSOUND, 0);
    }
    HoldSignalsInWaits(false);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace tarv::platform
