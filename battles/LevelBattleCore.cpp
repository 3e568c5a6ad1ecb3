/*
 * Settles a battle between two columns of fighters as plain data, and orders the player's roles
 * beforehand. Begin loads the columns, then Battle fights the pair at battleIndex, lowers the
 * alive counts and notes the dead. The dead keep their place until EndRound removes them, so pairs
 * do not shift within a round. StartBattleData runs these same steps in a loop, which lets it take
 * over from a staged battle at any pair.
 */
#include "battles/LevelBattleCore.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

LevelBattleCore::LevelBattleCore(RestrainOf restrainOf, LevelBattleRole::Draw draw, BlockOf blockOf)
    : restrainOf_(std::move(restrainOf)), draw_(std::move(draw)), blockOf_(std::move(blockOf)) {}

int LevelBattleCore::Restrain(int a, int m) {
    // Examples: a = 1 against m = 2 gives 0, a = 4 against m = 0 closes the ring and also gives 0,
    // a = 0 against m = 4 gives 1, and a = 0 against m = 2 gives 2.
    if (m == a + 1 || (a == 4 && m == 0)) return 0;
    if (a == m + 1 || (m == 4 && a == 0)) return 1;
    return 2;
}

void LevelBattleCore::SortByValue(std::vector<RolePtr>& list) {
    const int n = static_cast<int>(list.size());
    for (int c = 0; c < n - 1; ++c)
        for (int j = 0; j < n - 1 - c; ++j)
            if (list[j]->value < list[j + 1]->value) std::swap(list[j], list[j + 1]);
}

std::vector<LevelBattleCore::RolePtr> LevelBattleCore::AutoPlace(const std::vector<RolePtr>& lbrList,
                                                                 const std::vector<RolePtr>& enemies,
                                                                 const RestrainOf& restrainOf) {
    std::vector<RolePtr> rest = lbrList;
    const int n = static_cast<int>(lbrList.size());
    const int slots = static_cast<int>(enemies.size());
    // With fewer roles than enemy slots a counter may be reserved for a slot past the line-up's end: the row
    // gets room for it and closes up at the end.
    std::vector<RolePtr> placed(static_cast<size_t>(std::max(n, slots)));
    auto restrain = [&](const RolePtr& r, const RolePtr& e) { return restrainOf ? restrainOf(*r, *e) : 2; };

    int reserved = 0;
    for (int s = 0; s < slots; ++s) {
        auto it = std::find_if(rest.begin(), rest.end(),
                               [&](const RolePtr& r) { return restrain(r, enemies[s]) == 0; });
        if (it == rest.end()) continue;
        placed[s] = *it;
        rest.erase(it);
        ++reserved;
    }
    if (reserved <= 4) {
        for (int s = 0; s < slots; ++s) {
            auto it = std::find_if(rest.begin(), rest.end(),
                                   [&](const RolePtr& r) { return restrain(r, enemies[s]) == 1; });
            if (it != rest.end()) std::iter_swap(rest.begin(), it);
        }
    }
    size_t head = 0;
    for (RolePtr& p : placed)
        if (!p && head < rest.size()) p = rest[head++];
    // With 3 roles, 5 enemy slots and a single counter reserved for slot 4, the other two roles
    // fill slots 0 and 1; erasing the empty slots 2 and 3 moves the counter to index 2.
    std::erase(placed, nullptr);
    return placed;
}

void LevelBattleCore::Begin(std::vector<Fighter> playerSide, std::vector<Fighter> enemySide) {
    player = std::move(playerSide);
    enemy = std::move(enemySide);
    death_player.clear();
    death_enemy.clear();
    battleIndex = 0;
    fights_ = 0;
    alive_playerCount = static_cast<int>(player.size());
    alive_enemyCount = static_cast<int>(enemy.size());
}

bool LevelBattleCore::RoundOver() const {
    return battleIndex >= static_cast<int>(player.size()) || battleIndex >= static_cast<int>(enemy.size());
}

LevelBattleCore::RoundEnd LevelBattleCore::EndRound() {
    // The lists are copied out first, and cleared only after both erasures, because the predicates
    // hold references to them.
    RoundEnd end{death_player, death_enemy};
    battleIndex = 0;
    auto dead = [](const std::vector<int>& deaths) {
        return [&deaths](const Fighter& f) {
            return std::find(deaths.begin(), deaths.end(), f.card) != deaths.end();
        };
    };
    std::erase_if(player, dead(death_player));
    std::erase_if(enemy, dead(death_enemy));
    death_player.clear();
    death_enemy.clear();
    return end;
}

LevelBattleCore::Fight LevelBattleCore::Battle() {
    Fight f;
    if (RoundOver()) {
        eng::log::Error("LevelBattleCore::Battle: no pair left in the round");
        return f;
    }
    ++fights_;
    const Fighter& p = player[battleIndex];
    const Fighter& e = enemy[battleIndex];
    // Moved on before the role check, so a pair without a role is passed over instead of being met
    // again.
    ++battleIndex;
    f.playerCard = p.card;
    f.enemyCard = e.card;
    if (!p.role || !e.role) {
        eng::log::Error("LevelBattleCore::Battle: a card without a role");
        return f;
    }
    f.restrain = restrainOf_ ? restrainOf_(*p.role, *e.role) : 2;
    const float block = blockOf_ ? blockOf_(p.role->isPlayer) : 0.f;
    p.role->Attack(*e.role, f.restrain == 0, f.restrain == 1, f.attackerParry, f.damagerParry, draw_, block);
    if (p.role->value <= 0) {
        f.playerDied = true;
        death_player.push_back(p.card);
        --alive_playerCount;
    }
    if (e.role->value <= 0) {
        f.enemyDied = true;
        death_enemy.push_back(e.card);
        --alive_enemyCount;
    }
    return f;
}

bool LevelBattleCore::StartBattleData() {
    while (!Decided()) {
        if (fights_ >= kMaxFights) {
            eng::log::Error(
                "LevelBattleCore: the battle did not end within its fight limit; counted as a defeat");
            alive_playerCount = 0;
            break;
        }
        // A staged battle may stop just after the last pair of a round, so the round is closed
        // before the next fight.
        if (RoundOver()) EndRound();
        if (RoundOver()) break;  // a column is empty although its side counts as alive
        Battle();
    }
    return Victory();
}
