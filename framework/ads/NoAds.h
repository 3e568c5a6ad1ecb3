#pragma once
// The ad provider of a game scene started without the loading screen (where the ad services are never
// started): no video or interstitial is ever available, so every request takes the no-ad path (the prompt and
// the "NoAd" report) instead of reaching for a provider that does not exist.
#include "framework/ads/AdsCallBack.h"
#include "framework/ads/IAds.h"

class NoAds final : public AdsCallBack, public IAds {
  public:
    bool PlayStimulateAds(CallBack<> callBack, const std::string& stimulateID) override;
    bool PlayInsertAds(CallBack<> callBack, const std::string& insertID, CallBack<> failBack = {}) override;
    void ShowBanner(int) override {}
    void HideBanner() override {}
    void JumpToPrivacyPolicyView() override {}
    void JumpToUserAgreementView() override {}
};
