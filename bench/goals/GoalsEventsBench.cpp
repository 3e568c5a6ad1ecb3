// One level-up announcement and one gold announcement delivered to every listener of a full game (the
// achievement rows, the daily tasks, the main task and the main screen), with every business open and some
// achievements reached, so the bonuses count in every product and power read.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/LevelledGame.h"
#include "economy/AchievementBonus.h"
#include "economy/GamePanel.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/shell/View.h"

namespace {

// Income and power bonuses reached, so both factors are read with levels behind them.
class FullGame : public bench::LevelledGame {
  public:
    FullGame()
        : LevelledGame([] {
              for (int row : {3, 4, 9, 24, 26, 0, 2})
                  LocalData::SetInt("achievement_level_" + std::to_string(row), 2);
          }) {}
};

void BM_ProfitLevelUpBroadcast(benchmark::State& state) {
    FullGame game;
    if (!game.Ready()) return state.SkipWithError("the game did not start");
    for (auto _ : state) EventCenter::Broadcast(EventName::ProfitLevelUp, 4, 1);
    state.counters["listeners"] = static_cast<double>(EventCenter::ListenerCount(EventName::ProfitLevelUp));
}
BENCHMARK(BM_ProfitLevelUpBroadcast)->Unit(benchmark::kMicrosecond);

void BM_UpdateGoldBroadcast(benchmark::State& state) {
    FullGame game;
    if (!game.Ready()) return state.SkipWithError("the game did not start");
    const BigNum::Value gold = View::instance->gamePanel->Gold();
    for (auto _ : state) EventCenter::Broadcast(EventName::UpdateGold, gold);
    state.counters["listeners"] = static_cast<double>(EventCenter::ListenerCount(EventName::UpdateGold));
}
BENCHMARK(BM_UpdateGoldBroadcast)->Unit(benchmark::kMicrosecond);

// The main screen's frame with the achievements' factors read from the saved levels (as the game runs), and
// the same frame with the factor slots empty (both 1, nothing read): the difference is what the factors cost
// a frame.
void BM_FrameWithAchievementFactors(benchmark::State& state) {
    FullGame game;
    if (!game.Ready()) return state.SkipWithError("the game did not start");
    for (auto _ : state) game.Frame();
}
BENCHMARK(BM_FrameWithAchievementFactors)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutAchievementFactors(benchmark::State& state) {
    FullGame game;
    if (!game.Ready()) return state.SkipWithError("the game did not start");
    auto income = AchievementBonus::income;
    auto power = AchievementBonus::power;
    AchievementBonus::income = nullptr;
    AchievementBonus::power = nullptr;
    for (auto _ : state) game.Frame();
    AchievementBonus::income = income;
    AchievementBonus::power = power;
}
BENCHMARK(BM_FrameWithoutAchievementFactors)->Unit(benchmark::kMicrosecond);

}  // namespace
