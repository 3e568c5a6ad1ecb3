#pragma once
// The real game booted headless with the shop and the prize wheel unlocked, four businesses open and the
// tutorial done, with the card reveal, the chest page and the wheel within reach.
#include <string>

#include "economy/rewards/RewardPanel.h"
#include "engine/ui/Screen.h"
#include "goals/LotteryPanel.h"
#include "goals/TreasureChestPanel.h"
#include "goals/TreasureChestShowResultPanel.h"
#include "goals/TreasureChestShowResultPanelItem.h"
#include "tests/economy/mainscreen/EconomyGame.h"

class ChestsGame : public EconomyGame {
  protected:
    void SetUp() override {
        EconomyGame::SetUp();
        SaveOpenItems(4);
        LocalData::SetInt("guide", 100);
        LocalData::SetInt("funcUnlock_3", 1);
        LocalData::SetInt("funcUnlock_4", 1);
        LocalData::SetInt("diamond", 500);
        Restart();
    }
    void TearDown() override { TreasureChestShowResultPanel::bossHandOver = nullptr; }

    static TreasureChestShowResultPanel& Reveal() { return *View::instance->treasureChestShowResultPanel; }
    static TreasureChestPanel& Chests() { return *View::instance->treasureChestPanel; }
    static LotteryPanel& Wheel() { return *View::instance->lotteryPanel; }
    static TreasureChestShowResultPanelItem& Card(int k) {
        return *Reveal().itemsList.at(static_cast<size_t>(k));
    }

    static int Owned(int cardId) {
        for (const auto& entry : Model::instance->havePropList)
            if (entry[0] == cardId) return entry[1];
        return 0;
    }
    static int OwnedTotal() {
        int n = 0;
        for (const auto& entry : Model::instance->havePropList) n += entry[1];
        return n;
    }
    static std::string CardPath(int k) {
        return std::string(kReveal) + "/itemCanvas/treasureChestShowResultPanelItem(Clone)[" +
               std::to_string(k) + "]";
    }
    // A card id of the given quality (0 common, 1 rare).
    static int CardOfQuality(int quality) {
        for (const auto& [id, prop] : Model::instance->treasureChestPropDic)
            if (prop.quality == quality) return id;
        return -1;
    }

    // A tap on the reveal's background beside the cards (the left edge, half-way up).
    void TapBeside() {
        game->harness().TapXY(static_cast<float>(eng::Screen::width()) * 0.04f,
                              static_cast<float>(eng::Screen::height()) * 0.5f);
    }
    // Turns every dealt card by a tap on its back and lets the turns finish.
    void TurnAll(int count) {
        for (int k = 0; k < count; ++k) game->TapOrFail(CardPath(k) + "/backCard");
        game->RunSeconds(1.2);
    }
    // Closes the reward popup with its button.
    void Confirm() {
        game->TapOrFail("Canvas/rewardPanel(Clone)/confrim");
        game->RunSeconds(0.5);
    }
    // The card slots the reward popup shows.
    static int PopupCards() {
        int n = 0;
        for (const auto& slot : View::instance->rewardPanel->cards) n += slot.card->activeSelf() ? 1 : 0;
        return n;
    }
    void OpenShop() {
        game->TapOrFail("Canvas/gamePanel(Clone)/bottom/shop");
        game->RunSeconds(0.4);
    }

  public:
    static constexpr const char* kReveal = "Canvas/treasureChestShowResultPanel(Clone)";
    static constexpr const char* kChests =
        "Canvas/gamePanel(Clone)/shopPanel(Clone)/treasureChestPanel(Clone)";
    static constexpr const char* kWheel = "Canvas/gamePanel(Clone)/lotteryPanel(Clone)";
};
