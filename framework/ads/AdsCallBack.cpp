/*
 * Answers a missing ad with a prompt and a rate-limited report, and passes ad clicks on to AFSDK
 * when it exists.
 */
#include "framework/ads/AdsCallBack.h"

#include "engine/platform/Services.h"
#include "framework/ads/AFSDK.h"
#include "framework/foundations/Model.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

void AdsCallBack::ShowLoading() {
    if (View::instance && Model::instance)
        View::instance->ShowPromptBanner(Model::instance->GetLanguage(kNoAdText), kPromptDelay);
    // Returning here leaves the running delay alone: calls at 0, 2 and 4 s report at 0 and 4.
    if (note) return;
    eng::Services::Analytics().Track("NoAd", nlohmann::json::object());
    note = true;
    eng::LiveToken alive = alive_.Token();
    Tool::instance().Delay(kNoAdQuietSeconds, [this, alive] {
        if (alive) note = false;
    });
}

void AdsCallBack::ClickRewardVideo() {
    if (AFSDK::instance) AFSDK::instance->ClickAds(AFSDK::AdsType::video_click);
}

void AdsCallBack::ClickInters() {
    if (AFSDK::instance) AFSDK::instance->ClickAds(AFSDK::AdsType::inters_click);
}
