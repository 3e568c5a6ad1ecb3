#pragma once
// The ad adapter over the ad-mediation service (eng::Services::Ads(), looked up at each call).
//
// Each handler is one-shot and belongs to its request: a rewarded request's callBack runs at the first reward
// the service reports for a rewarded video, at most once, and never after that video closed or failed or
// after a newer request (a report names its placement, so a late report of an earlier video for another
// placement is told apart); an interstitial request's callBack runs when its interstitial is reported shown,
// its failBack when it closes or fails before that.
#include <memory>
#include <string>

#include "framework/ads/AdsCallBack.h"
#include "framework/ads/IAds.h"

class ADS_Mediarix final : public AdsCallBack, public IAds {
  public:
    // Initialises the service with the app key (a secret setting; may be empty) and the ad units rewarded
    // video, interstitial, offerwall and banner, and subscribes the click reports. The two ids are kept, not
    // used.
    ADS_Mediarix(const std::string& appKey, std::string InterstitialID, std::string BannerID);
    ~ADS_Mediarix() override;

    bool PlayStimulateAds(CallBack<> callBack, const std::string& stimulateID) override;
    bool PlayInsertAds(CallBack<> callBack, const std::string& insertID, CallBack<> failBack = {}) override;
    void ShowBanner(int pos) override;
    void HideBanner() override;
    void JumpToPrivacyPolicyView() override {}
    void JumpToUserAgreementView() override {}

    // A request is waiting for its reward / its interstitial.
    bool HasRewardHandler() const { return static_cast<bool>(pending_->tempStimulateAction); }
    bool HasIntersHandler() const { return static_cast<bool>(pending_->tempIntersAction); }

    static constexpr const char* kDefaultInterstitial = "DefaultInterstitial";
    static constexpr const char* kDefaultBanner = "DefaultBanner";

  private:
    struct Pending {
        CallBack<> tempStimulateAction;  // the reward handler of the latest rewarded request
        CallBack<> tempIntersAction;     // the shown handler of the latest interstitial request
        CallBack<> intersFail;           // its failure handler
        // The placements the handlers were requested for: a report for another placement is another ad's.
        std::string stimulatePlacement;
        std::string intersPlacement;
    };
    // Points the service's reward, shown, closed and failed reports at this adapter's handlers.
    void Subscribe();

    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    std::string interstitialID_;
    std::string bannerID_;
};
