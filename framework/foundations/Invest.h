#pragma once
// One row of "Data/invest"; investArr in table order.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include "framework/foundations/BigNum.h"

struct Invest {
    int id = 0;
    int compId = 0;  // profit id, or any other value for every item
    int type = 0;
    float parm = 0;
    BigNum::Value amount{0, 0};  // gold price

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("compId", compId);
        visit("type", type);
        visit("parm", parm);
        visit("amount", amount);
    }
};
