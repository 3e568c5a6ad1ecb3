// The arena's rules: the competition's moments, countdowns, the win rule and the rival's draws.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>

#include "battles/arena/ArenaRules.h"

namespace {

// Checks the functions of ArenaRules on fixed numbers, without starting the game. Moments are UTC
// seconds and durations plain seconds, so expected values can be worked out by hand. Chance comes
// in from the caller, as a roll or a callable, which lets a test pin an exact outcome or feed a
// seeded generator and check only ranges and sums.
constexpr int64_t kDay = 86400;
// 2026-12-26 00:00:00 UTC.
constexpr int64_t kMidnight = 1798243200;

TEST(ArenaRules, TheEndIsThreeDaysAfterMidnightUtcOfTheSignUpDay) {
    EXPECT_EQ(ArenaRules::EndMoment(kMidnight + 60) - (kMidnight + 60), 71 * 3600 + 59 * 60);
    const int64_t late = kMidnight + 23 * 3600 + 59 * 60;
    // The end hangs on the UTC day, not the sign-up's hour: signing up at 23:59 leaves 48 hours
    // and one minute, at 00:01 almost 72 hours.
    EXPECT_EQ(ArenaRules::EndMoment(late) - late, 48 * 3600 + 60);
}

TEST(ArenaRules, TheBeginIsTheFirstStartHourAtOrAfterTheSignUp) {
    const int64_t offset = 8 * 3600;  // local = UTC + 8
    const int64_t localMidnight = kMidnight - offset;
    struct Case {
        int64_t localSeconds;  // after local midnight
        int64_t begin;         // after local midnight
    };
    // A sign-up exactly on a start hour begins at once, one second later waits for the next; after
    // 22:00 it rolls over to 12:00 the next day.
    const Case cases[] = {
        {10 * 3600, 12 * 3600},
        {12 * 3600, 12 * 3600},
        {12 * 3600 + 1, 16 * 3600},
        {20 * 3600, 22 * 3600},
        {22 * 3600 + 5, kDay + 12 * 3600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArenaRules::BeginMoment(localMidnight + c.localSeconds, offset), localMidnight + c.begin)
            << c.localSeconds;
}

TEST(ArenaRules, CountdownTexts) {
    EXPECT_EQ(ArenaRules::Countdown(259200), "03:00:00");
    // Days, hours and minutes: the 59 seconds are dropped, not rounded up.
    EXPECT_EQ(ArenaRules::Countdown(kDay + 2 * 3600 + 5 * 60 + 59), "01:02:05");
    EXPECT_EQ(ArenaRules::Countdown(-5), "00:00:00");
    EXPECT_EQ(ArenaRules::SignUpCountdown(26 * 3600 + 61), "26:01:01");
}

TEST(ArenaRules, TheWinRuleAtAPlayerPowerOf1000) {
    EXPECT_FLOAT_EQ(ArenaRules::WinChance(999, 1000), 1);
    EXPECT_FLOAT_EQ(ArenaRules::WinChance(1050, 1000), 0.5f);
    EXPECT_FLOAT_EQ(ArenaRules::WinChance(1100, 1000), 0);
    EXPECT_FLOAT_EQ(ArenaRules::WinChance(5000, 1000), 0);
    EXPECT_TRUE(ArenaRules::Wins(999, 1000, 1.f));
    EXPECT_TRUE(ArenaRules::Wins(1050, 1000, 0.49f));
    // A roll equal to the chance loses, so at chance 0 even a roll of 0 cannot win.
    EXPECT_FALSE(ArenaRules::Wins(1050, 1000, 0.5f));
    EXPECT_FALSE(ArenaRules::Wins(1100, 1000, 0.f));
    EXPECT_FALSE(ArenaRules::Wins(10, 0, 0.f)) << "a player without power never divides by it";
}

TEST(ArenaRules, TheRivalsFiveRolesAndPowers) {
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::uniform_real_distribution<float> share(0.15f, 0.25f);
        const auto powers = ArenaRules::RivalPowers(1000, [&] { return share(rng); });
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(powers[k], 150);
            EXPECT_LE(powers[k], 250);
        }
        // The fifth power takes what the four shares leave, 0 to 400 here, so rounding never
        // changes the total.
        EXPECT_EQ(std::accumulate(powers.begin(), powers.end(), 0), 1000);
        const auto ids = ArenaRules::RivalIds(
            10, [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); });
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 5u);
        for (int id : ids) EXPECT_TRUE(id >= 0 && id < 10);
    }
    // The picker always answers 0, so redrawing until all ids differ would never end.
    const auto few = ArenaRules::RivalIds(2, [](int) { return 0; });
    for (int id : few) EXPECT_TRUE(id == 0 || id == 1) << "fewer items than roles repeat them";
}

TEST(ArenaRules, GrowthSaturates) {
    EXPECT_EQ(ArenaRules::Grow(1000, 1.1f), 1100);
    // 2.4 billion does not fit an int, so the result stops at its maximum.
    EXPECT_EQ(ArenaRules::Grow(2000000000, 1.2f), 2147483647);
}

}  // namespace
