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
#include "bench/support/LevelledGame.h"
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

using bench::kFrame;
using MainScreenGame = bench::LevelledGame;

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
