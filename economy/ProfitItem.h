#pragma once
// One business of the main screen: it produces gold in timed cycles into the wallet, is levelled with gold in
// the steps of the main screen's level-up mode, and carries the battle power of its character.
//
// Built by GamePanel's start-up step on an instance of kTemplate (under the castle's "content"); the item at
// index i of GamePanel::profitList has profit id i. Its saved state is read from the store on every access:
//   "profitItemLv_{0}" level (0 = locked), "profitItemUpLvCost_{0}" cost base C (the next level costs C x r),
//   "profitItemExtraProduct_{0}" income multiplier, "profitItemExtraProductAccel_{0}" speed multiplier,
//   "profitItemExtraPower_{0}" extra power.
// The character on the item's background walks, works and rests; the target pips under the level bar count
// the reached targets in groups.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/AffordGlow.h"
#include "economy/GamePanel.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Liveness.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/Profit.h"

class ProfitBuffItem;
class UnlockProfit;

class ProfitItem {
  public:
    // root: an instance of kTemplate; owner: the main screen whose wallet it pays into and whose mode it
    // follows. Throws eng::ResourceError naming the template and the missing part.
    ProfitItem(eng::Node* root, const Profit& profit, GamePanel& owner);
    ~ProfitItem();
    ProfitItem(const ProfitItem&) = delete;
    ProfitItem& operator=(const ProfitItem&) = delete;

    // ---- the owner's calls ----
    // Opens item 0 on a new game, asks the targets for the next one, redraws; a locked item gets its unlock
    // overlay, an open one starts its character's walk.
    void StartUp();
    // The production cycle (open items only): at most one payout per frame.
    void Tick(float dt);
    // Unsubscribes the gold and mode events.
    void Shutdown();

    // ---- saved properties ----
    int CurLv() const;
    // Stores the level, broadcasts UpLv (id, level) and UpdatePower, then redraws the item.
    void SetCurLv(int value);
    BigNum::Value ExtraProduct() const;
    void SetExtraProduct(const BigNum::Value& value);  // redraws the product label
    float ExtraProduceAccel() const;
    void SetExtraProduceAccel(float value);  // the running cycle keeps its length; the next one uses it
    int ExtraPower() const;
    void SetExtraPower(int value);  // redraws the power label (no event)
    BigNum::Value UpLvCost() const;

    // ---- derived ----
    float CurProductTime() const;      // cycle seconds
    BigNum::Value CurProduct() const;  // gold per cycle
    BigNum::Value IncomePerSec() const;
    const BigNum::Value& CurUpLvPrice() const { return curUpLvPrice; }
    // Assigns the price and refreshes the level-up button against the current gold.
    void SetCurUpLvPrice(const BigNum::Value& price);
    int BasePower() const;
    int CurPower() const;

    // ---- operations ----
    // The purchase of lerpLv levels (the unlock purchase of 1 level when locked). isCost false: nothing is
    // spent (an unlock paid by a rewarded video).
    void OnUpLvClick(bool isCost);
    // Price of n levels (the unlock price while locked); assigns CurUpLvPrice.
    BigNum::Value UpLvPrice(int n);
    // Levels affordable with `gold`, at most kMaxLerpLv (the card discount is not counted).
    int MaxLerpLv(const BigNum::Value& gold) const;
    // Levels per click for the main screen's mode (every item, locked ones included).
    void ChangeLerpLvHandler(GamePanel::UpLvType mode);
    // A gold change: refreshes the level-up button unless a panel is open.
    void UpdateStateHandler(const BigNum::Value& gold);
    void UpdateBtnState(const BigNum::Value& gold, const BigNum::Value& price);

    // Permanent multipliers (saved at once).
    void AddIncome(float goldRate, float powerRate);
    void AddProduct(float goldRate);
    void AddPower(float powerRate);
    // Shortens the running cycle by cycle / parm (the caller multiplies ExtraProduceAccel by parm first).
    void Accel(float parm);
    // Lowers the cost base (never below 1). Dropped for an item that has never been bought: its cost base is
    // still zero and the unlock purchase must start from the unlock price.
    void OnSale(float discount);

