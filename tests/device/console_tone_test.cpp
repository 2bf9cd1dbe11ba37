// The real speaker on a virtual console. The console is stood in for at link
// time: this program's own ioctl answers the keyboard-type query as a
// virtual console does and records every tone request.
#include <errno.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <vector>

#include "platform/speaker.h"

namespace {

std::vector<long> gToneRequests;  // KIOCSOUND arguments in order
bool gRefuseTones = false;
volatile sig_atomic_t gRequestsWhenSignalled = -1;

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list args;
    va_start(args, request);
    long argument = va_arg(args, long);
    va_end(args);
    if (fd == STDOUT_FILENO && request == KDGKBTYPE) {
        *reinterpret_cast<char*>(argument) = KB_101;
        return 0;
    }
    if (fd == STDOUT_FILENO && request == KIOCSOUND) {
        gToneRequests.push_back(argument);
        if (gRefuseTones) {
            errno = EPERM;
            return -1;
        }
        return 0;
    }
    return static_cast<int>(syscall(SYS_ioctl, fd, request, argument));
}

namespace {

void OnAlarm(int) {
    gRequestsWhenSignalled = static_cast<sig_atomic_t>(gToneRequests.size());
}

class ConsoleToneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gToneRequests.clear();
        gRefuseTones = false;
        gRequestsWhenSignalled = -1;
    }
};

TEST_F(ConsoleToneTest, EachToneSoundsItsFrequencyThenSilence) {
    tarv::platform::Tone(800, 20);
    tarv::platform::Tone(600, 20);
    EXPECT_EQ(gToneRequests, (std::vector<long>{1491, 0, 1988, 0}));
}

TEST_F(ConsoleToneTest, ASignalDuringAToneIsTakenAfterTheToneIsSwitchedOff) {
    struct sigaction action = {}, saved;
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &saved);
    struct itimerval timer = {};
    timer.it_value.tv_usec = 20 * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
    tarv::platform::Tone(500, 100);
    sigaction(SIGALRM, &saved, nullptr);
    EXPECT_EQ(gToneRequests, (std::vector<long>{2386, 0}));
    EXPECT_EQ(gRequestsWhenSignalled, 2);
}

// In a child of its own, since the refusal is remembered for the run.
TEST_F(ConsoleToneTest, ARefusedToneFallsBackToTheBellForTheRestOfTheRun) {
    EXPECT_EXIT(
        {
            gRefuseTones = true;
            tarv::platform::Tone(800, 10);
            tarv::platform::Tone(600, 10);
            _exit(gToneRequests == std::vector<long>{1491} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
