#pragma once
// The real game booted headless to its main screen, with the reward popup, the card inventory and the bonus
// income within reach.
#include <memory>
#include <string>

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

    static constexpr const char* kReward = "Canvas/rewardPanel(Clone)";
};
