/*
 * Records the ad calls and answers them from flags that the test sets. Show methods store the
 * placement, which Fire later attaches to the reports the test asks for. Only a show with nothing
 * ready reports by itself.
 */
#include "engine/platform/RecordingAds.h"

namespace eng {

const char* RecordingAds::UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "RewardedVideo";
        case AdUnit::Interstitial:
            return "Interstitial";
        case AdUnit::Offerwall:
            return "Offerwall";
        case AdUnit::Banner:
            return "Banner";
    }
    return "?";
}

void RecordingAds::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    nlohmann::json units = nlohmann::json::array();
    // Units are recorded by name and in the order given, duplicates included.
    for (AdUnit u : adUnits) units.push_back(UnitName(u));
    // The key itself is never kept; only whether one was given.
    Record("Init", appKey.empty() ? "" : "set", {{"adUnits", units}});
}

void RecordingAds::ShowRewarded(const std::string& placement) {
    Record("ShowRewarded", placement);
    // Must be stored before Fire, which reads it back through lastPlacement. rewardedReady is left
    // alone, so rewarded shows can repeat until the test changes it.
    lastRewarded_ = placement;
    if (!rewardedReady) Fire(AdEventType::Failed, AdKind::Rewarded, "no rewarded video ready");
}

void RecordingAds::LoadInterstitial() {
    Record("LoadInterstitial", "");
    // With interstitialLoads off, an interstitial that is already ready stays ready.
    if (interstitialLoads) interstitialReady = true;
}

void RecordingAds::ShowInterstitial(const std::string& placement) {
    Record("ShowInterstitial", placement);
    lastInterstitial_ = placement;
    if (!interstitialReady) {
        Fire(AdEventType::Failed, AdKind::Interstitial, "no interstitial ready");
        return;
    }
    // Success sends no report; the test follows up with FireShown or FireClosed.
    interstitialReady = false;
}

void RecordingAds::LoadBanner(BannerPosition position) {
    // A banner has no placement, so its position, "top" or "bottom", stands in for one in Fire.
    lastBanner_ = position == BannerPosition::Top ? "top" : "bottom";
    Record("LoadBanner", lastBanner_);
}

void RecordingAds::HideBanner() {
    Record("HideBanner", "");
}

const std::string& RecordingAds::lastPlacement(AdKind kind) const {
    switch (kind) {
        case AdKind::Rewarded:
            return lastRewarded_;
        case AdKind::Interstitial:
            return lastInterstitial_;
        case AdKind::Banner:
            return lastBanner_;
    }
    return lastRewarded_;
}

void RecordingAds::Fire(AdEventType type, AdKind kind, std::string error) {
    // Before the first show of a kind the placement is an empty string.
    Deliver({type, kind, lastPlacement(kind), std::move(error)});
}

}  // namespace eng
