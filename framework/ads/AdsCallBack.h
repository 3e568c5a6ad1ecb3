#pragma once
// What every ad adapter shares: the no-ad prompt (with the "NoAd" report at most once per 3 s) and the
// forwarding of ad clicks to install attribution.
#include <memory>

#include "engine/core/Liveness.h"

class AdsCallBack {
  public:
    virtual ~AdsCallBack() = default;

    // A "NoAd" report was sent less than kNoAdQuietSeconds ago.
    bool note = false;

    // No video to show: the prompt banner (language text kNoAdText) every time, and the analytics event
    // "NoAd" unless one went out in the last kNoAdQuietSeconds.
    void ShowLoading();
    // A rewarded video or an interstitial was clicked.
    static void ClickRewardVideo();
    static void ClickInters();

    static constexpr int kNoAdText = 344;
    static constexpr float kPromptDelay = 0.2f;
    static constexpr float kNoAdQuietSeconds = 3;

  protected:
    // Read by the delayed clearing of `note`: false once the adapter is gone.
    eng::Liveness alive_;
};
