/*
 * Checks calendar arithmetic and the replaceable clock behind Clock::Now. The override is static,
 * so the first test holds a guard that clears it, and the last test clears it again before
 * comparing with the system's local time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "engine/platform/Clock.h"

using namespace qv;

namespace {
// Clears the override on any way out of the test, so a fixed time cannot reach the tests that
// follow.
struct ClockOverride {
    ~ClockOverride() { Clock::ClearOverride(); }
};
}  // namespace

TEST(Clock, OverrideMovesForwardAndBackAcrossCalendarEdges) {
    ClockOverride guard;
    Clock::SetOverride(DateTime::FromParts(2024, 2, 28, 23, 59, 58));
    EXPECT_EQ(Clock::Now(), DateTime::FromParts(2024, 2, 28, 23, 59, 58));
    Clock::Advance(3);
    EXPECT_EQ(Clock::Now(), DateTime::FromParts(2024, 2, 29, 0, 0, 1));  // leap day
    Clock::Advance(86400);
    EXPECT_EQ(Clock::Now(), DateTime::FromParts(2024, 3, 1, 0, 0, 1));
    // Two days back from 1 March 00:00:01 is 28 February 00:00:01, and half a second less leaves
    // 00:00:00.500.
    Clock::Advance(-2 * 86400 - 0.5);
    const DateTime back = Clock::Now();
    EXPECT_EQ(back.day, 28);
    EXPECT_EQ(back.second, 0);
    EXPECT_EQ(back.millisecond, 500);
    Clock::SetOverride(DateTime::FromParts(2023, 12, 31, 23, 0, 0));
    Clock::Advance(3600);
    EXPECT_EQ(Clock::Now(), DateTime::FromParts(2024, 1, 1));
}

TEST(Clock, DifferencesWeekdaysAndNormalising) {
    const DateTime a = DateTime::FromParts(2024, 3, 7, 10, 0, 0);
    const DateTime b = DateTime::FromParts(2024, 3, 7, 9, 59, 45);
    // The result is the second argument minus the first, hence negative here.
    EXPECT_DOUBLE_EQ(SecondsBetween(a, b), -15.0);  // the clock went back
    EXPECT_DOUBLE_EQ(
        SecondsBetween(DateTime::FromParts(2023, 1, 1), DateTime::FromParts(2024, 1, 1)),
        365.0 * 86400);
    EXPECT_EQ(a.DayOfWeek(), 4);                                  // Thursday
    EXPECT_EQ(DateTime::FromParts(1969, 12, 28).DayOfWeek(), 0);  // Sunday
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1).DayOfWeek(), 6);    // Saturday
    // Out-of-range parts carry over: month 13 is January of the next year and minute 75 is 1:15.
    // Day 0 below is the last day of the month before.
    EXPECT_EQ(DateTime::FromParts(2024, 13, 1, 0, 75), DateTime::FromParts(2025, 1, 1, 1, 15));
    EXPECT_EQ(DateTime::FromParts(2024, 3, 0), DateTime::FromParts(2024, 2, 29));
}

TEST(Clock, WithoutOverrideFollowsTheSystemClock) {
    Clock::ClearOverride();
    EXPECT_FALSE(Clock::HasOverride());
    const DateTime now = Clock::Now();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateTime sys = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                       local.tm_hour, local.tm_min, local.tm_sec);
    // The two clocks are read one after the other and the second has whole seconds only, so the
    // comparison needs some slack.
    EXPECT_LT(std::abs(SecondsBetween(now, sys)), 5.0);
}
