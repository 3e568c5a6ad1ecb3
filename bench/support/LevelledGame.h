#pragma once
// A saved game with every business open at level 100, started straight into the game scene on an in-memory
// store and a fake clock, past the opening story, the tutorial, the feature announcements and the achievement
// popups these levels reach, so nothing covers the main screen a benchmark measures. `extraSave` writes a
// benchmark's own keys after these (with the tables loaded).
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "game/GameBoot.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

// The levelled save's keys, written to the current store (the tables built: Model::instance).
inline void WriteLevelledSave() {
    const Model& model = *Model::instance;
    for (const auto& [id, p] : model.profitDic) {
        const std::string n = std::to_string(id);
        LocalData::SetInt("profitItemLv_" + n, 100);
        LocalData::SetBigNum("profitItemUpLvCost_" + n,
                             BigNum::Multiply(p.unlock, BigNum::DoubleToArr(std::pow(p.levelUp, 99.0))));
    }
    LocalData::SetBigNum("gold", {500, 3});
    LocalData::SetInt("story", 1);
    LocalData::SetInt("guide", 608);
    for (const char* key :
         {"guide101", "guide201", "guide301", "funcUnlock_0", "funcUnlock_3", "funcUnlock_4"})
        LocalData::SetInt(key, 1);
    for (int row = 0; row < 30; ++row) LocalData::SetInt("achievement_level_" + std::to_string(row), 1);
}

class LevelledGame {
  public:
    explicit LevelledGame(const std::function<void()>& extraSave = {}) {
        eng::Resources::SetRoot(IDLE_ASSETS_DIR);
        eng::Screen::Reset();
        store_ = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store_.get());
        eng::Clock::SetCurrent(&clock_);
        Model::Build();
        WriteLevelledSave();
        if (extraSave) extraSave();
        Model::Release();
        engine_ = std::make_unique<eng::Engine>();
        BootGame(*engine_, GameBootOptions{.skipLoadingScene = true});
        // Past the first payouts and the characters' first walks.
        for (int i = 0; i < 240; ++i) engine_->Step(kFrame);
    }
    ~LevelledGame() {
        engine_->Quit();
        engine_.reset();
        Model::Release();
        eng::PrefStore::SetCurrent(nullptr);
        eng::Clock::SetCurrent(nullptr);
    }
    LevelledGame(const LevelledGame&) = delete;
    LevelledGame& operator=(const LevelledGame&) = delete;

    eng::Engine& engine() { return *engine_; }
    bool Ready() const { return View::instance && View::instance->gamePanel; }
    void Frame() { engine_->Step(kFrame); }

  private:
    eng::FakeClock clock_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace bench
