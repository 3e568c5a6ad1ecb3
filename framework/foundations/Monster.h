#pragma once
// One row of "Data/monster"; monsterDic by id.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

#include "framework/foundations/Attribute.h"

struct Monster {
    int id = 0;
    int name = 0;  // text id
    std::string pic;
    Attribute attrId = Attribute::Att_0;
    std::string skeleton;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("pic", pic);
        visit("attrId", attrId);
        visit("skeleton", skeleton);
    }
};
