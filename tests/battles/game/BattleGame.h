#pragma once
// The real game booted headless with the level tab open for play: five businesses bought, the level tab
// unlocked, the new-game tutorial done. Helpers walk the chapter flow and the level battle by taps.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battles/BattleLook.h"
#include "battles/LevelBattlePanel.h"
#include "battles/LevelDialog.h"
#include "battles/LevelItem.h"
#include "battles/LevelPanel.h"
#include "battles/RoleItem.h"
#include "battles/VictoryPanel.h"
#include "economy/GamePanel.h"
#include "economy/ProfitItem.h"
#include "engine/base/Format.h"
#include "framework/ads/AdsController.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "tests/support/GameHarness.h"

// Records the payloads of one event while it lives.
template <class... A>
class BattleEventLog {
  public:
    explicit BattleEventLog(EventName name) {
        EventCenter::AddListener<A...>(name, this, [this](A... a) { calls.emplace_back(a...); });
    }
    ~BattleEventLog() { EventCenter::RemoveAllOf(this); }
    BattleEventLog(const BattleEventLog&) = delete;
    BattleEventLog& operator=(const BattleEventLog&) = delete;
    std::vector<std::tuple<A...>> calls;
};

class BattleGame : public ::testing::Test {
  protected:
    static constexpr const char* kMap = "Canvas/gamePanel(Clone)/levelPanel(Clone)";
    static constexpr const char* kBattle = "Canvas/levelBattlePanel(Clone)";
    static constexpr const char* kDialog = "Canvas/levelDialog(Clone)";
    static constexpr const char* kVictory = "Canvas/victoryPanel(Clone)";
    static constexpr const char* kDefeat = "Canvas/defeatPanel(Clone)";

    void SetUp() override { Boot(); }

    // A save with `open` businesses at `level`, the level tab, shop and wheel unlocked, and the progress at
    // `levelId`.
    void Boot(int open = 5, int level = 30, int levelId = 0) {
        game.reset();
        AdsController::instance().Reset();
        game = std::make_unique<GameHarness>();
        ASSERT_TRUE(game->RunToGameScene());
        for (int i = 0; i < 10; ++i)
            game->SetSavedInt("profitItemLv_" + std::to_string(i), i < open ? level : 0);
        game->SetSavedInt("funcUnlock_101", 1);
        // The shop and the wheel unlock with the levels cleared: already announced here.
        game->SetSavedInt("funcUnlock_3", 1);
        game->SetSavedInt("funcUnlock_4", 1);
        game->SetSavedInt("guide", 30);
        game->SetSavedInt("level", levelId);
        game->Restart();
        ASSERT_TRUE(game->RunToGameScene());
        game->RunSeconds(0.5);
    }

    View& view() { return *View::instance; }
    LevelPanel& map() { return *View::instance->levelPanel; }
    LevelBattlePanel& battle() { return *View::instance->levelBattlePanel; }
    GamePanel& main() { return *View::instance->gamePanel; }
    bool Open(const char* path) {
        eng::Node* n = game->Find(path);
        return n && View::instance->IsOpen(n);
    }
    std::string Path(const char* root, const std::string& rest) { return std::string(root) + "/" + rest; }

    void OpenMap() {
        game->TapOrFail("Canvas/gamePanel(Clone)/bottom/level");
        game->RunSeconds(2);
    }
    // Start button, every dialog line, the strike: the battle is open and its intro has run.
    void EnterBattle() {
        game->TapOrFail(Path(kMap, "bg/startBtn"));
        game->RunSeconds(0.1);
        for (int i = 0; i < 10 && map().levelDialog->IsShowing(); ++i) {
            game->TapOrFail(kDialog);
            game->RunSeconds(0.1);
        }
        game->RunSeconds(1.5);
        ASSERT_TRUE(Open(kBattle));
        game->RunSeconds(1.0);
    }
    void Challenge() {
        game->TapOrFail(Path(kBattle, "bottom/challengeBtn/challengeBtn"));
        game->RunSeconds(0.35);
    }
    // Draws played back in order, then 1 (no parry).
    void ChooseDraws(std::vector<float> draws) {
        auto left = std::make_shared<std::deque<float>>(draws.begin(), draws.end());
        battle().draw = [left] {
            if (left->empty()) return 1.0f;
            float x = left->front();
            left->pop_front();
            return x;
        };
    }
    // Runs until a result window is open (at most `seconds`).
    bool RunToResult(double seconds = 60) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (Open(kVictory) || Open(kDefeat)) return true;
            game->RunSeconds(0.1);
        }
        return Open(kVictory) || Open(kDefeat);
    }
    // Makes the player's team far stronger (or weaker) than the level's enemies.
    void SetAllEnemies(int value) {
        for (RoleItem* e : battle().enemy) e->lbr->value = value;
    }

    std::unique_ptr<GameHarness> game;
};
