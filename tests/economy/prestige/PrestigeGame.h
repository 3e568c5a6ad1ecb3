#pragma once
// The main screen with the transmigration, the gift tab (strengthen, targets) and the shop pages, plus paths
// and helpers for playing them.
#include "economy/GiftPanel.h"
#include "economy/ShopPanel.h"
#include "economy/StrengthenPanel.h"
#include "economy/TargetFinishWindow.h"
#include "economy/TargetPanel.h"
#include "economy/TransmigrationPanel.h"
#include "tests/economy/mainscreen/EconomyGame.h"

class PrestigeGame : public EconomyGame {
  protected:
    // Unlocks the transmigration tab, the shop and the gift tab (the feature locks belong to a later
    // subsystem).
    void UnlockFeatures() {
        LocalData::SetInt("funcUnlock_0", 1);
        LocalData::SetInt("funcUnlock_3", 1);
        LocalData::SetInt("funcUnlock_100", 1);
        Restart();
    }

    static TransmigrationPanel& Tsg() { return *View::instance->transmigrationPanel; }
    static GiftPanel& Gift() { return *View::instance->giftPanel; }
    static ShopPanel& Shop() { return *View::instance->shopPanel; }
    static TargetPanel& Targets() { return *Gift().targetPanel; }
    static StrengthenPanel& Strengthen() { return *Gift().strengthenPanel; }

    // Opens a bottom tab ("transmigration", "gift", "shop") and lets its opening animation end.
    void OpenTab(const std::string& tab) {
        game->TapOrFail(std::string(kRoot) + "/bottom/" + tab);
        game->RunSeconds(1.2);
    }

    static constexpr const char* kTsg = "Canvas/gamePanel(Clone)/transmigrationPanel(Clone)";
    static constexpr const char* kGift = "Canvas/gamePanel(Clone)/giftPanel(Clone)";
    static constexpr const char* kShop = "Canvas/gamePanel(Clone)/shopPanel(Clone)";
};
