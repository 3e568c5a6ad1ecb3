#pragma once
// The real game booted headless to its main screen, with the reward popup, the card inventory and the bonus
// income within reach.
#include <memory>
#include <string>

#include "economy/rewards/PropbarPanel.h"
#include "economy/rewards/PropbarUseShowPanel.h"
#include "economy/rewards/RewardPanel.h"
#include "tests/economy/mainscreen/EconomyGame.h"

class RewardsGame : public EconomyGame {
  protected:
    static RewardPanel& Reward() { return *View::instance->rewardPanel; }

    // Coin or diamond bursts flying now (the pooled bursts under the canvas that are shown).
    int BurstsInFlight() const {
        eng::Node* canvas = View::instance->transform.get();
        int n = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            eng::Node* c = canvas->child(i);
            if (c->name == "currencyParticle(Clone)" && c->localScale.x > 0) ++n;
        }
        return n;
    }

    static int Owned(int cardId) {
        for (const auto& entry : Model::instance->havePropList)
            if (entry[0] == cardId) return entry[1];
        return 0;
    }

    // A game past the tutorial with items 0 .. open-1 open at level 1 and the card button unlocked (after a
    // restart).
    void StartWithOpenItems(int open) {
        SaveOpenItems(open);
        LocalData::SetInt("guide", 20);
        LocalData::SetInt("funcUnlock_3", 1);
        Restart();
    }

    static PropbarPanel& Cards() { return *View::instance->propbarPanel; }
    static void Give(int cardId, int count = 1) {
        for (int i = 0; i < count; ++i) Model::instance->HavePropListAdd(cardId);
    }
    // The card of that id now lasts `seconds` (or gives that many levels).
    static void SetParam(int cardId, int param) {
        Model::instance->treasureChestPropDic.at(cardId).param = param;
    }

    static std::string Slot(int i) {
        return std::string(kCards) + "/scrollView/viewport/propbarPanelItem(Clone)[" + std::to_string(i) +
               "]";
    }
    void OpenCards() {
        game->TapOrFail("Canvas/gamePanel(Clone)/propBtn");
        game->RunSeconds(0.3);
    }
    // Uses the selected card and, when the used-card popup opened, taps it away once it takes taps.
    void UseSelected() {
        game->TapOrFail(std::string(kCards) + "/btn");
        if (View::instance->IsOpen(Cards().root.get()) &&
            View::instance->IsOpen(View::instance->usePropShowPanel->root.get())) {
            game->RunSeconds(0.6);
            game->TapOrFail(kUseShow);
        }
    }

    static constexpr const char* kReward = "Canvas/rewardPanel(Clone)";
    static constexpr const char* kCards = "Canvas/propbarPanel(Clone)";
    static constexpr const char* kUseShow = "Canvas/propbarUseShowPanel(Clone)";
};