    // Asks the targets for this item's next target and redraws the pips.
    void UpdateTargetLv();
    // The pips for targetIndex: row max(i - 1, 0)'s element [4] gives the slots shown; each row is counted
    // once into the filled count ("profitTargetPoint_{id}"): a [5] of 1 adds a pip, anything else starts
    // again at 0. An index past the last row hides the row of pips.
    void UpdatePointShow();

    // Redraws.
    void UpdateShow();
    void UpdateProductShow();
    void UpdatePriceShow();
    void UpdatePowerShow();
    // A card buff tick for this item: card `propIndex` ("Data/item" id) has `time` seconds left. Above 0 the
    // badge of its type shows the time (made first, with the effect: income x2 into tempProduct or price x0.5
    // into tempDiscount); 0 or less drops that badge and undoes its effect. One badge and one effect per
    // type.
    void UpdateBuffShow(int propIndex, int time);

    // The white flash of a reached target.
    void TargetAnim();
    // The character's appearance after the unlock overlay has opened.
    void UnlockAnim();

    // ---- fields read by other features ----
    eng::Ref<eng::Node> root;
    Profit profit;

    eng::Ref<eng::Text> lvText, timeText, productText, upLvPriceText, upLvBtnText, powerText;
    eng::Ref<eng::Node> full;  // the full-speed marker: empty once shown
    eng::Ref<eng::Node> sandClock;
    eng::Ref<eng::Node> light_1, light_2;
    eng::Ref<eng::Image> upLvBtnLight;
    eng::Ref<eng::Image> productSlider;
    eng::Ref<eng::Image> lvSlider;
    eng::Ref<eng::Image> white;
    eng::Ref<eng::Button> upLvBtn;
    eng::Ref<eng::Node> targetPoint;
    std::vector<eng::Ref<eng::Node>> targetPointArr;

    bool isOpen = false;
    int lerpLv = 1;
    int targetLv = 0, lastTargetLv = 0, targetIndex = 0;
    BigNum::Value tempProduct{1, 0};
    BigNum::Value curUpLvPrice{0, 0};
    float tempDiscount = 1;
    eng::Ref<eng::SkeletonFigure> skeleton;
    float noteTotalTime = 0;
    float timer = 0;
    int hour = 0, min = 0, sec = 0;
    // Buff badges of the running card buffs, at most one per card type (made and dropped by UpdateBuffShow).
    std::vector<std::unique_ptr<ProfitBuffItem>> buffItemList;
    bool moveRight = false;
    float wait_right = 0;
    bool moveLeft = false;
    float wait_left = 0;

    // The unlock overlay while the item is locked (its scene object is gone once the item has opened).
    std::unique_ptr<UnlockProfit> unlockProfit;

    // ---- constants ----
    static constexpr const char* kTemplate = "Prefab/profitItem";
    static constexpr const char* kBackdropTemplate = "Prefab/ProfitBg/{0}";
    static constexpr const char* kUnlockTemplate = "Prefab/unlockProfit";
    static constexpr const char* kSkeletonRoot = "SkeletonData/Role/";
    static constexpr int kMaxLerpLv = 5000;
    static constexpr int kLvTextId = 121;
    // The character paces between -kWalkEnd and kWalkEnd at kWalkSpeed units per second.
    static constexpr float kWalkEnd = 350;
    static constexpr float kWalkSpeed = 120;

  private:
    // Saved keys of this item.
    std::string Key(const char* prefix) const;
    void SetUpLvCost(const BigNum::Value& value);
    // The wallet gold of the owner.
    const BigNum::Value& WalletGold() const;

    // The character (walks, turns, works, rests).
    void PlayOn(const char* animation, bool loop, std::function<void()> onComplete = {});
    void WalkRight();
    void WalkLeft();
    void Walk(bool right);
    void ArriveAtEnd(bool right);
    void Turn(bool flip);
    void ArmWalk(bool right);
    void Sparkle(eng::Image* image, float time);
    void StartFullSpeedLights();

    GamePanel& owner_;
    AffordGlow glow_;
    // False once this item is gone: delayed work (skeleton completions, tweens) checks it.
    eng::Liveness alive_;
};
