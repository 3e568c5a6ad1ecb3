#pragma once
// The loading screen's service start-up steps, in this order (LoadingPanel::Start), before the analytics
// start-up:
//     AdsBoot::StartAttribution();   // AFSDK with the "attribution.devKey" setting
//     AdsBoot::StartAds();           // ADS_Mediarix with the "ads.appKey" setting, handed to
//     AdsController::Init
// Both keys are secrets: read here, handed to the services, never logged. Either may be missing.

class AdsBoot {
  public:
    static void StartAttribution();
    static void StartAds();

    static constexpr const char* kAppKeyKey = "ads.appKey";
    static constexpr const char* kDevKeyKey = "attribution.devKey";
    static constexpr const char* kInterstitialUnit = "DefaultInterstitial";
    static constexpr const char* kBannerUnit = "DefaultBanner";
};
