#pragma once
// One row of "Data/unlock"; funcUnlockDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct FuncUnlock {
    int id = 0;
    std::string name;
    int type = 0;
    std::string condition;
    int desc = 0;  // text id

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("type", type);
        visit("condition", condition);
        visit("desc", desc);
    }
};
