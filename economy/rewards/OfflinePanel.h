#pragma once
// The offline-income window: the time away (uncapped, HH:MM:SS in red) and the gold of the capped time at the
// current income. "closeBtn" collects it; "adBtn" asks for a video (placement Offline) that pays
// "offlineIncomeAd" times as much through the reward popup instead. Built on demand by the resume routine
// under the canvas (kept in View::instance->offlinePanel); a later return while it is open only replaces its
// time and gold. Its close clears that field, destroys the window and, after more than 600 s away with
// "InterstitialAdOpen" items open, starts the interstitial offer.
#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"

class OfflinePanel {
  public:
    // root: an instance of kTemplate. Throws eng::ResourceError naming a missing part.
    explicit OfflinePanel(eng::Node* root);
    ~OfflinePanel();
    OfflinePanel(const OfflinePanel&) = delete;
    OfflinePanel& operator=(const OfflinePanel&) = delete;

    // Shows `offlineTime` seconds away and the gold they earn (a negative time counts as 0).
    void UpdateShow(int offlineTime);
    // The video paid: the multiplied gold goes through the reward popup.
    void AdReward();
    // Clears View's field, destroys the window (and this panel, through onClosed), may start the
    // interstitial.
    void ClosePanel();

    eng::Ref<eng::Node> root;
    eng::Ref<eng::Text> gold, des;
    BigNum::Value income{0, 0};
    int offlineTime = 0;
    // Set by the owner: releases this panel (it runs last in ClosePanel).
    std::function<void()> onClosed;

    static constexpr const char* kTemplate = "Prefab/offlinePanel";
    static constexpr int kTitleText = 167;
    static constexpr int kAdText = 116;
    static constexpr int kAwayText = 169;
    static constexpr int kInterstitialAfter = 600;

  private:
    void Collect();
    void Video();
};
