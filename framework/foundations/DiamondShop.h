#pragma once
// One row of "Data/powerUp"; diamonShopDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct DiamondShop {
    int id = 0;
    int name = 0;  // text id
    int parm = 0;
    int price = 0;
    int type = 0;
    std::string pic;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("parm", parm);
        visit("price", price);
        visit("type", type);
        visit("pic", pic);
    }
};
