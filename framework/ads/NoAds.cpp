#include "framework/ads/NoAds.h"

bool NoAds::PlayStimulateAds(CallBack<>, const std::string&) {
    ShowLoading();
    return false;
}

// As with a real provider, a missing interstitial is silent (the offer simply does not open).
bool NoAds::PlayInsertAds(CallBack<>, const std::string&, CallBack<>) {
    return false;
}
