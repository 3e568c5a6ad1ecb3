/*
 * Simulates ad loading and showing with stored due times and an on-screen overlay. Init keeps the
 * ad units and starts the rewarded load, LoadInterstitial starts the other, and the ready checks
 * compare the due times with engine time, so no update per frame is needed. A show clears its due
 * time and opens an overlay whose callbacks lead to Deliver and Finished; Finished picks the
 * closing reports by mode and schedules the next rewarded video. The pair overlay_ and onScreen_
 * tells a running show from one whose overlay vanished.
 */
#include "engine/platform/LocalAdMediation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/platform/LocalAdOverlay.h"

namespace eng {

LocalAdMediation::LocalAdMediation(Mode mode) : mode_(mode) {}

// Both callbacks capture `this`, so they are cleared before the overlay is destroyed; neither can
// then run into a dead service.
LocalAdMediation::~LocalAdMediation() {
    if (LocalAdOverlay* o = overlay()) {
        o->onClick = nullptr;
        o->onFinished = nullptr;
        Destroy(o->node());
    }
}

std::optional<LocalAdMediation::Mode> LocalAdMediation::ParseMode(std::string_view text) {
    if (text == "fill") return Mode::Fill;
    if (text == "nofill") return Mode::NoFill;
    if (text == "noreward") return Mode::NoReward;
    return std::nullopt;
}

const char* LocalAdMediation::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Fill:
            return "fill";
        case Mode::NoFill:
            return "nofill";
        case Mode::NoReward:
            return "noreward";
    }
    return "?";
}

bool LocalAdMediation::IsWellFormedAppKey(std::string_view key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

double LocalAdMediation::Now() {
    // Without an engine the clock stands at 0, so an Init then gives the rewarded video a due time
    // of 0 + 2 = 2.
    return Engine::HasCurrent() ? Engine::Current().time() : 0.0;
}

bool LocalAdMediation::HasUnit(AdUnit unit) const {
    return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

void LocalAdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    // The key's value is a secret: only its presence and form are ever reported.
    if (appKey.empty())
        log::Info("ads: no app key is set (setting ads.appKey); the local ads run without one");
    else if (!IsWellFormedAppKey(appKey))
        log::Warning(
            "ads: the app key is not 8 lowercase hexadecimal characters; check the ads.appKey setting");
    // The key check above runs on a repeated call too; units and due times stay as they were.
    if (initialised_) {
        log::Warning("ads: Init called again; the ad units of the first call stay");
        return;
    }
    initialised_ = true;
    units_ = adUnits;
    if (HasUnit(AdUnit::RewardedVideo)) rewardedReadyAt_ = Now() + kRewardedLoadSeconds;
}

void LocalAdMediation::CatchUp() {
    // onScreen_ still set with no overlay means that Finished never ran for that show.
    if (!onScreen_ || overlay()) return;
    onScreen_ = false;
    // A due time already set is kept: after a lost interstitial, a loaded rewarded video stays
    // loaded.
    if (HasUnit(AdUnit::RewardedVideo) && !rewardedReadyAt_) rewardedReadyAt_ = Now() + kRewardedLoadSeconds;
}

bool LocalAdMediation::IsRewardedReady() {
    CatchUp();
    return initialised_ && mode_ != Mode::NoFill && !IsShowing() && rewardedReadyAt_ &&
           Now() >= *rewardedReadyAt_;
}

bool LocalAdMediation::IsInterstitialReady() {
    CatchUp();
    return initialised_ && mode_ != Mode::NoFill && !IsShowing() && interstitialReadyAt_ &&
           Now() >= *interstitialReadyAt_;
}

void LocalAdMediation::LoadInterstitial() {
    if (!initialised_ || !HasUnit(AdUnit::Interstitial) || mode_ == Mode::NoFill) return;
    // Asking again must not push the due time back, and an interstitial already loaded is kept as
    // well.
    if (!interstitialReadyAt_)
        interstitialReadyAt_ = Now() + kInterstitialLoadSeconds;  // a load under way goes on
}

void LocalAdMediation::ShowRewarded(const std::string& placement) {
    if (!IsRewardedReady()) {
        Deliver({AdEventType::Failed, AdKind::Rewarded, placement,
                 IsShowing() ? "another ad is on screen" : "no rewarded video is ready"});
        return;
    }
    // Left empty for the whole show; the next load starts in Finished, or in CatchUp if the
    // overlay vanishes.
    rewardedReadyAt_.reset();
    Show(AdKind::Rewarded, placement);
}

void LocalAdMediation::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialReady()) {
        Deliver({AdEventType::Failed, AdKind::Interstitial, placement,
                 IsShowing() ? "another ad is on screen" : "no interstitial is ready"});
        return;
    }
    interstitialReadyAt_.reset();  // used up
    Show(AdKind::Interstitial, placement);
}

void LocalAdMediation::Show(AdKind kind, const std::string& placement) {
    LocalAdOverlay* o = LocalAdOverlay::Open(kind, placement, kShowSeconds);
    overlay_ = o;
    onScreen_ = true;
    // The overlay dies before this service (see the destructor), so `this` is alive whenever these run.
    o->onClick = [this, kind, placement] { Deliver({AdEventType::Clicked, kind, placement, ""}); };
    o->onFinished = [this, kind, placement] { Finished(kind, placement); };
}

void LocalAdMediation::Finished(AdKind kind, const std::string& placement) {
    overlay_.reset();
    onScreen_ = false;
    // The mode is read as the show ends, so a SetMode during the show decides its reports. A
    // switch to NoFill or NoReward leaves only Closed.
    if (mode_ == Mode::Fill)
        Deliver({kind == AdKind::Rewarded ? AdEventType::Reward : AdEventType::Shown, kind, placement, ""});
    Deliver({AdEventType::Closed, kind, placement, ""});
    if (kind == AdKind::Rewarded) rewardedReadyAt_ = Now() + kRewardedLoadSeconds;
}

void LocalAdMediation::LoadBanner(BannerPosition position) {
    bannerShown_ = true;
    bannerPosition_ = position;
}

void LocalAdMediation::HideBanner() {
    bannerShown_ = false;
}

}  // namespace eng
