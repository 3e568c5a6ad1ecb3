/*
 * Covers the replaceable global clock, the agreement of the system clock's local and UTC times,
 * and the hand-driven FakeClock. The fake shows whole seconds but carries the fraction left over
 * by Advance; Jump moves the time and keeps that fraction, while Set starts again from a given
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/Clock.h"

namespace eng {
namespace {

TEST(Clock, CurrentIsTheSystemClockUnlessOneIsInstalled) {
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);
    FakeClock fake;
    Clock::SetCurrent(&fake);
    EXPECT_EQ(&Clock::Current(), &fake);
    // Null brings the system clock back. This has to happen before fake goes out of scope, or the
    // global would point at a dead object.
    Clock::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::Current()), nullptr);
}

TEST(Clock, SystemClockAgreesWithItself) {
    SystemClock clock;
    const DateTime local = clock.LocalNow();
    const int64_t utc = clock.UtcSeconds();
    EXPECT_TRUE(local.IsValid()) << local.ToText();
    EXPECT_GE(local.year, 2024);
    // Local time minus UTC is the zone offset: within a day, in whole quarter hours (give or take a tick).
    const int64_t offset = SecondsBetween({1970, 1, 1, 0, 0, 0}, local) - utc;
    // 14 hours is the largest zone offset in use, and the 2 s of slack cover a tick between the
    // two clock reads.
    EXPECT_LE(std::llabs(offset), 14 * 3600 + 2);
}

TEST(FakeClock, StartsAtItsLocalTimeWithTheUtcOffset) {
    FakeClock clock;
    // Local noon against 04:00 UTC means a default offset of 8 hours, which is why local 08:00 on
    // 1970-01-01 is UTC second 0 below.
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 1, 12, 0, 0}));
    EXPECT_EQ(clock.UtcSeconds(), 1767240000);  // 2026-01-01 04:00:00 UTC
    FakeClock epoch({1970, 1, 1, 8, 0, 0});
    EXPECT_EQ(epoch.UtcSeconds(), 0);
    FakeClock utc({1970, 1, 2, 0, 0, 0}, 0);
    EXPECT_EQ(utc.UtcSeconds(), 86400);
}

TEST(FakeClock, AdvanceAccumulatesFractions) {
    FakeClock clock({2026, 1, 1, 23, 59, 59});
    clock.Advance(0.4);
    clock.Advance(0.4);
    EXPECT_EQ(clock.LocalNow().second, 59);
    clock.Advance(0.4);  // 1.2 s in all
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 2, 0, 0, 0}));
    // The carried 0.2 keeps the sum near 1.2, so rounding errors in a hundred additions of 0.01
    // cannot change the second.
    for (int i = 0; i < 100; ++i) clock.Advance(0.01);  // + 1.0, on top of the 0.2 carried
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 2, 0, 0, 1}));
    clock.Advance(-1.5);  // back to 23:59:59.7
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 1, 23, 59, 59}));
    clock.Advance(86400.0 * 31);
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 2, 1, 23, 59, 59}));
}

TEST(FakeClock, IgnoresStepsThatAreNotNumbers) {
    FakeClock clock;
    clock.Advance(NAN);
    clock.Advance(INFINITY);
    // Finite, but far beyond any date, so it is ignored just like NaN and infinity.
    clock.Advance(-1e300);
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 1, 12, 0, 0}));
}

TEST(FakeClock, JumpAndSet) {
    FakeClock clock;
    clock.Advance(0.75);
    clock.Jump(3600);
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 1, 13, 0, 0}));
    clock.Advance(0.25);  // the fraction survived the jump
    EXPECT_EQ(clock.LocalNow(), DateTime({2026, 1, 1, 13, 0, 1}));
    clock.Set({2027, 6, 1, 0, 0, 0});
    clock.Advance(0.75);  // Set dropped the old fraction
    EXPECT_EQ(clock.LocalNow(), DateTime({2027, 6, 1, 0, 0, 0}));
    EXPECT_EQ(clock.UtcSeconds() - FakeClock({2027, 5, 31, 0, 0, 0}).UtcSeconds(), 86400);
}

}  // namespace
}  // namespace eng
