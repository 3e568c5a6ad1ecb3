#pragma once
// The gift tab: a container with its own small tab bar for the strengthen upgrades and the production
// targets. Opened and closed by the main screen's gift toggle; it builds both pages and forwards every step
// to them.
#include <memory>

#include "engine/core/Node.h"
#include "engine/ui/Toggle.h"

class StrengthenPanel;
class TargetPanel;

class GiftPanel {
  public:
    // root: an instance of kTemplate under the main screen. Throws eng::ResourceError naming a missing part.
    explicit GiftPanel(eng::Node* root);
    ~GiftPanel();
    GiftPanel(const GiftPanel&) = delete;
    GiftPanel& operator=(const GiftPanel&) = delete;

    void OpenPanel();
    // Closes the sub-panels and the tab; the tutorial's end reward follows while it has not been given.
    void ClosePanel();
    // Sub-panels' start-up and shutdown steps (strengthen, then target).
    void StartUp();
    void Shutdown();

    eng::Ref<eng::Node> root;
    std::unique_ptr<StrengthenPanel> strengthenPanel;
    std::unique_ptr<TargetPanel> targetPanel;
    eng::Ref<eng::Toggle> stToggle, tgToggle;
    eng::Ref<eng::Node> mask_stImg, mask_tgImg;

    static constexpr const char* kTemplate = "Prefab/Submodule/giftPanel";
};
