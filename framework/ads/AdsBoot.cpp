/*
 * Starts the install-attribution client and hands the ad controller its adapter, reading each
 * service's key from the settings with "" as the fallback.
 */
#include "framework/ads/AdsBoot.h"

#include <memory>

#include "engine/base/Settings.h"
#include "framework/ads/ADS_Mediarix.h"
#include "framework/ads/AFSDK.h"
#include "framework/ads/AdsController.h"

void AdsBoot::StartAttribution() {
    AFSDK::Create(eng::Settings::Get(kDevKeyKey, ""));
}

void AdsBoot::StartAds() {
    AdsController::instance().Init(
        std::make_unique<ADS_Mediarix>(eng::Settings::Get(kAppKeyKey, ""), kInterstitialUnit, kBannerUnit));
}
