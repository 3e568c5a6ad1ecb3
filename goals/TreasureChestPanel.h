#pragma once
// The chest page of the shop. The common chest: a few a day, the first of the day free and the others for a
// video, each followed by a cool-down; it gives one card through the reward popup. The luxury chest: diamonds
// at a price that climbs with each purchase of the day; its cards show in the card reveal's chest entry.
// Saved: "commonTCCount" and "luxuryTCCount" (today's chests, zeroed by the daily reset through the
// properties), "commonTCCoolingTime" (seconds left) and "commonTCGuide" (the first common chest ever is
// opened).
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/Propbar.h"

class TreasureChestPanel {
  public:
    // root: an instance of kTemplate under the shop. Reads the chest settings ("Data/global"), draws the
    // captions and listens to OffLineTime.
    explicit TreasureChestPanel(eng::Node* root);
    ~TreasureChestPanel();
    TreasureChestPanel(const TreasureChestPanel&) = delete;
    TreasureChestPanel& operator=(const TreasureChestPanel&) = delete;

    // The shop's calls.
    void StartUp();
    void OpenPanel();
    void ClosePanel();

    // The common chest's opening, also the reward of its video (viaAd: the video is then counted).
    void AdReward(bool viaAd = false);
    void ClickLuxuryBtn();
    // Seconds away lower the cool-down, never below 0; a clock set back (negative seconds) changes nothing.
    void CalculateCoolingTime(int offlineTime);

    int CommonTCCount() const;
    void SetCommonTCCount(int value);
    int LuxuryTCCount() const;
    void SetLuxuryTCCount(int value);
    int CoolingRemainintTime() const;
    void SetCoolingRemainintTime(int value);

    // The card whose window (weights of the cards before it, that + its own weight] holds r; none (r = 0, or
    // r beyond the total) gives the highest key.
    static int DrawCard(int Propbar::*weight, int r);
    // The luxury price of the n-th purchase of the day (the last price beyond the list).
    int Price(int purchase) const;
    // The cool-down after the n-th common chest of the day (the last entry beyond the list).
    int CoolingTimeAfter(int opened) const;
    bool CommonReady() const { return CoolingRemainintTime() <= 0 && CommonTCCount() < maxCommonCount; }

    eng::Ref<eng::Node> transform;
    std::vector<int> commonTCReward, luxuryTCReward;
    int maxCommonCount = 0;
    int commonSum = 0;
    int luxurySum = 0;
    std::vector<int> diamondCount;
    std::vector<int> commonCoolingTime;
    eng::Ref<eng::Text> commonTipText, commonBtnText, diamondSpendCountText, diamondCountText;
    eng::Ref<eng::Image> luxuryBtnLightImg, commonBtnLightImg;
    eng::Ref<eng::Node> adImg;
    eng::Ref<eng::Button> luxuryBtn, commonBtn;
    std::vector<int> propsList;

    static constexpr const char* kTemplate = "Prefab/Submodule/treasureChestPanel";
    static constexpr const char* kUsedUp = "今日次数已用尽";
    static constexpr const char* kNoDiamonds = "钻石不足";
    static constexpr int kShopFeature = 3;

  private:
    void OnCommonBtn();
    void DrawCountText();
    void DrawPriceText(int purchase);
    void DrawCommonBtnText();
    void StartCountdown(int seconds);
    void StopCountdown();
    void OnCountdownTick();
    void SetShopRed(bool on);
    static void Glow(eng::Image* glow);
    static void StopGlow(eng::Image* glow);

    eng::RoutineHandle countdown_{};
};
