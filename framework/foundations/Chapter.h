#pragma once
// One row of "Data/chapter"; chapterDic by id, the level number (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>
#include <vector>

struct Chapter {
    int id = 0;
    std::vector<int> chapter;  // chapter number, level number
    std::string chapterMap;    // sprite under "ChapterMap/"
    std::string levelMap;      // sprite under "ChapterMap/"
    int level = 0;
    std::vector<std::vector<int>> monster;  // per enemy slot: monster id, value
    int type = 0;
    std::vector<float> award;  // reward type, count
    std::vector<float> pos;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("chapter", chapter);
        visit("chapterMap", chapterMap);
        visit("levelMap", levelMap);
        visit("level", level);
        visit("monster", monster);
        visit("type", type);
        visit("award", award);
        visit("pos", pos);
    }
};
