/*
 * Draws card ids from the chest table, by weight or evenly among the rare ones: the Pick functions
 * choose for a given number, the Draw functions supply a random one.
 */
#include "goals/CardDraw.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/foundations/Model.h"

// With weights 10, 0 and 30, r from 1 to 10 gives the first key and 11 to 40 the third; the second
// window is empty. r = 0 fits no window and falls through to the last key.
int CardDraw::PickByWindow(const std::map<int, Propbar>& props, int Propbar::*weight, int r) {
    if (props.empty()) return -1;
    long long sum = 0;
    for (const auto& [key, prop] : props) {
        const long long next = sum + prop.*weight;
        if (sum < r && r <= next) return key;
        sum = next;
    }
    return props.rbegin()->first;
}

std::vector<int> CardDraw::RareIds(const std::map<int, Propbar>& props) {
    std::vector<int> ids;
    for (const auto& [key, prop] : props)
        if (prop.quality == 1) ids.push_back(key);
    return ids;
}

int CardDraw::PickRare(const std::vector<int>& rareIds, int r) {
    // clamp needs an upper bound of at least 0, so an empty list leaves first.
    if (rareIds.empty()) return -1;
    return rareIds[static_cast<size_t>(std::clamp(r, 0, static_cast<int>(rareIds.size()) - 1))];
}

int CardDraw::DrawLuxury() {
    const Model* model = Model::instance;
    if (!model) return -1;
    const int total = model->GlobalInt("gorgeousSum");
    return PickByWindow(model->treasureChestPropDic, &Propbar::gorgeous, eng::Random::Range(0, total + 1));
}

int CardDraw::DrawRare() {
    const Model* model = Model::instance;
    if (!model) return -1;
    const std::vector<int> rare = RareIds(model->treasureChestPropDic);
    if (rare.empty()) {
        eng::log::Error("CardDraw: \"Data/item\" holds no rare card (quality 1); nothing drawn");
        return -1;
    }
    return PickRare(rare, eng::Random::Range(0, static_cast<int>(rare.size())));
}
