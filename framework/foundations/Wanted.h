#pragma once
// One row of "Data/wanted"; wantedDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>
#include <vector>

struct Wanted {
    int id = 0;
    int monsterId = 0;
    int desc = 0;  // text id
    std::string pic;
    int hp = 0;
    int level = 0;
    int star = 0;
    std::vector<int> award;
    std::string card1;
    std::string card2;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("monsterId", monsterId);
        visit("desc", desc);
        visit("pic", pic);
        visit("hp", hp);
        visit("level", level);
        visit("star", star);
        visit("award", award);
        visit("card1", card1);
        visit("card2", card2);
    }
};
