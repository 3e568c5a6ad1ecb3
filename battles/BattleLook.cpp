/*
 * Finds a role's record in the model's tables; a missing model and an unknown id end alike in a
 * log line and null. The pointer refers to the table's own entry, so it must not outlive it.
 */
#include "battles/BattleLook.h"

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

}  // namespace battles
