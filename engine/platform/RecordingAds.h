#pragma once
// An ad service for tests: availability is scripted, every call is recorded (service "ads"), and the test
// makes the service report reward / shown / closed / clicked / failed. Reports go through the engine's
// main-thread queue like a real client's, so they reach the handlers in phase 1 of the next frame.
//   ShowRewarded / ShowInterstitial with nothing ready report failed. A shown interstitial is used up;
//   LoadInterstitial makes one ready when interstitialLoads is set.
#include "engine/platform/CallRecorder.h"
#include "engine/platform/IAdMediation.h"

namespace eng {

class RecordingAds final : public IAdMediation, public CallRecorder {
  public:
    RecordingAds() : CallRecorder("ads") {}

    bool rewardedReady = true;
    bool interstitialReady = false;
    bool interstitialLoads = true;

    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    bool IsRewardedReady() override { return rewardedReady; }
    void ShowRewarded(const std::string& placement) override;
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    void LoadBanner(BannerPosition position) override;
    void HideBanner() override;

    // Reports an event for the latest ad shown of that kind (its placement goes with it).
    void Fire(AdEventType type, AdKind kind, std::string error = "");
    void FireReward() { Fire(AdEventType::Reward, AdKind::Rewarded); }
    void FireShown(AdKind kind) { Fire(AdEventType::Shown, kind); }
    void FireClosed(AdKind kind) { Fire(AdEventType::Closed, kind); }
    void FireClicked(AdKind kind) { Fire(AdEventType::Clicked, kind); }

    const std::string& lastPlacement(AdKind kind) const;

    static const char* UnitName(AdUnit unit);

  private:
    std::string lastRewarded_, lastInterstitial_, lastBanner_;
};

}  // namespace eng
