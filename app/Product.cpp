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
    // The reward each placement of the game's ads brings (the placement names are the ads controller's).
    c.adTexts.placements = {
        {"UnlockProfit", "解锁产业"},     {"FlyBox", "飞行宝箱奖励"}, {"Transmigration", "转生加倍"},
        {"TransmigrationCD", "转生冷却"}, {"Wheel", "幸运转盘"},      {"NormalBox", "普通宝箱"},
        {"Offline", "离线收益加倍"},      {"Online", "在线奖励"},     {"DefaultInterstitial", "休息一下"}};
    return c;
}
