// One level-up announcement and one gold announcement delivered to every listener of a full game (the
// achievement rows, the daily tasks, the main task and the main screen), with every business open and some
// achievements reached, so the bonuses count in every product and power read.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "economy/AchievementBonus.h"
#include "economy/GamePanel.h"
#include "engine/base/Clock.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "game/GameBoot.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class FullGame {
  public:
    FullGame() {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        eng::Screen::Reset();
        store_ = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store_.get());
        eng::Clock::SetCurrent(&clock_);
        const Model& model = Model::Build();
        for (const auto& [id, p] : model.profitDic) {
            const std::string n = std::to_string(id);
            LocalData::SetInt("profitItemLv_" + n, 100);
            LocalData::SetBigNum("profitItemUpLvCost_" + n,
                                 BigNum::Multiply(p.unlock, BigNum::DoubleToArr(std::pow(p.levelUp, 99.0))));
        }
        // Income and power bonuses reached, so both factors are read with levels behind them.
        for (int row : {3, 4, 9, 24, 26, 0, 2})
            LocalData::SetInt("achievement_level_" + std::to_string(row), 2);
        LocalData::SetBigNum("gold", {500, 3});
        Model::Release();
        engine_ = std::make_unique<eng::Engine>();
        BootGame(*engine_, GameBootOptions{.skipLoadingScene = true});
        for (int i = 0; i < 240; ++i) engine_->Step(kFrame);
    }
    ~FullGame() {
        engine_->Quit();
        engine_.reset();
        Model::Release();
        eng::PrefStore::SetCurrent(nullptr);
        eng::Clock::SetCurrent(nullptr);
    }
    bool Ready() const { return View::instance && View::instance->gamePanel; }
    void Frame() { engine_->Step(kFrame); }

  private:
    eng::FakeClock clock_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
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
