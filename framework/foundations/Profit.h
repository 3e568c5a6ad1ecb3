#pragma once
// One row of "Data/upgrade"; profitDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

#include "framework/foundations/Attribute.h"
#include "framework/foundations/BigNum.h"

struct Profit {
    int id = 0;
    int name = 0;                  // text id
    BigNum::Value unlock{0, 0};    // unlock price
    float levelUp = 0;             // price growth per level
    BigNum::Value outputUp{0, 0};  // gold per cycle per level
    int initialSpeed = 0;          // cycle seconds at speed multiplier 1
    int initialPower = 0;
    Attribute attr = Attribute::Att_0;
    std::string backdrop;  // template "Prefab/ProfitBg/{0}"
    std::string head;      // sprite name
    std::string skillPic;  // sprite under "SkillRole/"
    std::string skeleton;
    std::string debut;  // skeletal animation under "SkeletonData/Role/"
    int desc = 0;       // text id
    int character = 0;  // text id of the character line

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("name", name);
        visit("unlock", unlock);
        visit("levelUp", levelUp);
        visit("outputUp", outputUp);
        visit("initialSpeed", initialSpeed);
        visit("initialPower", initialPower);
        visit("attr", attr);
        visit("backdrop", backdrop);
        visit("head", head);
        visit("skillPic", skillPic);
        visit("skeleton", skeleton);
        visit("debut", debut);
        visit("desc", desc);
        visit("character", character);
    }
};
