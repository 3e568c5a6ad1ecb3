#pragma once
// The achievements' bonuses that every profit item applies: an income factor for all items and a power factor
// per item. The achievements live above the economy, so the game's composition fills these slots at boot;
// unfilled (no achievements), both factors are 1.
#include <functional>

struct AchievementBonus {
    static inline std::function<float()> income;
    static inline std::function<float(int profitId)> power;

    // Multiplies every item's product per cycle.
    static float Income() { return income ? income() : 1.f; }
    // Multiplies the base power of item `profitId`.
    static float Power(int profitId) { return power ? power(profitId) : 1.f; }
};
