// The boss fight's clock without scene objects: the boost bar, its drain, the strike timers and landings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battles/boss/BossFight.h"

namespace {

using RolePtr = BossFight::RolePtr;

// The role is shared, so the test sees the bonus and the losses that the fight applies to it.
// `gap` is the time in seconds between strikes. The boost tests also pass such a role as the boss,
// where only its power and gap matter.
RolePtr Role(int power, float gap = 2) {
    return std::make_shared<BossBattleRole>(true, 0, power, gap);
}

TEST(BossFightBoost, TapsFillTheBarInSinglePrecisionAndSetTheBonus) {
    struct Case {
        int taps;
        int clickValue;  // for a role of 1000
        BossFight::Markers markers;
    };
    // The cases stand in pairs on both sides of a threshold. A tap adds 0.05, so 3 and 4 taps
    // surround 0.2, 9 and 10 surround 0.5, and 19 and 20 surround the full bar. A role of 1000
    // gains 0, 200, 500 or 1000.
    const Case cases[] = {
        {3, 0, {0, -1, -1}},  {4, 200, {1, 0, 0}},  {9, 200, {1, 0, 0}},
        {10, 500, {1, 1, 0}}, {19, 500, {1, 1, 0}}, {20, 1000, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        BossFight fight;
        RolePtr role = Role(1000);
        fight.Begin({role}, Role(5000, 3));
        // Summed tap by tap in float, like the bar. A product such as 10 * 0.05f could round
        // differently and fail the exact comparison.
        float expected = 0;
        for (int i = 0; i < c.taps; ++i) {
            EXPECT_TRUE(fight.Tap());
            expected = std::min(expected + 0.05f, 1.f);
        }
        EXPECT_EQ(fight.fill, expected) << c.taps << " taps";
        EXPECT_EQ(role->clickValue, c.clickValue) << c.taps << " taps";
        EXPECT_EQ(role->value(), 1000 + c.clickValue);
        EXPECT_EQ(BossFight::MarkersFor(fight.fill), c.markers) << c.taps << " taps";
    }
    // The edges as they fall in single precision.
    BossFight four;
    four.Begin({Role(1)}, Role(1, 3));
    for (int i = 0; i < 4; ++i) four.Tap();
    // The sum lands exactly on 0.2f, so the fourth tap earns the first bonus only if the threshold
    // itself counts.
    EXPECT_EQ(four.fill, 0.2f);
    BossFight ten;
    ten.Begin({Role(1)}, Role(1, 3));
    for (int i = 0; i < 10; ++i) ten.Tap();
    // Ten rounded additions end just above 0.5, so the half bonus comes with the tenth tap and not
    // the eleventh.
    EXPECT_EQ(ten.fill, 0.50000006f);
    BossFight twenty;
    twenty.Begin({Role(1)}, Role(1, 3));
    for (int i = 0; i < 20; ++i) twenty.Tap();
    EXPECT_EQ(twenty.fill, 1.f);
}

TEST(BossFightBoost, ATapOutsideTheFightCountsNothing) {
    BossFight fight;
    EXPECT_FALSE(fight.Tap());
    EXPECT_EQ(fight.fill, 0);
    RolePtr role = Role(1000);
    fight.Begin({role}, Role(10, 3));
    // Stopping leaves the role in place but ends the fight, so the tap is refused and gives the
    // role no bonus.
    fight.Stop();
    EXPECT_FALSE(fight.Tap());
    EXPECT_EQ(role->clickValue, 0);
}

TEST(BossFightBoost, AFullBarDrainsHalfASecondAfterTheLastTap) {
    BossFight fight;
    // Gaps of 1000 s keep both sides from striking while the bar drains, so the steps can go
    // without a pick function.
    RolePtr role = Role(1000, 1000);
    fight.Begin({role}, Role(1000000, 1000));
    for (int i = 0; i < 20; ++i) fight.Tap();
    const float dt = 1.f / 60;
    int changes = 0;
    BossFight::Listener listener;
    listener.barChanged = [&changes] { ++changes; };
    float t = 0;
    // Ends at the first step that lowers the bar, which makes `t` the length of the wait to within
    // a step.
    while (fight.fill == 1.f) {
        fight.Step(dt, nullptr, listener);
        t += dt;
    }
    EXPECT_NEAR(t, 0.5, 2 * dt) << "the drain waits the stop-click gap";
    EXPECT_LT(fight.fill, 1.f);
    EXPECT_EQ(role->clickValue, 500) << "just below full: the half bonus";
    // -1 means the threshold has not been crossed yet, so only the first crossing is recorded.
    float half = -1, fifth = -1;
    while (fight.fill > 0) {
        fight.Step(dt, nullptr, listener);
        t += dt;
        if (half < 0 && fight.fill < 0.5f) half = t;
        if (fifth < 0 && fight.fill < 0.2f) fifth = t;
    }
    // The bar loses 0.1 a second: from full it takes 5 s to reach 0.5 and 8 s to reach 0.2, each
    // after the half second of waiting.
    EXPECT_NEAR(half, 0.5 + 5, 0.1);
    EXPECT_NEAR(fifth, 0.5 + 8, 0.1);
    EXPECT_EQ(role->clickValue, 0);
    const int atEmpty = changes;
    fight.Step(dt, nullptr, listener);
    EXPECT_EQ(changes, atEmpty) << "an empty bar stops draining";
}

TEST(BossFightClock, TheBossStrikesEveryThreeSecondsAndWipesOutThePickedRole) {
    BossFight fight;
    // With gaps of 100 s no role strikes within the test. The role with power 0 is still a live
    // one that the boss can pick.
    std::vector<RolePtr> team{Role(100, 100), Role(0, 100), Role(50, 100)};
    fight.Begin(team, std::make_shared<BossBattleRole>(false, 1, 1000000, 3.f));
    std::vector<double> strikes;
    std::vector<int> picked;
    double t = 0;
    BossFight::Listener listener;
    // `t` is advanced before each step, so the time recorded is the end of the step in which the
    // strike fell.
    listener.wiped = [&](int index, const RolePtr& r) {
        strikes.push_back(t);
        picked.push_back(index);
        EXPECT_EQ(r->value(), 0);
    };
    // The boss always picks the last live role.
    auto pick = [](int n) { return n - 1; };
    // A step that adds up exactly (the timer restarts at the gap, so overshoots would add up).
    const float dt = 1.f / 64;
    // The bound of 20 s ends the loop even if the fight does not, and the checks below then fail
    // instead of the test hanging.
    while (fight.on && t < 20) {
        t += dt;
        fight.Step(dt, pick, listener);
    }
    ASSERT_EQ(strikes.size(), 3u);
    EXPECT_NEAR(strikes[0], 3, 0.02);
    EXPECT_NEAR(strikes[1], 6, 0.02);
    EXPECT_NEAR(strikes[2], 9, 0.02);
    EXPECT_EQ(picked, (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(fight.on) << "the last role gone ends the fight";
    EXPECT_TRUE(fight.team.empty());
}

TEST(BossFightClock, OnlyRolesWithPowerLungeAndHitsLandWithTheValueOfThatMoment) {
    BossFight fight;
    RolePtr strong = Role(100, 1.f), none = Role(0, 1.f);
    RolePtr boss = std::make_shared<BossBattleRole>(false, 1, 1000, 3.f);
    fight.Begin({strong, none}, boss);
    std::vector<RolePtr> lunges;
    BossFight::Listener listener;
    listener.lunge = [&lunges](const RolePtr& r) { lunges.push_back(r); };
    // Twenty steps of 0.05 s make 1 s: one gap of the roles, and too short for the boss's 3 s, so
    // no pick function is needed.
    for (int i = 0; i < 20; ++i) fight.Step(0.05f, nullptr, listener);
    ASSERT_EQ(lunges, std::vector<RolePtr>{strong});
    EXPECT_FLOAT_EQ(strong->timer, 1.f) << "the timer starts again at the gap";
    // Boosted between the lunge's start and its landing: the landing deals the boosted value.
    for (int i = 0; i < 20; ++i) fight.Tap();
    EXPECT_EQ(fight.Land(strong), BossFight::Landing::Hit);
    // The full bar doubles the role's 100 to 200, and 1000 - 200 leaves 800. The value at the
    // lunge's start would have left 900.
    EXPECT_EQ(boss->baseValue, 800);
    EXPECT_EQ(fight.Land(none), BossFight::Landing::Hit);
    EXPECT_EQ(boss->baseValue, 800) << "a role without power deals nothing";
}

TEST(BossFightClock, AWipedRoleDealsNothingAndTheKillEndsTheFightAtZero) {
    BossFight fight;
    RolePtr a = Role(600), b = Role(600);
    RolePtr boss = std::make_shared<BossBattleRole>(false, 1, 1000, 3.f);
    fight.Begin({a, b}, boss);
    BossFight::Listener listener;
    // The boss's strike at 3 s takes role a.
    fight.Step(
        3.f, [](int) { return 0; }, listener);
    // One step of 3 s passes the roles' gap of 2 s as well as the boss's gap, so the strike finds
    // role a with its own timer already run out.
    EXPECT_EQ(fight.team, std::vector<RolePtr>{b});
    EXPECT_EQ(fight.Land(a), BossFight::Landing::Ignored) << "its lunge under way never lands";
    EXPECT_EQ(boss->baseValue, 1000);
    EXPECT_EQ(fight.Land(b), BossFight::Landing::Hit);
    // The first landing leaves 400 and the second deals 600, so the result has to be cut off at 0.
    EXPECT_EQ(fight.Land(b), BossFight::Landing::Kill);
    EXPECT_EQ(boss->baseValue, 0) << "never below 0";
    EXPECT_FALSE(fight.on);
    EXPECT_EQ(fight.Land(b), BossFight::Landing::Ignored) << "after the decision nothing lands";
}

TEST(BossFightClock, StrengthBeyondTheIntRangeSaturates) {
    BossBattleRole big(true, 0, 2147483647, 1);
    // The half bonus on the largest int would bring the sum to about 1.5 times the range. value()
    // must cap it, since signed overflow is undefined behaviour.
    big.clickValue = BossFight::ClickValue(big.baseValue, 0.6f);
    EXPECT_EQ(big.value(), 2147483647);
    BossBattleRole boss(false, 1, 5, 3);
    big.Attack(boss);
    EXPECT_EQ(boss.baseValue, 0);
}

}  // namespace
