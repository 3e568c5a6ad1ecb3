#include "app/Product.h"

#include "engine/ui/Captions.h"

eng::AppConfig Product::Config() {
    eng::AppConfig c;
    c.appId = "com.idlegame.app";
    c.appVersion = "1.0.0";
    c.environmentPrefix = "IDLEGAME_";
    // The stand-in ad's words go through the caption lists (the card shows them in the device's script when it
    // opens); at start-up, before the lists are read, Shown gives them as written.
    c.adTexts.title = eng::Captions::Shown("测试广告");
    c.adTexts.rewarded = eng::Captions::Shown("激励视频");
    c.adTexts.interstitial = eng::Captions::Shown("插屏广告");
    c.adTexts.banner = eng::Captions::Shown("横幅广告");
    c.adTexts.hint = eng::Captions::Shown("点击了解更多");
    // The reward each placement of the game's ads brings (the placement names are the ads controller's).
    c.adTexts.placements = {{"UnlockProfit", eng::Captions::Shown("解锁产业")},
                            {"FlyBox", eng::Captions::Shown("飞行宝箱奖励")},
                            {"Transmigration", eng::Captions::Shown("转生加倍")},
                            {"TransmigrationCD", eng::Captions::Shown("转生冷却")},
                            {"Wheel", eng::Captions::Shown("幸运转盘")},
                            {"NormalBox", eng::Captions::Shown("普通宝箱")},
                            {"Offline", eng::Captions::Shown("离线收益加倍")},
                            {"Online", eng::Captions::Shown("在线奖励")},
                            {"DefaultInterstitial", eng::Captions::Shown("休息一下")}};
    return c;
}
