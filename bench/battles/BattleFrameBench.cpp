// One frame of the animated level battle, the game logic alone: five cards a side fighting (tweens of the
// lunges and hit effects, frame animations, particles, the large figures, the delayed fight steps).
#include <benchmark/benchmark.h>

#include <memory>

#include "battles/LevelBattlePanel.h"
#include "battles/RoleItem.h"
#include "engine/base/Clock.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "game/GameBoot.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A saved game with five businesses open, started straight into the game scene.
class BattleGame {
  public:
    BattleGame() {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        eng::Screen::Reset();
        store_ = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store_.get());
        eng::Clock::SetCurrent(&clock_);
        Model::Build();
        for (int i = 0; i < 5; ++i) LocalData::SetInt("profitItemLv_" + std::to_string(i), 100);
        // Past the opening story and the tutorial, whose panels would otherwise run beside the battle.
        LocalData::SetInt("story", 1);
        LocalData::SetInt("guide", 608);
        for (const char* key : {"guide101", "guide201", "guide301"}) LocalData::SetInt(key, 1);
        Model::Release();
        engine_ = std::make_unique<eng::Engine>();
        BootGame(*engine_, GameBootOptions{.skipLoadingScene = true});
        for (int i = 0; i < 90; ++i) engine_->Step(kFrame);
    }
    ~BattleGame() {
        engine_->Quit();
        engine_.reset();
        Model::Release();
        eng::PrefStore::SetCurrent(nullptr);
        eng::Clock::SetCurrent(nullptr);
    }
    LevelBattlePanel* Battle() const { return View::instance ? View::instance->levelBattlePanel : nullptr; }
    // Opens level 0 with weak enemies, challenges and runs up to the first fight.
    void StartFight() {
        LevelBattlePanel& battle = *Battle();
        if (battle.IsOpen()) battle.ClosePanel();
        battle.OpenPanel(&Model::instance->chapterDic.at(0));
        for (int i = 0; i < 60; ++i) engine_->Step(kFrame);
        for (RoleItem* e : battle.enemy) e->lbr->value = 1;
        battle.OnChallengeClick();
        for (int i = 0; i < 100; ++i) engine_->Step(kFrame);
    }
    eng::Engine& engine() { return *engine_; }

  private:
    eng::FakeClock clock_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
};

void BM_LevelBattleFrameLogic(benchmark::State& state) {
    BattleGame game;
    if (!game.Battle()) {
        state.SkipWithError("the level battle was not built");
        return;
    }
    game.StartFight();
    for (auto _ : state) {
        if (!game.Battle()->isBattle) {
            state.PauseTiming();
            game.StartFight();
            state.ResumeTiming();
        }
        game.engine().Step(kFrame);
    }
}
BENCHMARK(BM_LevelBattleFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
