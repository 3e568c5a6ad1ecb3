/*
 * Hands out the ad, analytics and attribution services through one shared set of raw pointers,
 * which the setters fill and the accessors read. An accessor that finds a null pointer returns a
 * silent object of its own, so callers get a valid reference without checking. The Has methods
 * tell the two cases apart.
 */
#include "engine/platform/Services.h"

namespace eng {

namespace {

class NoAds final : public IAdMediation {
  public:
    void Init(const std::string&, const std::vector<AdUnit>&) override {}
    bool IsRewardedReady() override { return false; }
    void ShowRewarded(const std::string&) override {}
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(const std::string&) override {}
    void LoadBanner(BannerPosition) override {}
    void HideBanner() override {}
};

class NoAnalytics final : public IAnalytics {
  public:
    void EnableAutoTrack() override {}
    void SetUserProperty(const std::string&, const nlohmann::json&) override {}
    void SetUserPropertyOnce(const std::string&, const nlohmann::json&) override {}
    void AddUserProperty(const std::string&, const nlohmann::json&) override {}
    void Track(const std::string&, const nlohmann::json&) override {}
};

class NoAttribution final : public IAttribution {
  public:
    void SetDevKey(const std::string&) override {}
    void SetAppId(const std::string&) override {}
    void SetCollection(Collection, bool) override {}
    void Init(const std::string&) override {}
    void Start() override {}
    void SendEvent(const std::string&, const std::map<std::string, std::string>&) override {}
};

struct Installed {
    // Borrowed pointers: null means not installed, and nothing here deletes them.
    IAdMediation* ads = nullptr;
    IAnalytics* analytics = nullptr;
    IAttribution* attribution = nullptr;
};

// The function-local static is built on first use, so a service can be installed even from another
// file's static initialiser.
Installed& State() {
    static Installed installed;
    return installed;
}

}  // namespace

IAdMediation& Services::Ads() {
    // A reference kept by a caller stays valid, but it goes on naming this fallback after a later
    // SetAds.
    static NoAds none;
    return State().ads ? *State().ads : none;
}

IAnalytics& Services::Analytics() {
    static NoAnalytics none;
    return State().analytics ? *State().analytics : none;
}

IAttribution& Services::Attribution() {
    static NoAttribution none;
    return State().attribution ? *State().attribution : none;
}

void Services::SetAds(IAdMediation* ads) {
    State().ads = ads;
}
void Services::SetAnalytics(IAnalytics* analytics) {
    State().analytics = analytics;
}
void Services::SetAttribution(IAttribution* attribution) {
    State().attribution = attribution;
}
bool Services::HasAds() {
    return State().ads != nullptr;
}
bool Services::HasAnalytics() {
    return State().analytics != nullptr;
}
bool Services::HasAttribution() {
    return State().attribution != nullptr;
}
void Services::Reset() {
    // Nulls the three pointers together; the objects they pointed at are not destroyed.
    State() = Installed{};
}

}  // namespace eng
