// The retry loop on the scripted clock: how often it tries, how long it
// waits between tries, when it gives up, and what it answers.
#include "editor/store/retry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/result_codes.h"
#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;

constexpr int Forever = 1 << 30;

struct RetryCase {
    const char* What;
    int Hour, Minute, Second;  // the clock at the first try
    int WaitMs;
    int HeldCode;   // what the attempts answer while the holder holds
    int HeldTries;  // how many attempts the holder keeps out
    int AfterCode;  // what the attempt answers once it is let through
    int Tries;      // attempts made in all
    long SleptMs;   // time waited in all
    int Result;     // the loop's answer
};

// A hold that never ends is given up at the first look at the clock that
// finds ten whole seconds gone; any other answer ends the loop at once.
const RetryCase Cases[] = {
    {"open held for ever", 10, 0, 0, editor::OpenRetryMs, platform::AccessDenied, Forever, 0, 14,
     10500, platform::AccessDenied},
    {"record locked for ever", 10, 0, 0, editor::TransferRetryMs, platform::LockViolation, Forever,
     0, 16, 10000, platform::LockViolation},
    {"rebuild for ever", 10, 0, 0, editor::OpenRetryMs, editor::RebuildHeld, Forever, 0, 14, 10500,
     editor::RebuildHeld},
    {"held for ever across midnight", 23, 59, 55, editor::OpenRetryMs, platform::AccessDenied,
     Forever, 0, 14, 10500, platform::AccessDenied},
    {"locked across midnight", 23, 59, 58, editor::TransferRetryMs, platform::LockViolation,
     Forever, 0, 16, 10000, platform::LockViolation},
    {"let go after three tries", 10, 0, 0, editor::OpenRetryMs, platform::AccessDenied, 3,
     platform::FileOk, 4, 3 * 750, platform::FileOk},
    {"let go at the last try before giving up", 10, 0, 0, editor::OpenRetryMs,
     platform::AccessDenied, 13, platform::FileOk, 14, 13 * 750, platform::FileOk},
    {"held, then not found", 10, 0, 0, editor::TransferRetryMs, platform::LockViolation, 2,
     platform::FileNotFound, 3, 2 * 625, platform::FileNotFound},
    {"not found at once", 10, 0, 0, editor::OpenRetryMs, platform::AccessDenied, 0,
     platform::FileNotFound, 1, 0, platform::FileNotFound},
    {"through at once", 10, 0, 0, editor::OpenRetryMs, platform::AccessDenied, 0, platform::FileOk,
     1, 0, platform::FileOk},
};

TEST(RetryWhileHeld, TriesWaitsAndGivesUpByTheClock) {
    for (const RetryCase& c : Cases) {
        SCOPED_TRACE(c.What);
        fake::Reset();
        fake::SetClock(c.Hour, c.Minute, c.Second, 0);
        int tries = 0;
        long sleptBeforeLastTry = -1;
        int result = editor::RetryWhileHeld(c.WaitMs, [&] {
            sleptBeforeLastTry = fake::TotalSleptMs();
            // Each try after the first comes one wait after the one before.
            EXPECT_EQ(sleptBeforeLastTry, static_cast<long>(tries) * c.WaitMs) << "try " << tries;
            return ++tries <= c.HeldTries ? c.HeldCode : c.AfterCode;
        });
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(tries, c.Tries);
        EXPECT_EQ(fake::TotalSleptMs(), c.SleptMs);
    }
}

// Only the codes of another program's hold are waited on: every other
// failure is answered after the one try.
TEST(RetryWhileHeld, OnlyHoldsAreWaitedOn) {
    const int heldCodes[] = {platform::AccessDenied, platform::LockViolation, editor::RebuildHeld};
    for (int code : heldCodes)
        EXPECT_TRUE(editor::HeldByOthers(code)) << code;
    const int otherCodes[] = {platform::FileOk, platform::FileNotFound, platform::PathNotFound,
                              platform::FileNotOpen, platform::DiskReadError};
    for (int code : otherCodes) {
        fake::Reset();
        int tries = 0;
        int result = editor::RetryWhileHeld(editor::OpenRetryMs, [&] {
            ++tries;
            return code;
        });
        EXPECT_EQ(result, code);
        EXPECT_EQ(tries, 1) << code;
        EXPECT_EQ(fake::TotalSleptMs(), 0) << code;
    }
}

}  // namespace
