// The real speaker without a virtual console: a signal that comes during a
// tone neither cuts the tone's wait short nor is taken before the tone is
// over, and the caller's signal mask comes back as it was.
#include "platform/speaker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>

namespace {

volatile sig_atomic_t gSignals = 0;
timespec gSignalAt;

void OnAlarm(int) {
    clock_gettime(CLOCK_MONOTONIC, &gSignalAt);
    gSignals = gSignals + 1;
}

long MsBetween(const timespec& from, const timespec& to) {
    return (to.tv_sec - from.tv_sec) * 1000 + (to.tv_nsec - from.tv_nsec) / 1000000;
}

class SpeakerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gSignals = 0;
        // No SA_RESTART: an unheld signal would end a plain sleep with EINTR.
        struct sigaction action = {};
        action.sa_handler = OnAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &saved_);
    }
    void TearDown() override {
        struct itimerval off = {};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &saved_, nullptr);
    }
    // A SIGALRM after ms milliseconds.
    static void AlarmIn(int ms) {
        struct itimerval timer = {};
        timer.it_value.tv_usec = ms * 1000;
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    struct sigaction saved_;
};

TEST_F(SpeakerTest, ASignalDuringAToneIsTakenOnlyOnceTheToneIsOver) {
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    AlarmIn(30);
    tarv::platform::Tone(600, 100);
    clock_gettime(CLOCK_MONOTONIC, &end);
    EXPECT_EQ(gSignals, 1);
    EXPECT_GE(MsBetween(start, end), 100);
    EXPECT_GE(MsBetween(start, gSignalAt), 100);
}

TEST_F(SpeakerTest, TheCallersSignalMaskIsPutBack) {
    sigset_t held, before, after;
    sigemptyset(&held);
    sigaddset(&held, SIGUSR1);
    sigprocmask(SIG_BLOCK, &held, &before);
    tarv::platform::Tone(500, 10);
    sigprocmask(SIG_SETMASK, &before, &after);
    EXPECT_EQ(sigismember(&after, SIGUSR1), 1);
    EXPECT_EQ(sigismember(&after, SIGALRM), sigismember(&before, SIGALRM));
    EXPECT_EQ(sigismember(&after, SIGTERM), sigismember(&before, SIGTERM));
}

}  // namespace
