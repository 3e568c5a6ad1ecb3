#pragma once
// The rules of a five-against-five battle without any scene object: restraint, the line-up order, the
// automatic placement, rounds with their death lists and the outcome. The battle screen animates what this
// decides; a skipped battle runs the rest here at once.
//
//     LevelBattleCore core(restrainOf, draw, blockOf);
//     core.Begin(playerFighters, enemyFighters);
//     while (!core.Decided()) { if (core.RoundOver()) core.EndRound(); core.Battle(); }
//     bool won = core.Victory();
#include <functional>
#include <memory>
#include <vector>

#include "battles/LevelBattleRole.h"

class LevelBattleCore {
  public:
    using RolePtr = std::shared_ptr<LevelBattleRole>;
    // Restraint of a pair (player role, enemy role): 0 the player restrains, 1 the enemy restrains, 2
    // neither.
    using RestrainOf = std::function<int(const LevelBattleRole& player, const LevelBattleRole& enemy)>;
    // The block fraction of a fight whose attacker is (or is not) a player role.
    using BlockOf = std::function<float(bool attackerIsPlayer)>;

    // One card of a column in the fight: its slot index and the role it shows.
    struct Fighter {
        int card = 0;
        RolePtr role;
    };
    // What one fight did, for the staging.
    struct Fight {
        int playerCard = -1, enemyCard = -1;
        int restrain = 2;
        bool attackerParry = false, damagerParry = false;
        bool playerDied = false, enemyDied = false;
    };
    // The cards that left the columns at a round's end.
    struct RoundEnd {
        std::vector<int> deadPlayer, deadEnemy;
    };

    LevelBattleCore() = default;
    LevelBattleCore(RestrainOf restrainOf, LevelBattleRole::Draw draw, BlockOf blockOf);

    // ---- rules without state ----
    // The attribute ring: each attribute restrains the next, Att_4 restrains Att_0. a: the player's, m: the
    // enemy's. 0 = the player restrains, 1 = the enemy restrains, 2 = neither.
    static int Restrain(int a, int m);
    // Strongest first, by a bubble sort that exchanges only strictly weaker neighbours (equal values keep
    // their order).
    static void SortByValue(std::vector<RolePtr>& list);
    // The automatic placement: counters first, then the rest from the head of the list. `enemies` in slot
    // order. Returns the new role list (same roles, new order).
    static std::vector<RolePtr> AutoPlace(const std::vector<RolePtr>& lbrList,
                                          const std::vector<RolePtr>& enemies, const RestrainOf& restrainOf);

    // ---- a battle ----
    // Both columns in slot order; every card counts as alive.
    void Begin(std::vector<Fighter> playerSide, std::vector<Fighter> enemySide);
    // The current round has paired every card it can.
    bool RoundOver() const;
    // Ends the round: battleIndex 0, the dead leave the columns (the rest keep their order). Returns them.
    RoundEnd EndRound();
    // Fights the pair at battleIndex and moves battleIndex on. Call only while !RoundOver().
    Fight Battle();
    // A side has no living role left.
    bool Decided() const { return alive_playerCount <= 0 || alive_enemyCount <= 0; }
    // The enemy is wiped out and the player is not (both gone together is a defeat).
    bool Victory() const { return alive_playerCount > 0 && alive_enemyCount <= 0; }
    // The rest of the battle at once, from the current pair and death lists (a skip). Returns Victory().
    bool StartBattleData();

    std::vector<Fighter> player, enemy;
    std::vector<int> death_player, death_enemy;  // cards that died this round
    int battleIndex = 0;
    int alive_playerCount = 0, alive_enemyCount = 0;

    // A battle always ends (the losing side of every fight that is not parried loses its whole opponent's
    // value), but a corrupt value could stall it: this many fights end it as a defeat.
    static constexpr int kMaxFights = 100000;

  private:
    RestrainOf restrainOf_;
    LevelBattleRole::Draw draw_;
    BlockOf blockOf_;
    int fights_ = 0;
};
