/*
 * Owns the ad provider and records each watched ad in three places: the saved counters, analytics
 * and, when its object exists, install attribution. Init must run before a feature can request an
 * ad, while AdsCallback does not touch the provider.
 */
#include "framework/ads/AdsController.h"

#include "engine/base/Log.h"
#include "engine/platform/Services.h"
#include "framework/ads/AFSDK.h"
#include "framework/foundations/LocalData.h"

const char* AdsController::PosName(AdPos pos) {
    switch (pos) {
        case AdPos::UnlockProfit:
            return "UnlockProfit";
        case AdPos::FlyBox:
            return "FlyBox";
        case AdPos::Transmigration:
            return "Transmigration";
        case AdPos::TransmigrationCD:
            return "TransmigrationCD";
        case AdPos::Wheel:
            return "Wheel";
        case AdPos::NormalBox:
            return "NormalBox";
        case AdPos::Offline:
            return "Offline";
        case AdPos::Online:
            return "Online";
    }
    return "Unknown";
}

void AdsController::Init(std::unique_ptr<IAds> adsCommon) {
    if (!adsCommon) {
        eng::log::Error(
            "AdsController::Init: given no ad provider; the caller must pass the adapter it built");
        return;
    }
    // The parameter owns the later provider, so returning here destroys it.
    if (adsInstance_) return;  // the first provider stays for the whole run
    adsInstance_ = std::move(adsCommon);
}

void AdsController::AdsCallback(AdPos adPos) {
    eng::IAnalytics& analytics = eng::Services::Analytics();
    // This one test picks the counter key, the event name and the attribution call together:
    // Online gives "inters" and "WatchInters", FlyBox gives "ads" and "WatchAds".
    const bool inters = adPos == AdPos::Online;
    const char* key = inters ? kIntersKey : kAdsKey;
    LocalData::AddInt(key, 1);
    analytics.AddUserProperty(key, 1);
    analytics.Track(inters ? "WatchInters" : "WatchAds", {{"Pos", PosName(adPos)}});
    if (AFSDK* af = AFSDK::instance) {
        if (inters)
            af->WatchIntersFinish();
        else
            af->WatchRewardAdsFinish();
    }
}
