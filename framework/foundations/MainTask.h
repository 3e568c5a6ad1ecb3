#pragma once
// One row of "Data/mainTask"; mainTaskDic by id.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct MainTask {
    int id = 0;
    int name = 0;  // text id
    int goal = 0;
    int desc = 0;  // text id
    int type = 0;
    std::string param;
    std::string pic;  // sprite under "MainTaskSpr/"
    int award = 0;
    int state = 0;
    int guide = 0;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("goal", goal);
        visit("desc", desc);
        visit("type", type);
        visit("param", param);
        visit("pic", pic);
        visit("award", award);
        visit("state", state);
        visit("guide", guide);
    }
};
