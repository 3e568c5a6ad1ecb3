#include "framework/ads/ADS_Mediarix.h"

#include "engine/platform/Services.h"

namespace {

eng::IAdMediation& Ads() {
    return eng::Services::Ads();
}

// Takes a one-shot handler out of its slot and runs it.
void RunOnce(CallBack<>& slot) {
    CallBack<> run = std::move(slot);
    slot = nullptr;
    if (run) run();
}

}  // namespace

ADS_Mediarix::ADS_Mediarix(const std::string& appKey, std::string InterstitialID, std::string BannerID)
    : interstitialID_(std::move(InterstitialID)), bannerID_(std::move(BannerID)) {
    Ads().Init(appKey, {eng::AdUnit::RewardedVideo, eng::AdUnit::Interstitial, eng::AdUnit::Offerwall,
                        eng::AdUnit::Banner});
    // Clicks carry no request state, so these stay valid whichever adapter set them.
    Ads().callbacks.onClicked = [](const eng::AdEvent& e) {
        if (e.kind == eng::AdKind::Rewarded)
            ClickRewardVideo();
        else if (e.kind == eng::AdKind::Interstitial)
            ClickInters();
    };
}

ADS_Mediarix::~ADS_Mediarix() = default;  // the handlers hold only a weak reference to pending_

void ADS_Mediarix::Subscribe() {
    std::weak_ptr<Pending> weak = pending_;
    eng::AdCallbacks& cb = Ads().callbacks;
    cb.onReward = [weak](const eng::AdEvent& e) {
        auto p = weak.lock();
        if (p && e.kind == eng::AdKind::Rewarded && e.placement == p->stimulatePlacement)
            RunOnce(p->tempStimulateAction);
    };
    cb.onShown = [weak](const eng::AdEvent& e) {
        auto p = weak.lock();
        if (!p || e.kind != eng::AdKind::Interstitial || e.placement != p->intersPlacement) return;
        if (!p->tempIntersAction) return;
        p->intersFail = nullptr;
        RunOnce(p->tempIntersAction);
        Ads().LoadInterstitial();  // the next one
    };
    // A video that closed or failed can no longer be rewarded; an interstitial that closed or failed before
    // it was shown reports its failure.
    auto ended = [weak](const eng::AdEvent& e) {
        auto p = weak.lock();
        if (!p) return;
        if (e.kind == eng::AdKind::Rewarded && e.placement == p->stimulatePlacement) {
            p->tempStimulateAction = nullptr;
        } else if (e.kind == eng::AdKind::Interstitial && e.placement == p->intersPlacement &&
                   p->tempIntersAction) {
            p->tempIntersAction = nullptr;
            RunOnce(p->intersFail);
        }
    };
    cb.onClosed = ended;
    cb.onFailed = ended;
}

bool ADS_Mediarix::PlayStimulateAds(CallBack<> callBack, const std::string& stimulateID) {
    pending_->tempStimulateAction = nullptr;  // an earlier request is never paid from here on
    if (!Ads().IsRewardedReady()) {
        ShowLoading();
        return false;
    }
    pending_->tempStimulateAction = [callBack = std::move(callBack)] {
        if (callBack) callBack();
    };
    pending_->stimulatePlacement = stimulateID;
    Subscribe();
    Ads().ShowRewarded(stimulateID);
    return true;
}

bool ADS_Mediarix::PlayInsertAds(CallBack<> callBack, const std::string& insertID, CallBack<> failBack) {
    pending_->tempIntersAction = nullptr;
    pending_->intersFail = nullptr;
    if (!Ads().IsInterstitialReady()) {
        Ads().LoadInterstitial();
        return false;
    }
    pending_->tempIntersAction = [callBack = std::move(callBack)] {
        if (callBack) callBack();
    };
    pending_->intersFail = std::move(failBack);
    pending_->intersPlacement = insertID.empty() ? kDefaultInterstitial : insertID;
    Subscribe();
    Ads().ShowInterstitial(pending_->intersPlacement);
    return true;
}

void ADS_Mediarix::ShowBanner(int pos) {
    Ads().LoadBanner(pos == 1 ? eng::BannerPosition::Bottom : eng::BannerPosition::Top);
}

void ADS_Mediarix::HideBanner() {
    Ads().HideBanner();
}
