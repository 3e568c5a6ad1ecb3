#pragma once
// The arena's opponent of one challenge, handed to the level battle (LevelBattlePanel::arenaEnemy).
#include <array>

struct ArenaEnemy {
    int playerRank = 0;                    // the player's row index at the challenge (0 = rank 1)
    int enemyRank = 0;                     // the challenged row's index
    std::array<int, 5> enemyIdArray{};     // Profit ids of the rival's five roles
    std::array<int, 5> enemyPowerArray{};  // their powers
    std::array<float, 2> award{0, 0};      // reward type (VictoryPanel::RewardType), count
};
