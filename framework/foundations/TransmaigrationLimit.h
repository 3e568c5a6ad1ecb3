#pragma once
// One row of "Data/reincarnated"; tsgLimitDic by id.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct TransmaigrationLimit {
    int id = 0;
    int time = 0;       // not read
    std::string param;  // a big number: mantissa and weight joined by "#"

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("time", time);
        visit("param", param);
    }
};
