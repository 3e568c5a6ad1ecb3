#pragma once
// The promotion page of the shop: "Data/powerUp" offers bought with diamonds, any number of times. The
// product of every income multiplier bought is kept in "promotionBuffCount".
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"

class PromotionPanelItem;

class PromotionPanel {
  public:
    explicit PromotionPanel(eng::Node* root);
    ~PromotionPanel();
    PromotionPanel(const PromotionPanel&) = delete;
    PromotionPanel& operator=(const PromotionPanel&) = delete;

    void StartUp();
    void Shutdown() {}
    void OpenPanel();
    void ClosePanel();

    // Saved "promotionBuffCount"; the first read stores {1, 0}.
    static BigNum::Value TotalBuffCount();
    void SetTotalBuffCount(const BigNum::Value& value);
    void ShowDiamonds();

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Text> countText, tipText, buffCountText;
    eng::Ref<eng::ScrollRect> scrollRect;
    std::vector<std::unique_ptr<PromotionPanelItem>> itemList;

    static constexpr const char* kTemplate = "Prefab/Submodule/promotionPanel";

  private:
    std::vector<eng::Tween> glows_;
};
