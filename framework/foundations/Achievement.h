#pragma once
// One row of "Data/achiv"; achDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>
#include <vector>

#include "framework/foundations/EventName.h"

struct Achievement {
    int id = 0;
    int name = 0;  // text id
    EventName type = EventName::UpLv;
    int goal = 0;
    std::vector<int> goalUp;
    int award = 0;
    std::vector<float> awardUp;
    int awardType = 0;
    std::string pic;
    std::string param;
    int desc = 0;  // text id

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("type", type);
        visit("goal", goal);
        visit("goalUp", goalUp);
        visit("award", award);
        visit("awardUp", awardUp);
        visit("awardType", awardType);
        visit("pic", pic);
        visit("param", param);
        visit("desc", desc);
    }
};
