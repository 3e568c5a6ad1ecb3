#pragma once
// One row of "Data/arenaAward"; arenaRewardDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <vector>

struct ArenaReward {
    int id = 0;
    std::vector<int> rank;
    int awardCash = 0;
    int awardGold = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("rank", rank);
        visit("awardCash", awardCash);
        visit("awardGold", awardGold);
    }
};
