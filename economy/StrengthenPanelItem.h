#pragma once
// One row of the strengthen page: an upgrade's icon, name, effect, price and buy button, with the glow of an
// affordable button and the sweep light of a purchase.
#include <functional>
#include <optional>

#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Invest.h"

class StrengthenPanel;

class StrengthenPanelItem {
  public:
    // root: an instance of kTemplate; owner: the page (refill, counters).
    StrengthenPanelItem(eng::Node* root, StrengthenPanel& owner);
    ~StrengthenPanelItem();
    StrengthenPanelItem(const StrengthenPanelItem&) = delete;
    StrengthenPanelItem& operator=(const StrengthenPanelItem&) = delete;

    // Shows this upgrade (alpha 1, sweep light at rest).
    void Show(const Invest& invest);
    // Applies the upgrade shown when the purchase began (`bought`). single: a tap's purchase (re-checks and
    // spends the gold, refills the rows); otherwise part of a buy-all (the page spends once at the end).
    void OnClick(bool single, const Invest& bought);
    // Enabled exactly while gold covers the price; the glow follows.
    void UpdateState(const BigNum::Value& gold);
    void StartGlow();
    void StopGlow();
    // The sweep of a purchase over `seconds` per half; then `done`.
    void Sweep(float seconds, std::function<void()> done);
    bool Shown() const { return go && go->activeSelf(); }

    eng::Ref<eng::Node> go;
    eng::Ref<eng::Image> icon, bgImg, btnLightImg, effLightImg;
    eng::Ref<eng::Text> des, price, name;
    std::optional<Invest> invest;
    eng::Ref<eng::Node> root;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::CanvasGroup> cg;
    bool isInEffTime = false;
    float effImgX = 0;

    static constexpr const char* kTemplate = "Prefab/Submodule/strengthenPanelItem";

  private:
    void OnTap();
    StrengthenPanel& owner_;
    eng::Tween glow_;
    eng::Liveness alive_;
};
