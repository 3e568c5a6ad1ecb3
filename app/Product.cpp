/*
 * Builds a fresh engine configuration on each call; GameApp::Start applies it before its other
 * steps.
 */
#include "app/Product.h"

eng::AppConfig Product::Config() {
    eng::AppConfig c;
    c.appId = "com.idlegame.app";
    c.appVersion = "1.0.0";
    c.environmentPrefix = "IDLEGAME_";
    c.adTexts.title = "测试广告";
    c.adTexts.rewarded = "激励视频";
    c.adTexts.interstitial = "插屏广告";
    c.adTexts.banner = "横幅广告";
    c.adTexts.hint = "点击了解更多";
    return c;
}
