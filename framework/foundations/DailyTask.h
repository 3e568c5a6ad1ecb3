#pragma once
// One row of "Data/dailyTask"; dailyTaskDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>
#include <vector>

#include "framework/foundations/EventName.h"

struct DailyTask {
    int id = 0;
    int desc = 0;  // text id
    std::vector<int> parm;
    int awardMoney = 0;
    int awardBrick = 0;  // not read
    std::string pic;
    EventName type = EventName::UpLv;
    int compId = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("desc", desc);
        visit("parm", parm);
        visit("awardMoney", awardMoney);
        visit("awardBrick", awardBrick);
        visit("pic", pic);
        visit("type", type);
        visit("compId", compId);
    }
};
