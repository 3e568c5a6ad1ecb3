#pragma once
// One row of "Data/arenaName"; arenaNameDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct ArenaName {
    int id = 0;
    std::string name;
    int head = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("head", head);
    }
};
