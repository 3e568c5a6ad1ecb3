/*
 * Finds records in the current Model's tables and checks those tables for consistency. The lookups
 * return pointers into the Model's own maps, so they are valid only as long as those entries are.
 */
#include "battles/BattleLook.h"

#include <cmath>

#include "engine/base/Log.h"

namespace battles {

const Profit* FindProfit(int id) {
    if (Model::instance) {
        auto it = Model::instance->profitDic.find(id);
        if (it != Model::instance->profitDic.end()) return &it->second;
    }
    eng::log::Error("battles: no profit record " + std::to_string(id));
    return nullptr;
}

const Monster* FindMonster(int id) {
    if (Model::instance) {
        auto it = Model::instance->monsterDic.find(id);
        if (it != Model::instance->monsterDic.end()) return &it->second;
    }
    eng::log::Error("battles: no monster record " + std::to_string(id));
    return nullptr;
}

// Goes on after a fault so that one run logs them all; a missing Model gives false without a log.
bool CheckTables() {
    const Model* model = Model::instance;
    if (!model) return false;
    bool ok = true;
    auto fault = [&ok](const std::string& what) {
        eng::log::Error("Data/chapter: " + what);
        ok = false;
    };
    for (const auto& [id, c] : model->chapterDic) {
        const std::string level = "level " + std::to_string(id);
        if (c.monster.size() != 5)
            fault(level + " has " + std::to_string(c.monster.size()) + " monster rows, not 5");
        // The size test comes first, so m[0] and m[1] are read only from a row of two.
        for (const auto& m : c.monster)
            if (m.size() != 2 || !model->monsterDic.count(m[0]) || m[1] < 0)
                fault(level + ": a monster row must be [existing monster id, value >= 0]");
        if (c.award.size() != 2) {
            fault(level + ": award must be [reward type, count]");
            continue;
        }
        const float type = c.award[0], count = c.award[1];
        // For types 0 and 1 a count of 2.5 is a fault, since trunc gives 2; other types are not
        // checked here.
        if ((type == 0 || type == 1) && (count < 0 || count > 1e9f || count != std::trunc(count)))
            fault(level + ": a gold or diamond award count must be a whole number");
    }
    for (const char* key : {"Block1", "Block2"}) {
        const float block = model->GlobalFloat(key);
        // The negated range also catches NaN, for which both comparisons are false.
        if (!(block >= 0 && block <= 1)) {
            eng::log::Error(std::string("Data/global: ") + key + " must be a fraction from 0 to 1");
            ok = false;
        }
    }
    return ok;
}

}  // namespace battles
