#pragma once
// The ad entry point: holds the IAds provider for the whole run and counts every watched ad.
//     AdsController::instance().AdsInstance()->PlayStimulateAds([..] { pay; AdsController::instance()
//         .AdsCallback(AdsController::AdPos::FlyBox); },
//         AdsController::PosName(AdsController::AdPos::FlyBox));
// The loading screen hands it the adapter (ADS_Mediarix); until then AdsInstance() is null.
#include <memory>
#include <string>

#include "framework/ads/IAds.h"
#include "framework/tools/SingleTon.h"

class AdsController : public SingleTon<AdsController> {
  public:
    // Ad placements: the name is the placement handed to the ad service and the "Pos" reported to analytics.
    enum class AdPos {
        UnlockProfit = 0,
        FlyBox = 1,
        Transmigration = 2,
        TransmigrationCD = 3,  // counted only: its video is requested as Transmigration
        Wheel = 4,
        NormalBox = 5,
        Offline = 6,
        Online = 7,  // the interstitial offer, the only interstitial
    };
    static const char* PosName(AdPos pos);

    // The provider, or nullptr before Init.
    IAds* AdsInstance() const { return adsInstance_.get(); }
    // Keeps the first provider it is given; a later one is dropped and changes nothing. A null one is
    // refused.
    void Init(std::unique_ptr<IAds> adsCommon);
    // Called by a feature after it has paid an ad's reward: counts it ("inters" for Online, else "ads"), adds
    // 1 to the same analytics user property, sends "WatchInters" / "WatchAds" with "Pos", and tells install
    // attribution.
    void AdsCallback(AdPos adPos);

    // Forgets the provider: for a host that boots a fresh game in the same process (the test harness), as a
    // new process would start. The game itself never calls it.
    void Reset() { adsInstance_.reset(); }

    static constexpr const char* kAdsKey = "ads";
    static constexpr const char* kIntersKey = "inters";

  private:
    std::unique_ptr<IAds> adsInstance_;
};
