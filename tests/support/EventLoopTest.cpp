/*
 * Checks that both waits let short timers fire, and that a condition which stays false is polled
 * until the timeout.
 */
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace vantrel::test {
namespace {

constexpr int kTimerMs = 10;
constexpr int kShortWaitMs = 20;

TEST(EventLoop, WaitForRunsTimersUntilTheConditionHolds) {
    bool fired = false;
    QTimer::singleShot(kTimerMs, [&fired] { fired = true; });
    EXPECT_TRUE(WaitFor([&fired] { return fired; }));
}

TEST(EventLoop, WaitForGivesUpWhenTheConditionNeverHolds) {
    int checks = 0;
    EXPECT_FALSE(WaitFor(
        [&checks] {
            ++checks;
            return false;
        },
        kShortWaitMs));
    // A single look before giving up would count one; more than one proves polling.
    EXPECT_GT(checks, 1) << "checked again while waiting";
}

TEST(EventLoop, PumpLetsDueTimersFire) {
    bool fired = false;
    // Even a zero delay needs the event loop, so the lambda runs inside Pump.
    QTimer::singleShot(0, [&fired] { fired = true; });
    Pump(kShortWaitMs);
    EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace vantrel::test
