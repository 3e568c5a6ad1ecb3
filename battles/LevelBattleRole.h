#pragma once
// One fighter of the level and arena battles. Its value is at once its attack and its remaining health; a
// role at 0 is dead. The card, its slot's drag handler and the battle's role list share one record
// (shared_ptr), so damage done to it shows everywhere.
#include <functional>

struct LevelBattleRole {
    bool isPlayer = false;
    int id = 0;     // Profit id of a player role or an arena rival, Monster id of a level enemy
    int value = 0;  // never below 0

    // A uniform draw from [0, 1]; the battle passes its random source so tests can choose the draws.
    using Draw = std::function<float()>;

    // This role strikes `damager` and takes its blow back. Two draws, x1 then x2, decide whether this role
    // (attackerRestrain) and the damager (damagerRestrain) parry; both chances use the values before the
    // exchange. A parry keeps (1 - block) of the blow, truncated from the single-precision product.
    void Attack(LevelBattleRole& damager, bool attackerRestrain, bool damagerRestrain, bool& attackerParry,
                bool& damagerParry, const Draw& draw, float block);

    // The chance that `attacker` parries `damager`: 0 without restraint, else
    // clamp(0.75 - 0.5 * damager / attacker, 0.05, 0.5) (0.05 when the attacker has no value left).
    static float Parry(const LevelBattleRole& attacker, const LevelBattleRole& damager, bool restrain);
};
