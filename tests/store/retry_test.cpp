// The retry loop on the scripted clock: how often it tries, how long it
// waits between tries, when it gives up, and what it answers.
#include "editor/store/retry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/result_codes.h"
#include "tests/fakes/fake_platform.h"

namespace {

using namespace tarv;

constexpr int Forever = 1 << 30;

struct RetryCase {
    const char* What;
    int Hour, Minute, Second;  // the clock at the first try
    int HeldCode;              // what the attempts answer while the holder holds
    int HeldTries;             // how many attempts the holder keeps out
    int AfterCode;             // what the attempt answers once it is let through
    int Result;                // the loop's answer
};

// Where the hold gives nothing to block on (a lease, a rebuild, a try that
// never met a lock), the loop pauses between tries: short pauses, never the
// fixed 750 ms of a poll, until ten seconds have passed.
const RetryCase Cases[] = {
    {"open held for ever", 10, 0, 0, platform::AccessDenied, Forever, 0, platform::AccessDenied},
    {"record locked for ever", 10, 0, 0, platform::LockViolation, Forever, 0,
     platform::LockViolation},
    {"rebuild for ever", 10, 0, 0, editor::RebuildHeld, Forever, 0, editor::RebuildHeld},
    {"held for ever across midnight", 23, 59, 55, platform::AccessDenied, Forever, 0,
     platform::AccessDenied},
    {"let go after three tries", 10, 0, 0, platform::AccessDenied, 3, platform::FileOk,
     platform::FileOk},
    {"held, then not found", 10, 0, 0, platform::LockViolation, 2, platform::FileNotFound,
     platform::FileNotFound},
    {"not found at once", 10, 0, 0, platform::AccessDenied, 0, platform::FileNotFound,
     platform::FileNotFound},
    {"through at once", 10, 0, 0, platform::AccessDenied, 0, platform::FileOk, platform::FileOk},
};

TEST(RetryWhileHeld, TriesWaitsAndGivesUpByTheClock) {
    for (const RetryCase& c : Cases) {
        SCOPED_TRACE(c.What);
        fake::Reset();
        fake::SetClock(c.Hour, c.Minute, c.Second, 0);
        int tries = 0;
        long longestPause = 0;
        long sleptBefore = 0;
        int result = editor::RetryWhileHeld(editor::OpenRetryMs, [&] {
            const long slept = fake::TotalSleptMs();
            if (tries > 0)
                longestPause = std::max(longestPause, slept - sleptBefore);
            sleptBefore = slept;
            return ++tries <= c.HeldTries ? c.HeldCode : c.AfterCode;
        });
        EXPECT_EQ(result, c.Result);
        if (c.HeldTries == Forever) {
            // Given up once ten seconds have passed, not a pause later.
            EXPECT_EQ(fake::TotalSleptMs(), 10000);
            EXPECT_GT(tries, 10000 / editor::OpenRetryMs * 4);
        } else {
            EXPECT_EQ(tries, c.HeldTries + 1);
            EXPECT_LE(fake::TotalSleptMs(), static_cast<long>(c.HeldTries) * 64);
        }
        EXPECT_LT(longestPause, editor::TransferRetryMs / 4);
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
