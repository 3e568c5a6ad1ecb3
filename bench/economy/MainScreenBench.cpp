// One full main-screen frame with all ten businesses open and running and nothing covering it: the game logic
// alone (production cycles, the wallet with every UpdateGold listener subscribed: items, strengthen,
// transmigration, awaken; characters, tweens, layout), and the same frame drawn with the software renderer at
// the device's 1080 x 1920 and at the desktop window's 540 x 960. Also one level-up through the targets' UpLv
// handler with the full lists, and the frame with the bonus income running: a castle income card's badge on
// every business and the flying box crossing the screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/CountedLoop.h"
#include "economy/GamePanel.h"
#include "economy/GiftPanel.h"
#include "economy/ProfitItem.h"
#include "economy/TargetPanel.h"
#include "economy/rewards/FlyBox.h"
#include "economy/rewards/PropbarPanel.h"
#include "engine/base/Clock.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/ui/Screen.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "game/GameBoot.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A saved game with every business open at level 100, started straight into the game scene.
class MainScreenGame {
  public:
    MainScreenGame() {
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
        LocalData::SetBigNum("gold", {500, 3});
        // Past the opening story, the tutorial, the feature announcements and the achievements these levels
        // reach: nothing covers the main screen.
        LocalData::SetInt("story", 1);
        LocalData::SetInt("guide", 608);
        for (const char* key :
             {"guide101", "guide201", "guide301", "funcUnlock_0", "funcUnlock_3", "funcUnlock_4"})
            LocalData::SetInt(key, 1);
        for (int row = 0; row < 30; ++row) LocalData::SetInt("achievement_level_" + std::to_string(row), 1);
        Model::Release();
        engine_ = std::make_unique<eng::Engine>();
        BootGame(*engine_, GameBootOptions{.skipLoadingScene = true});
        // Past the first payouts and the characters' first walks.
        for (int i = 0; i < 240; ++i) engine_->Step(kFrame);
    }
    ~MainScreenGame() {
        engine_->Quit();
        engine_.reset();
        Model::Release();
        eng::PrefStore::SetCurrent(nullptr);
        eng::Clock::SetCurrent(nullptr);
    }
    eng::Engine& engine() { return *engine_; }
    bool Ready() const { return View::instance && View::instance->gamePanel; }

  private:
    eng::FakeClock clock_;
    std::unique_ptr<eng::PrefStore> store_;
    std::unique_ptr<eng::Engine> engine_;
};

void BM_MainScreenFrameLogic(benchmark::State& state) {
    MainScreenGame game;
    if (!game.Ready()) {
        state.SkipWithError("the main screen did not start");
        return;
    }
    {
        bench::CountedLoop counted(state);
        for (auto _ : state) game.engine().Step(kFrame);
    }
    state.counters["items"] = static_cast<double>(View::instance->gamePanel->profitList.size());
}
BENCHMARK(BM_MainScreenFrameLogic)->Unit(benchmark::kMicrosecond);

// A level change of item 0 at level 100: its reached rows are already finished, so the handler walks the
// item's list and the all-items list (every row checked against every item), as almost every purchase does.
void BM_TargetUpLvHandler(benchmark::State& state) {
    MainScreenGame game;
    if (!game.Ready() || !View::instance->giftPanel) {
        state.SkipWithError("the main screen did not start");
        return;
    }
    TargetPanel& targets = *View::instance->giftPanel->targetPanel;
    targets.UpLvHandler(0, 100);  // finishes what level 100 reaches, once
    for (auto _ : state) targets.UpLvHandler(0, 100);
    state.counters["finished"] = static_cast<double>(TargetPanel::FinishTargets());
}
BENCHMARK(BM_TargetUpLvHandler)->Unit(benchmark::kMicrosecond);

// A castle income card (every business x2, with its badge) that outlasts the run, then the box taking off.
// Returns the box, or null when the pieces are missing.
FlyBox* StartBuffAndBox(MainScreenGame& game) {
    View* view = View::instance;
    if (!view || !view->propbarPanel || !view->mainScreen || !Model::instance) return nullptr;
    for (const auto& [id, card] : Model::instance->treasureChestPropDic) {
        if (card.type != 2 || card.character != PropbarPanel::kCastle) continue;
        Propbar lasting = card;
        lasting.param = 1000000;
        view->propbarPanel->AddPropBuff(lasting);
        break;
    }
    FlyBox* box = FlyBox::Of(view->mainScreen->Find("flyBox(Clone)"));
    if (!box) return nullptr;
    box->Play();
    // The first buff tick makes the badges.
    for (int i = 0; i < 90; ++i) game.engine().Step(kFrame);
    return box->isShowing && !view->gamePanel->profitList.front()->buffItemList.empty() ? box : nullptr;
}

// The box crosses in about 7 s; a new flight starts as soon as one ends, so every frame has it in the air.
void BM_MainScreenFrameLogicBuffAndFlyBox(benchmark::State& state) {
    MainScreenGame game;
    FlyBox* box = game.Ready() ? StartBuffAndBox(game) : nullptr;
    if (!box) {
        state.SkipWithError("no main screen, no castle income card or no flying box");
        return;
    }
    {
        bench::CountedLoop counted(state);
        for (auto _ : state) {
            if (!box->isShowing) box->Play();
            game.engine().Step(kFrame);
        }
    }
    size_t badges = 0;
    for (const auto& item : View::instance->gamePanel->profitList) badges += item->buffItemList.size();
    state.counters["badges"] = static_cast<double>(badges);
}
BENCHMARK(BM_MainScreenFrameLogicBuffAndFlyBox)->Unit(benchmark::kMicrosecond);

void Rendered(benchmark::State& state, int width, int height) {
    MainScreenGame game;
    eng::Renderer& renderer = game.engine().Service<eng::Renderer>();
    if (!game.Ready() || !renderer.OpenOffscreen(width, height)) {
        state.SkipWithError("no main screen or no offscreen renderer");
        return;
    }
    renderer.drawEveryFrame = true;
    game.engine().Step(kFrame);  // textures and glyph runs load once
    bench::CountedLoop counted(state);
    for (auto _ : state) game.engine().Step(kFrame);
}

void BM_MainScreenFrameRendered(benchmark::State& state) {
    Rendered(state, 1080, 1920);
}
BENCHMARK(BM_MainScreenFrameRendered)->Unit(benchmark::kMillisecond);

void BM_MainScreenFrameRenderedWindow(benchmark::State& state) {
    Rendered(state, 540, 960);
}
BENCHMARK(BM_MainScreenFrameRenderedWindow)->Unit(benchmark::kMillisecond);

}  // namespace
