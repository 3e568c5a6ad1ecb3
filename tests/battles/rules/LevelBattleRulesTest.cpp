// The battle rules without a scene: restraint, parry chances, attacks with chosen draws, rounds, the line-up
// order and the automatic placement.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "battles/LevelBattleCore.h"
#include "battles/LevelBattleRole.h"

namespace {

using RolePtr = LevelBattleCore::RolePtr;

RolePtr Role(bool isPlayer, int id, int value) {
    return std::make_shared<LevelBattleRole>(LevelBattleRole{isPlayer, id, value});
}

// Plays back the given draws, then 1 (never a parry).
struct Draws {
    std::deque<float> left;
    LevelBattleRole::Draw Fn() {
        return [this] {
            if (left.empty()) return 1.0f;
            float x = left.front();
            left.pop_front();
            return x;
        };
    }
};

TEST(LevelBattleRules, TheRingOfAttributes) {
    struct Case {
        int a, m, expected;
    } cases[] = {
        {0, 1, 0}, {1, 2, 0}, {3, 4, 0}, {4, 0, 0},  // the player's attribute restrains the next one
        {1, 0, 1}, {2, 1, 1}, {0, 4, 1},             // the enemy's restrains the player's
        {2, 2, 2}, {0, 0, 2},                        // equal
        {0, 2, 2}, {1, 3, 2}, {4, 2, 2}, {3, 0, 2},  // two apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelBattleCore::Restrain(c.a, c.m), c.expected) << "a " << c.a << " m " << c.m;
}

TEST(LevelBattleRules, ParryChances) {
    struct Case {
        int attacker, damager;
        bool restrain;
        float expected;
    } cases[] = {
        {1000, 500, true, 0.5f},    // ratio 0.5
        {1000, 100, true, 0.5f},    // weaker still: capped
        {1000, 1000, true, 0.25f},  // equal
        {1000, 1400, true, 0.05f},  // 1.4 times
        {1000, 5000, true, 0.05f},  // floor
        {1000, 500, false, 0.f},    // no restraint
        {0, 500, true, 0.05f},      // a spent attacker: no division by zero
    };
    for (const Case& c : cases) {
        LevelBattleRole a{true, 0, c.attacker}, d{false, 0, c.damager};
        EXPECT_FLOAT_EQ(LevelBattleRole::Parry(a, d, c.restrain), c.expected)
            << c.attacker << " vs " << c.damager;
    }
}

TEST(LevelBattleRules, AttacksWithChosenDraws) {
    struct Case {
        const char* what;
        int p0, d0;
        bool attackerRestrain, damagerRestrain;
        std::vector<float> draws;
        bool attackerParry, damagerParry;
        int playerAfter, enemyAfter;
    } cases[] = {
        {"plain exchange", 1000, 600, false, false, {0.f, 0.f}, false, false, 400, 0},
        {"both fall", 800, 800, false, false, {}, false, false, 0, 0},
        // the player restrains an equal enemy (chance 0.25): x1 0.2 parries and takes trunc(0.7f x 1000)
        {"player parries", 1000, 1000, true, false, {0.2f, 0.f}, true, false, 300, 0},
        {"draw above the chance", 1000, 1000, true, false, {0.3f, 0.f}, false, false, 0, 0},
        // the enemy parries the player's 1000: it loses trunc(0.7f x 1000) = 700 (a double product gives 699)
        {"enemy parries 1000", 1000, 1200, false, true, {0.9f, 0.01f}, false, true, 0, 500},
        {"enemy parries an odd blow", 333, 500, false, true, {0.9f, 0.01f}, false, true, 0, 267},
    };
    for (const Case& c : cases) {
        LevelBattleRole p{true, 0, c.p0}, e{false, 1, c.d0};
        Draws draws{std::deque<float>(c.draws.begin(), c.draws.end())};
        bool ap = false, dp = false;
        p.Attack(e, c.attackerRestrain, c.damagerRestrain, ap, dp, draws.Fn(), 0.3f);
        EXPECT_EQ(ap, c.attackerParry) << c.what;
        EXPECT_EQ(dp, c.damagerParry) << c.what;
        EXPECT_EQ(p.value, c.playerAfter) << c.what;
        EXPECT_EQ(e.value, c.enemyAfter) << c.what;
    }
}

TEST(LevelBattleRules, BothChancesReadTheValuesBeforeTheExchange) {
    // x1 decides the attacker, x2 the damager; the damager's chance is worked out before the attacker's blow.
    LevelBattleRole p{true, 0, 500}, e{false, 1, 1000};
    std::vector<float> order;
    LevelBattleRole::Draw draw = [&order] {
        order.push_back(static_cast<float>(order.size()));
        return 0.04f;
    };
    bool ap = false, dp = false;
    p.Attack(e, false, true, ap, dp, draw, 0.3f);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_FALSE(ap);
    EXPECT_TRUE(dp);  // 0.04 < 0.5 (its own 1000 against 500)
    EXPECT_EQ(e.value, 1000 - 350);
    EXPECT_EQ(p.value, 0);
}

LevelBattleCore MakeCore(Draws& draws, LevelBattleCore::RestrainOf restrain = {}) {
    if (!restrain) restrain = [](const LevelBattleRole&, const LevelBattleRole&) { return 2; };
    return LevelBattleCore(restrain, draws.Fn(), [](bool) { return 0.3f; });
}

std::vector<LevelBattleCore::Fighter> Side(bool isPlayer, std::vector<int> values) {
    std::vector<LevelBattleCore::Fighter> side;
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        side.push_back({i, Role(isPlayer, i, values[i])});
    return side;
}

TEST(LevelBattleRules, RoundsAndOutcome) {
    struct Case {
        const char* what;
        std::vector<int> player, enemy;
        bool victory;
    } cases[] = {
        {"the last two fall together: a defeat", {100}, {100}, false},
        {"clear win", {500, 400, 300, 200, 100}, {50, 40, 30, 20, 10}, true},
        {"clear loss", {50, 40, 30, 20, 10}, {500, 400, 300, 200, 100}, false},
        // player 0 (300) beats enemy 0 (100), player 1 (50) falls to enemy 1 (200, left at 150); next round
        // player 0 (200 left) meets enemy 1 (150) and wins
        {"survivors re-paired by position", {300, 50}, {100, 200}, true},
    };
    for (const Case& c : cases) {
        Draws draws;
        LevelBattleCore core = MakeCore(draws);
        core.Begin(Side(true, c.player), Side(false, c.enemy));
        EXPECT_EQ(core.StartBattleData(), c.victory) << c.what;
        EXPECT_TRUE(core.Decided()) << c.what;
    }
}

TEST(LevelBattleRules, AParriedFightLeavesBothStandingAndTheyMeetAgain) {
    // The player (1000) restrains an enemy of 1400 (chance 0.05) and x1 0.01 parries: the player takes 980
    // and keeps 20, the enemy keeps 400; both stand and meet again next round.
    Draws draws{{0.01f, 0.9f}};
    LevelBattleCore core = MakeCore(draws, [](const LevelBattleRole&, const LevelBattleRole&) { return 0; });
    core.Begin(Side(true, {1000}), Side(false, {1400}));
    LevelBattleCore::Fight f = core.Battle();
    EXPECT_TRUE(f.attackerParry);
    EXPECT_FALSE(f.playerDied || f.enemyDied);
    EXPECT_EQ(core.player[0].role->value, 1000 - 980);
    EXPECT_EQ(core.enemy[0].role->value, 400);
    EXPECT_TRUE(core.RoundOver());
    LevelBattleCore::RoundEnd end = core.EndRound();
    EXPECT_TRUE(end.deadPlayer.empty() && end.deadEnemy.empty());
    ASSERT_EQ(core.player.size(), 1u);
    f = core.Battle();  // the same two again
    EXPECT_EQ(f.playerCard, 0);
    EXPECT_EQ(f.enemyCard, 0);
    EXPECT_TRUE(f.playerDied);
}

TEST(LevelBattleRules, DeathListsEmptyTheColumnsAtTheRoundsEnd) {
    Draws draws;
    LevelBattleCore core = MakeCore(draws);
    core.Begin(Side(true, {500, 10, 500}), Side(false, {100, 100, 100, 100}));
    core.Battle();
    core.Battle();
    core.Battle();
    EXPECT_EQ(core.death_player, std::vector<int>({1}));
    EXPECT_EQ(core.death_enemy, std::vector<int>({0, 2}));
    EXPECT_EQ(core.alive_playerCount, 2);
    EXPECT_EQ(core.alive_enemyCount, 2);
    ASSERT_TRUE(core.RoundOver());  // the fourth enemy waits: the player column is shorter
    LevelBattleCore::RoundEnd end = core.EndRound();
    EXPECT_EQ(end.deadEnemy, std::vector<int>({0, 2}));
    ASSERT_EQ(core.player.size(), 2u);
    EXPECT_EQ(core.player[1].card, 2);
    ASSERT_EQ(core.enemy.size(), 2u);
    EXPECT_EQ(core.enemy[0].card, 1);
    EXPECT_EQ(core.enemy[1].card, 3);
    EXPECT_TRUE(core.death_player.empty());
}

TEST(LevelBattleRules, EqualPowersKeepTheirListOrder) {
    std::vector<RolePtr> list = {Role(true, 0, 10), Role(true, 1, 30), Role(true, 2, 20),
                                 Role(true, 3, 30), Role(true, 4, 20), Role(true, 5, 5)};
    LevelBattleCore::SortByValue(list);
    std::vector<int> ids;
    for (auto& r : list) ids.push_back(r->id);
    EXPECT_EQ(ids, std::vector<int>({1, 3, 2, 4, 0, 5}));
}

TEST(LevelBattleRules, AutomaticPlacement) {
    // Roles carry their attribute as id here; enemies likewise.
    auto restrain = [](const LevelBattleRole& p, const LevelBattleRole& e) {
        return LevelBattleCore::Restrain(p.id, e.id);
    };
    auto ids = [](const std::vector<RolePtr>& list) {
        std::vector<int> out;
        for (auto& r : list) out.push_back(r->id * 100 + r->value);
        return out;
    };
    auto roles = [](std::vector<int> attrs) {
        std::vector<RolePtr> out;
        for (int i = 0; i < static_cast<int>(attrs.size()); ++i) out.push_back(Role(true, attrs[i], i));
        return out;
    };
    auto enemies = [](std::vector<int> attrs) {
        std::vector<RolePtr> out;
        for (int a : attrs) out.push_back(Role(false, a, 1));
        return out;
    };
    struct Case {
        const char* what;
        std::vector<int> roleAttrs, enemyAttrs;
        std::vector<int> expected;  // attr * 100 + original position
    } cases[] = {
        // every enemy slot gets a counter (a restrains a + 1): five reservations, no step 3
        {"a counter for every slot", {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}, {0, 101, 202, 303, 404}},
        // enemies all of attribute 1: only role attr 0 counters, slot 0 reserves it; step 3 moves role attr 2
        // (which enemy 1 restrains) to the head for each slot; the rest fill in order
        {"one counter", {3, 2, 0, 4, 2}, {1, 1, 1, 1, 1}, {2, 201, 300, 403, 204}},
        // no role counters anything (all 2 apart or equal): step 3 moves, for each slot, the first restrained
        // role to the head, then the line-up fills from the head
        {"no counter", {1, 3, 2, 2, 3}, {1, 0, 1, 0, 1}, {202, 301, 100, 203, 304}},
        // more roles than slots: the bench keeps the order of what is left
        {"bench", {4, 4, 0, 4, 4, 4, 1}, {0, 2, 2, 2, 2}, {400, 106, 401, 2, 403, 404, 405}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(LevelBattleCore::AutoPlace(roles(c.roleAttrs), enemies(c.enemyAttrs), restrain)),
                  c.expected)
            << c.what;
}

TEST(LevelBattleRules, AutomaticPlacementWithFewerRolesThanSlots) {
    auto restrain = [](const LevelBattleRole& p, const LevelBattleRole& e) {
        return LevelBattleCore::Restrain(p.id, e.id);
    };
    // Three roles; the only counter of enemy slot 4 is role attr 3: it is placed, and the line-up closes up.
    std::vector<RolePtr> list = {Role(true, 0, 0), Role(true, 0, 1), Role(true, 3, 2)};
    std::vector<RolePtr> enemies = {Role(false, 3, 1), Role(false, 3, 1), Role(false, 3, 1),
                                    Role(false, 3, 1), Role(false, 4, 1)};
    std::vector<RolePtr> placed = LevelBattleCore::AutoPlace(list, enemies, restrain);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[2]->id, 3);
}

}  // namespace
