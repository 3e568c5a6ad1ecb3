#pragma once
// The strengthen upgrades: one-off purchases for gold from "Data/invest", in file order. The page shows the
// first ten not yet bought ("invest_{id}"); an upgrade multiplies an item's (or every item's) income, cuts
// its level-up cost, or multiplies the honour held. From row 0's id 20 a buy-all button buys as many rows
// from the top as the gold pays for and charges their total once. Every purchase broadcasts StrengthenLevelUp
// (1).
//
// The gift tab's first page; the gift tab forwards its steps here.
#include <memory>
#include <vector>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/Invest.h"

class StrengthenPanelItem;

class StrengthenPanel {
  public:
    // root: an instance of kTemplate under the gift tab. Throws eng::ResourceError naming a missing part.
    explicit StrengthenPanel(eng::Node* root);
    ~StrengthenPanel();
    StrengthenPanel(const StrengthenPanel&) = delete;
    StrengthenPanel& operator=(const StrengthenPanel&) = delete;

    void StartUp();
    void Shutdown();
    void OpenPanel();
    void ClosePanel();

    // Refills the rows with the first unbought upgrades (and lets the buy-all take taps again).
    void UpdateShow();
    // UpdateGold: row buttons, the buy-all button and the gift red dot.
    void UpdateStateHandler(const BigNum::Value& gold);
    // The buy-all tap.
    void OnBuyAll();
    // Applies an upgrade's effect (income, cost cut or honour).
    static void Apply(const Invest& invest);
    // Marks an upgrade bought and counts it.
    static void RecordPurchase(const Invest& invest);
    bool BuyAllRunning() const { return !btnCanTouch; }

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Text> btnText;
    bool btnCanTouch = true;
    eng::Ref<eng::ScrollRect> scrollRect;
    std::vector<std::unique_ptr<StrengthenPanelItem>> ItemArr;
    int index = -1;
    BigNum::Value price{0, 0};

    static constexpr const char* kTemplate = "Prefab/Submodule/strengthenPanel";
    static constexpr int kRows = 10;
    static constexpr int kBuyAllFromId = 20;
    static constexpr int kGiftTabFeature = 100;

  private:
    void LayOutBuyAll();
    void BuyAllStep(int row, std::vector<Invest> covered);
    eng::Liveness alive_;
};
