#pragma once
// One row of "Data/draw"; incomeRateDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <vector>

struct IncomeRate {
    int id = 0;
    std::vector<int> award;
    int prob = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("award", award);
        visit("prob", prob);
    }
};
