#pragma once
// The shop tab: a container with its own small tab bar for the promotion shop, the treasure chests and the
// awaken shop (the chest page is built by its own subsystem). Opened and closed by the main screen's shop
// toggle; opening it with no sub-tab chosen chooses the chests.
#include <functional>
#include <memory>

#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

class AwakenPanel;
class PromotionPanel;

class ShopPanel {
  public:
    // root: an instance of kTemplate under the main screen. Throws eng::ResourceError naming a missing part.
    explicit ShopPanel(eng::Node* root);
    ~ShopPanel();
    ShopPanel(const ShopPanel&) = delete;
    ShopPanel& operator=(const ShopPanel&) = delete;

    void OpenPanel();
    void ClosePanel();
    // Sub-panels' start-up and shutdown steps (promotion, chest, awaken).
    void StartUp();
    void Shutdown();

    eng::Ref<eng::Node> root;
    std::unique_ptr<PromotionPanel> promotionPanel;
    std::unique_ptr<AwakenPanel> awakePanel;
    eng::Ref<eng::Toggle> treasureChestTg, promotionTg, awakeTg;
    eng::Ref<eng::Node> treasureChestMaskImg, promotionMaskImg, awakeMaskImg;

    // A page built by a later subsystem on this shop's root (the chests): the game's composition fills its
    // steps. Unfilled steps do nothing (the tab then shows no page).
    struct PageSlot {
        std::function<void()> startUp, open, close;
    };
    PageSlot treasureChestPage;

    static constexpr const char* kTemplate = "Prefab/Submodule/shopPanel";

  private:
    static void RunPageStep(const std::function<void()>& step);
    // Closes whichever of the chest, promotion and awaken pages has its toggle on.
    void ClosePages();
};
