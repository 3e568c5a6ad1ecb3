#pragma once
// The main screen and the owner of the wallet: gold (a big number) and diamonds, the power total, the column
// of profit items it drives every frame, the bottom tab bar, the feature buttons, the level-up mode, the lock
// covers of features still locked, the red dots other features light, and a day and night sky.
//
// Every other feature spends and pays through the wallet setters, which do no balance check (a caller that
// spends tests the balance first):
//     GamePanel& game = *View::instance->gamePanel;
//     if (BigNum::CompareTo(game.Gold(), price) >= 0) game.SetGold(BigNum::Subtract(game.Gold(), price));
//     game.SetDiamond(game.Diamond() + 30);
//     BigNum::Value hour = game.Income(3600);   // the gold of an hour at the current rate
// Saved: "gold" and "totalGold" (lifetime gains, only grows), "diamond" and "totalDiamond".
// Gold changes are announced (UpdateGold) at most once per Model::limitTime of frames: a change inside that
// window is never announced later.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/foundations/BigNum.h"

class ProfitItem;

class GamePanel {
  public:
    // Levels per click of every item (the payload of ChangeLerpLv).
    enum class UpLvType { One = 0, Ten = 1, Hundred = 2, Next = 3, Max = 4 };

    // root: an instance of kTemplate. Binds the parts, buttons and tabs, loads the wallet, subscribes
    // UpdatePower. Throws eng::ResourceError naming the template and the missing part.
    explicit GamePanel(eng::Node* root);
    ~GamePanel();
    GamePanel(const GamePanel&) = delete;
    GamePanel& operator=(const GamePanel&) = delete;

    // The main screen, which is also the wallet: null until the game scene is built (and after it is gone);
    // a caller then does nothing, and one that was asked to pay logs that it could not.
    static GamePanel* Main();

    // ---- View's calls ----
    // Builds the items, shows the wallet and power, sets the sky, runs every item's start-up step.
    void StartUp();
    // Sky parallax, floor, every item's cycle, the gold-notification window, the sky check.
    void Tick();
    void Shutdown();

    // ---- the wallet ----
    const BigNum::Value& Gold() const { return gold; }
    // Stores the gold; a rise adds the difference to "totalGold". Redraws the label and, when the
    // notification window is open, broadcasts UpdateGold.
    void SetGold(const BigNum::Value& value);
    // Reads "diamond" from the store.
    int Diamond() const;
    // A fall broadcasts ConsumeDiamond with the amount spent; a rise adds to "totalDiamond".
    void SetDiamond(int value);

    // Sum of every item's power (locked ones included), in 64 bits, saturated to an int.
    int Power() const;
    // The gold of `second` seconds at every item's current income per second (running buffs included).
    BigNum::Value Income(int second) const;
    // The lowest item level (0 while any item is locked).
    int GetAllProfitMinLevel() const;
    // The effect of a target reached by every item: a rising mark, then every item's white flash.
    void TargetEffectAnim();

    // The day/night sky: day from 06:00 to 17:59 local time. Changes nothing when the sky already shows the
    // phase.
    void UpdateBg();
    static bool IsDayHour(int hour) { return hour >= 6 && hour <= 17; }

    // ---- parts read by other features ----
    eng::Ref<eng::Node> root;
    std::vector<std::unique_ptr<ProfitItem>> profitList;
    eng::Ref<eng::Node> castle, sky, floor, targetEff;
    eng::Ref<eng::Toggle> shopTg, giftTg, levelTg, transmigrationTg, achievementTg;
    eng::Ref<eng::Node> propBtnRT;
    eng::Ref<eng::Node> icon_shop, icon_gift, icon_level, icon_transmigration, icon_achievement;
    eng::Ref<eng::Node> icon_shopSelected, icon_giftSelected, icon_levelSelected, icon_transmigrationSelected,
        icon_achievementSelected;
    eng::Ref<eng::Node> tsgRed, shopRed, giftRed, transmigrationRed, achievementRed, mainTaskRed,
        dailyTaskRed, arenaRed;
    eng::Vec2 castleInitPos, floorInitSize;
    eng::Ref<eng::Text> goldText, powerText, diamondText, upLvBtnText, propCountText;
    eng::Ref<eng::Image> skyImg;
    std::vector<eng::Ref<eng::Image>> skyArr;
    eng::Ref<eng::Node> btnLock_shop, btnLock_gift, btnLock_level, btnLock_transmigration;
    eng::Ref<eng::Node> lotteryBtn;
    eng::Ref<eng::Node> giveMoneyBtn;

    UpLvType upLvType = UpLvType::One;
    BigNum::Value gold{0, 0};
    int diamond = 0;
    float notifyRate = 0;
    float bgTimer = 0;
    bool goldnotify = false;

    // ---- constants ----
    static constexpr const char* kTemplate = "Prefab/gamePanel";
    // Features whose lock covers LiftFeatureLock knows besides the table's: the gift and level tabs.
    static constexpr int kGiftTabFeature = 100;
    static constexpr int kLevelTabFeature = 101;

    // Lifts the lock cover of an unlocked feature (0 transmigration, 3 shop and card button, 4 prize wheel,
    // 100 gift tab, 101 level tab); other ids change nothing.
    void LiftFeatureLock(int featureId);
    static constexpr int kHighModesLevel = 500;  // an item this high opens the X100 and Next modes
    static constexpr float kSkySeconds = 600;    // the sky is checked this often
    static constexpr float kParallax = 0.3f;
    static constexpr const char* kDaySky = "主城背景";
    static constexpr const char* kNightSky = "主城背景夜晚";
    static constexpr const char* kCloud = "云";
    static constexpr const char* kStar = "星星";
    // The developer grant (its button shows only with the setting kGiveMoneySetting on).
    static constexpr BigNum::Value kGiveMoneyGold{120, 24};
    static constexpr int kGiveMoneyDiamonds = 5000;
    static constexpr const char* kGiveMoneySetting = "dev.giveMoney";
    static const char* ModeLabel(UpLvType type);

  private:
    // The level-up mode button.
    void OnUpLvModeClick();
    // A bottom tab turned on or off: swaps its icons and opens or closes its panel.
    void OnTab(bool isOn, eng::Node* icon, eng::Node* iconSelected, const std::function<void()>& open,
               const std::function<void()>& close, bool transmigrationTab);
    void ShowWallet();
    void UpdatePowerText();
    void CloudMotion(eng::Image* image, float delay);
    void StarMotion(eng::Image* image, float delay);
    void BindLockCover(eng::Ref<eng::Node>& field, const char* path, int funcUnlockId);

    // The high-modes flag of the mode button: set by the first click that finds an item at kHighModesLevel.
    bool highModes_ = false;
    // The sky phase last set (kDaySky or kNightSky), for a sky whose sprite could not be found.
    std::string skyShown_;
    // False once the panel is gone: delayed work checks it.
    eng::Liveness alive_;
};
