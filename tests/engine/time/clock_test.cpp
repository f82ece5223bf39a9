/*
 * Clock can stand at a fixed time, ask a function or follow the system, and Advance shifts
 * whichever is in use by a number of seconds. That choice is shared by the whole process, so the
 * fixture returns to the system clock after each test.
 */
#include "engine/time/clock.h"

#include <gtest/gtest.h>

using Engine::Clock;
using Engine::DateTime;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, FixedClockStandsStillUntilAdvanced) {
    const DateTime start(2026, 12, 22, 9, 30);
    Clock::SetFixed(start);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), start);
    EXPECT_EQ(Clock::Now(), start);
    // 1.5 * 86400 s is 36 hours, which leads to 21:30 on the 23rd; the minute taken off next gives
    // 21:29.
    Clock::Advance(1.5 * 86400);
    EXPECT_EQ(Clock::Now(), start.AddDays(1.5));
    Clock::Advance(-60);
    EXPECT_EQ(Clock::Now().ToIso(), "2026-12-23T21:29:00");
}

TEST_F(ClockTest, SourceIsAskedEachTimeAndAdvanceShiftsIt) {
    DateTime reading(2026, 1, 1);
    // The lambda captures by reference, so assigning to reading changes what the clock returns.
    Clock::SetSource([&] { return reading; });
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_EQ(Clock::Now(), reading);
    reading = reading.AddHours(3);
    EXPECT_EQ(Clock::Now(), DateTime(2026, 1, 1, 3));
    Clock::Advance(3600);
    EXPECT_EQ(Clock::Now(), DateTime(2026, 1, 1, 4));
}

TEST_F(ClockTest, SystemClockFollowsTheSystemsLocalTime) {
    Clock::SetFixed(DateTime(2001, 1, 1));
    Clock::UseSystem();
    const DateTime before = DateTime::SystemNow();
    const DateTime now = Clock::Now();
    const DateTime after = DateTime::SystemNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // An offset moves the system clock forward without freezing it.
    Clock::Advance(2 * 3600);
    // The two readings are taken at slightly different moments, so their difference may fall just
    // short of 2 hours.
    EXPECT_GE((Clock::Now() - DateTime::SystemNow()).TotalHours(), 1.99);
}
