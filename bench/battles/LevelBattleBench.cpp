// A whole level battle resolved by the rules, five against five, to its end (the skip path).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battles/LevelBattleCore.h"

namespace {

void BM_LevelBattleToTheEnd(benchmark::State& state) {
    const int playerValues[5] = {1200, 1100, 900, 800, 700};
    const int enemyValues[5] = {1000, 950, 900, 850, 800};
    // The seed carries on from battle to battle, so rounds differ, yet a run with the same number
    // of rounds repeats exactly.
    unsigned seed = 1;
    LevelBattleCore core(
        [](const LevelBattleRole& p, const LevelBattleRole& e) {
            return LevelBattleCore::Restrain(p.id % 5, e.id % 5);
        },
        [&seed] {
            // The product wraps around in unsigned arithmetic. Dropping the low 8 bits leaves 24,
            // which a float holds exactly, so the result lies from 0 to just below 1.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        },
        [](bool) { return 0.3f; });
    for (auto _ : state) {
        // Begin takes the teams by move, so each round builds new ones, and that cost is part of
        // the measured time.
        std::vector<LevelBattleCore::Fighter> player, enemy;
        for (int i = 0; i < 5; ++i) {
            player.push_back(
                {i, std::make_shared<LevelBattleRole>(LevelBattleRole{true, i, playerValues[i]})});
            enemy.push_back(
                {i, std::make_shared<LevelBattleRole>(LevelBattleRole{false, i + 1, enemyValues[i]})});
        }
        core.Begin(std::move(player), std::move(enemy));
        benchmark::DoNotOptimize(core.StartBattleData());
    }
}
BENCHMARK(BM_LevelBattleToTheEnd);

}  // namespace
