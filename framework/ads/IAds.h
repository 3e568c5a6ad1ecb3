#pragma once
// The ad interface features call, through AdsController::instance().AdsInstance(). Operations in slot order;
// the game calls the first two only.
//
// Answers come later, on the main thread: a rewarded video's callBack runs when the ad service reports its
// reward, an interstitial's when the service reports it shown. A request that returns false never runs its
// callBack.
#include <string>

#include "framework/foundations/CallBack.h"

class IAds {
  public:
    virtual ~IAds() = default;

    // Slot 0: plays a rewarded video for the placement (the AdsController::AdPos name; "" = none). True when
    // a video is being shown. Each request replaces the previous one's callBack, which then never runs.
    virtual bool PlayStimulateAds(CallBack<> callBack, const std::string& stimulateID) = 0;
    // Slot 1: plays an interstitial for the placement ("" = "DefaultInterstitial"). True when one is being
    // shown. failBack (may be empty) runs instead of callBack when that interstitial ends without being shown
    // (closed early or failed), so a caller waiting for it is never left hanging.
    virtual bool PlayInsertAds(CallBack<> callBack, const std::string& insertID,
                               CallBack<> failBack = {}) = 0;
    // Slot 2: a standard banner at the bottom (pos 1) or the top (any other pos).
    virtual void ShowBanner(int pos) = 0;
    // Slot 3.
    virtual void HideBanner() = 0;
    // Slots 4 and 5.
    virtual void JumpToPrivacyPolicyView() = 0;
    virtual void JumpToUserAgreementView() = 0;
};
