#pragma once
// One offer of the promotion page: income for every item (type 4) or hours of income at once (type 3), for
// diamonds. Type 1 and 2 offers show but cannot be bought.
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/DiamondShop.h"

class PromotionPanel;

class PromotionPanelItem {
  public:
    PromotionPanelItem(eng::Node* root, const DiamondShop& offer, PromotionPanel& owner);
    PromotionPanelItem(const PromotionPanelItem&) = delete;
    PromotionPanelItem& operator=(const PromotionPanelItem&) = delete;

    // Draws the offer.
    void RushItem();
    // The buy button.
    void ClickBtn();

    eng::Ref<eng::Node> root;
    DiamondShop diamondShop;
    eng::Ref<eng::Text> desText, rewardText, countText;
    eng::Ref<eng::Image> btnLightImg, typeImg;
    eng::Ref<eng::Button> btn;

    static constexpr const char* kTemplate = "Prefab/Submodule/promotionPanelItem";

  private:
    PromotionPanel& owner_;
};
