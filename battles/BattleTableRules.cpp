/*
 * Lists what the battles require of the upgrade, chapter, wanted and arena tables, and hands each
 * requirement to TableValues as a rule of its own. A rule names a table, a field, the kind of test
 * with its numbers, the element it looks at and a wording of what the value is.
 */
#include "battles/BattleTableRules.h"

#include <initializer_list>

#include "battles/arena/ArenaRules.h"
#include "framework/foundations/TableValues.h"

// The number before the wording picks the element: -1 takes the field as a whole or all its
// elements, 0 or 1 just that position. A field can have several rules and must meet them all. The
// award [4, 10] has the right length of 2 but fails at element 0, which must lie within 0 to 3;
// the monster pair [12, -1] fails at element 1, the power, which must be at least 0.
void BattleTableRules::Add() {
    using Kind = TableValues::Kind;
    using Rule = TableValues::Rule;
    // Taken from the arena's own row count, so the ranks the awards must cover and the number of
    // rival names needed follow it when it changes.
    constexpr double kRanks = ArenaRules::kRows;
    // Leaves the upper end open: a table may have more rows than the battles need, but not fewer.
    constexpr double kMany = TableValues::kNoLimit;
    // A battle fields five roles a side: five enemy slots a level, five businesses for a team and an arena
    // rival. Gold rewards are seconds of income and diamonds are counted whole.
    const std::initializer_list<Rule> rules = {
        {"Data/upgrade", "", Kind::Rows, 5, kMany, -1, "a battle team of five roles", {}},
        {"Data/chapter", "chapter", Kind::Length, 2, 2, -1, "[chapter number, level number]", {}},
        {"Data/chapter", "chapter", Kind::AtLeast, 1, 0, -1, "the chapter and level numbers", {}},
        {"Data/chapter", "level", Kind::AtLeast, 1, 0, -1, "the level number", {}},
        {"Data/chapter", "monster", Kind::Length, 5, 5, -1, "the enemy slots", {}},
        {"Data/chapter", "monster", Kind::EachLength, 2, 2, -1, "[monster id, power]", {}},
        {"Data/chapter", "monster", Kind::AtLeast, 0, 0, 1, "an enemy's power", {}},
        {"Data/chapter", "type", Kind::Within, 1, 2, -1, "the level kind (1 level, 2 boss)", {}},
        {"Data/chapter", "award", Kind::Length, 2, 2, -1, "[reward type, count]", {}},
        {"Data/chapter", "award", Kind::Within, 0, 3, 0, "the reward type", {}},
        {"Data/chapter", "award", Kind::AtLeast, 0, 0, 1, "the reward count", {}},
        {"Data/chapter",
         "award",
         Kind::Whole,
         0,
         1e9,
         1,
         "seconds of income or diamonds",
         {"award", 0, 0, 1}},
        {"Data/chapter", "pos", Kind::Length, 2, 2, -1, "the map position [x, y]", {}},
        {"Data/wanted", "hp", Kind::Above, 0, 0, -1, "hit points", {}},
        {"Data/wanted", "level", Kind::AtLeast, 0, 0, -1, "the poster level", {}},
        {"Data/wanted", "level", Kind::Steps, 0, 0, -1, "the poster level", {}},
        {"Data/wanted", "star", Kind::Within, 1, 5, -1, "the stars", {}},
        {"Data/wanted", "award", Kind::Length, 3, 3, -1, "[diamonds, advanced cards, normal cards]", {}},
        {"Data/wanted", "award", Kind::AtLeast, 0, 0, -1, "a reward", {}},
        {"Data/arenaAward", "rank", Kind::Cover, 1, kRanks, -1, "the ranks the row pays", {}},
        {"Data/arenaAward", "awardCash", Kind::AtLeast, 0, 0, -1, "diamonds", {}},
        {"Data/arenaAward", "awardGold", Kind::AtLeast, 0, 0, -1, "seconds of income", {}},
        {"Data/arenaName", "", Kind::Rows, kRanks, kMany, -1, "the arena ranking", {}},
        {"Data/arenaName", "name", Kind::NotEmpty, 0, 0, -1, "the rival's name", {}},
    };
    for (const Rule& rule : rules) TableValues::Add(rule);
}
