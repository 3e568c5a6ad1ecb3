/*
 * Runs one business of the column: it counts down a production cycle, pays its gold into the main
 * screen's wallet, sells levels and walks a character about. Level, last level cost and lasting
 * multipliers are saved under keys ending in the item's id, while running buffs live in
 * tempProduct and tempDiscount. Pricing and buying share lerpLv, the levels per click, and
 * curUpLvPrice, the cached price a click tests and pays, so a change to level, cost, mode or
 * discount has to go through a reprice. Construction binds the parts and subscribes, StartUp
 * decides whether the item is open, and Tick does nothing until it is.
 */
#include "economy/ProfitItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "economy/AchievementBonus.h"
#include "economy/GamePanel.h"
#include "economy/TargetPanel.h"
#include "economy/TransmigrationPanel.h"
#include "economy/UnlockProfit.h"
#include "economy/rewards/ProfitBuffItem.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"

namespace {

// A zero cost stands for an item never bought, since UpLvCost falls back to {0, 0}.
bool IsZero(const BigNum::Value& v) {
    return v[0] == 0 && v[1] == 0;
}

}  // namespace

ProfitItem::ProfitItem(eng::Node* r, const Profit& p, GamePanel& owner) : root(r), profit(p), owner_(owner) {
    if (!r) throw std::invalid_argument("ProfitItem needs the root of its template (got none)");
    // One level per click and neutral buff factors; UpdateBuffShow multiplies the factors and
    // later reverts them.
    lerpLv = 1;
    tempProduct = {1, 0};
    tempDiscount = 1;

    // The column lists the items from the last record down to item 0.
    r->SetAsFirstSibling();

    eng::Node* bg = eng::Templates::Instantiate(std::string("Prefab/ProfitBg/") + profit.backdrop, r);
    bg->SetLocalPosition({0, 95, 0});
    // The backdrop takes index 0; buff badges are later inserted at index 1, directly after it.
    bg->SetAsFirstSibling();
    white = &eng::Bind<eng::Image>(bg, "white");
    skeleton = &eng::Bind<eng::SkeletonFigure>(bg, "skeleton");
    skeleton->SetSkeletonData(kSkeletonRoot + profit.skeleton);

    eng::Bind<eng::Text>(r, "name").text = Model::Text(profit.name);
    lvText = &eng::Bind<eng::Text>(r, "lv/lvText");
    timeText = &eng::Bind<eng::Text>(r, "timeText");
    productText = &eng::Bind<eng::Text>(r, "productText");
    upLvPriceText = &eng::Bind<eng::Text>(r, "upLvBtn/upLvPriceText");
    upLvBtnText = &eng::Bind<eng::Text>(r, "upLvBtn/upLvBtnText");
    powerText = &eng::Bind<eng::Text>(r, "power/Text");
    full = eng::BindNode(r, "full");
    sandClock = eng::BindNode(r, "sandClock");
    light_1 = eng::BindNode(r, "full/light_1");
    light_2 = eng::BindNode(r, "full/light_2");
    upLvBtnLight = &eng::Bind<eng::Image>(r, "upLvBtnLight");
    productSlider = &eng::Bind<eng::Image>(r, "productSlider");
    lvSlider = &eng::Bind<eng::Image>(r, "lv/slider");
    upLvBtn = &eng::Bind<eng::Button>(r, "upLvBtn");
    targetPoint = eng::BindNode(r, "lv/targetPoint");
    // Pips are indexed by child order, so the order in the template decides which one fills first.
    for (int i = 0; i < targetPoint->childCount(); ++i) targetPointArr.emplace_back(targetPoint->child(i));

    upLvBtn->onClick.AddListener(
        [this] {
            // The balance is tested here because neither OnUpLvClick nor the wallet setter checks
            // it.
            if (BigNum::CompareTo(WalletGold(), curUpLvPrice) < 0) return;
            OnUpLvClick(true);
        },
        upLvBtn.get());

    // Periods of 0.4, 0.75 and 1.1 s keep the three stars out of step.
    for (int i = 0; i < 3; ++i)
        Sparkle(&eng::Bind<eng::Image>(bg, "star_" + std::to_string(i)),
                0.4f + 0.35f * static_cast<float>(i));

    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, this,
                                            [this](BigNum::Value g) { UpdateStateHandler(g); });
    EventCenter::AddListener<GamePanel::UpLvType>(EventName::ChangeLerpLv, this,
                                                  [this](GamePanel::UpLvType m) { ChangeLerpLvHandler(m); });
}

ProfitItem::~ProfitItem() {
    // Animation callbacks hold tokens of alive_, and event listeners are keyed by this; both must
    // be cut before the members go.
    alive_.End();
    EventCenter::RemoveAllOf(this);
}

std::string ProfitItem::Key(const char* prefix) const {
    return prefix + std::to_string(profit.id);
}

const BigNum::Value& ProfitItem::WalletGold() const {
    return owner_.Gold();
}

// ---- start-up, frame, shutdown ----

void ProfitItem::StartUp() {
    if (CurLv() > 0) {
        isOpen = true;
    } else if (profit.id == 0) {
        // A new game: the first business is open from the start.
        isOpen = true;
        // SetCurLv already redraws, but with no cost stored yet; the UpdateShow further down
        // prices the item again from the saved cost.
        SetCurLv(1);
        SetUpLvCost(profit.unlock);
    }
    // Must precede UpdateShow, whose level bar is drawn from targetLv and lastTargetLv.
    UpdateTargetLv();
    UpdateShow();
    if (isOpen) {
        ArmWalk(true);
    } else {
        // A locked item's character stays at zero scale until UnlockAnim shows it.
        if (skeleton) skeleton->node()->localScale = {0, 0, 0};
        eng::Node* overlay = eng::Templates::Instantiate(kUnlockTemplate, root.get());
        // The overlay receives the price text and curUpLvPrice, both of which UpdateShow has just
        // set, so it is built last.
        unlockProfit = std::make_unique<UnlockProfit>(
            overlay, upLvPriceText->text, curUpLvPrice, profit, [this](bool isCost) { OnUpLvClick(isCost); },
            [this] { UnlockAnim(); });
    }
}

void ProfitItem::Tick(float dt) {
    if (!isOpen) return;
    if (moveLeft) {
        wait_left -= dt;
        if (wait_left <= 0) WalkLeft();
    }
    if (moveRight) {
        wait_right -= dt;
        if (wait_right <= 0) WalkRight();
    }
    // The timer is tested before it is reduced, so a cycle that runs out in one frame pays in the
    // next.
    if (timer <= 0) {
        owner_.SetGold(BigNum::Add(owner_.Gold(), CurProduct()));
        // A fresh full cycle: the overshoot of a long frame is dropped, so one frame pays at most once.
        noteTotalTime = timer = CurProductTime();
        // At or below limitTime a moving bar gives way to a full one with running lights.
        // Resetting the reference makes this happen once and also stops the fill update below.
        if (noteTotalTime <= Model::limitTime && full) {
            full->localScale = {1, 1, 1};
            productSlider->SetFillAmount(1);
            full.reset();
            StartFullSpeedLights();
        }
        return;
    }
    timer -= dt;
    if (full && noteTotalTime > 0) productSlider->SetFillAmount(1 - timer / noteTotalTime);
    // Longer cycles show a countdown: 3725 s left gives 1 hour, 2 minutes and 5 seconds, shown as
    // 01:02:05. Cycles of a second or less clear the text and hide the sand clock.
    if (noteTotalTime > 1) {
        hour = eng::SaturateToInt(timer / 3600);
        min = eng::SaturateToInt(std::fmod(timer / 60, 60.f));
        sec = eng::SaturateToInt(std::fmod(timer, 60.f));
        timeText->text = eng::Format("{0:D2}:{1:D2}:{2:D2}", hour, min, sec);
        if (sandClock->localScale.x == 0) sandClock->localScale = {1, 1, 1};
    } else if (!timeText->text.empty()) {
        timeText->text.clear();
        sandClock->localScale = {0, 0, 0};
    }
}

void ProfitItem::Shutdown() {
    // Stops gold and mode events while the object still exists; the destructor's RemoveAllOf
    // covers an item that was never shut down.
    EventCenter::RemoveListener<BigNum::Value>(EventName::UpdateGold, this);
    EventCenter::RemoveListener<GamePanel::UpLvType>(EventName::ChangeLerpLv, this);
}

void ProfitItem::StartFullSpeedLights() {
    if (!light_1 || !light_2) return;
    // The mirrored position of light_1 is read before the second tween starts moving it. With
    // light_1 at -600, light_2 runs to 600 while light_1 runs to 0, both in 1.3 s and restarting
    // together.
    eng::tw::DOAnchorPosX(light_2.get(), -light_1->anchoredPosition.x, 1.3f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
    eng::tw::DOAnchorPosX(light_1.get(), 0.f, 1.3f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart);
}

// ---- saved properties ----

int ProfitItem::CurLv() const {
    // A missing key reads as 0, which the rest of the class treats as locked.
    return LocalData::GetInt(Key("profitItemLv_"), 0, LocalData::kCountLimit);
}

void ProfitItem::SetCurLv(int value) {
    // Saved before the broadcasts, so a listener that reads the level back gets the new one. The
    // redraw at the end also reprices the next purchase.
    LocalData::SetInt(Key("profitItemLv_"), value);
    EventCenter::Broadcast(EventName::UpLv, profit.id, value);
    EventCenter::Broadcast(EventName::UpdatePower);
    UpdateShow();
}

BigNum::Value ProfitItem::ExtraProduct() const {
    // The fallback {1, 0} is a factor of one, so an item without bonuses earns its plain income.
    return LocalData::GetBigNum(Key("profitItemExtraProduct_"), {1, 0}, {1, 0});
}

void ProfitItem::SetExtraProduct(const BigNum::Value& value) {
    LocalData::SetBigNum(Key("profitItemExtraProduct_"), value);
    UpdateProductShow();
}

float ProfitItem::ExtraProduceAccel() const {
    const float a = LocalData::GetFloat(Key("profitItemExtraProductAccel_"));
    // A missing (or unusable) multiplier reads as 1: 0 would make the cycle endless.
    return (a > 0 && std::isfinite(a)) ? a : 1.f;
}

void ProfitItem::SetExtraProduceAccel(float value) {
    // The running cycle keeps its length; Tick picks up the new multiplier when it starts the next
    // one.
    LocalData::SetFloat(Key("profitItemExtraProductAccel_"), value);
}

int ProfitItem::ExtraPower() const {
    return LocalData::GetInt(Key("profitItemExtraPower_"), 0, INT_MAX);
}

void ProfitItem::SetExtraPower(int value) {
    // Refreshes this item's own label; the UpdatePower broadcast comes from SetCurLv, not from
    // here.
    LocalData::SetInt(Key("profitItemExtraPower_"), value);
    UpdatePowerShow();
}

BigNum::Value ProfitItem::UpLvCost() const {
    // This is the cost of the last level bought, not of the next one, which costs levelUp times as
    // much.
    return LocalData::GetBigNum(Key("profitItemUpLvCost_"), {0, 0}, {0, 0});
}

void ProfitItem::SetUpLvCost(const BigNum::Value& value) {
    LocalData::SetBigNum(Key("profitItemUpLvCost_"), value);
}

// ---- derived ----

float ProfitItem::CurProductTime() const {
    // An initialSpeed of 60 with a multiplier of 2 gives a 30 s cycle.
    return static_cast<float>(profit.initialSpeed) / ExtraProduceAccel();
}

BigNum::Value ProfitItem::CurProduct() const {
    // The gold of one cycle. With outputUp 5, level 10, a lasting factor of 2, one income buff of
    // 2 and an achievement factor of 1 it is 5 x 10 x 2 x 2 = 200. Level 0 yields zero.
    const BigNum::Value perLevel = BigNum::Multiply(profit.outputUp, static_cast<float>(CurLv()));
    const BigNum::Value factor = BigNum::Multiply(ExtraProduct(), tempProduct);
    return BigNum::Multiply(BigNum::Multiply(perLevel, factor), AchievementBonus::Income());
}

BigNum::Value ProfitItem::IncomePerSec() const {
    return BigNum::Divide(CurProduct(), CurProductTime());
}

void ProfitItem::SetCurUpLvPrice(const BigNum::Value& price) {
    // Cached for the click handler; the button is refreshed at once so that its look matches the
    // price it will charge.
    curUpLvPrice = price;
    UpdateBtnState(WalletGold(), curUpLvPrice);
}

// Growth flattens with level: with initialPower 100, level 2 adds 227 and makes 327, while level
// 11 adds about 544 in total, as 10 to the power 0.38 is roughly 2.4.
int ProfitItem::BasePower() const {
    const int level = CurLv();
    if (level <= 0) return 0;
    if (level == 1) return profit.initialPower;
    const float grow = std::pow(static_cast<float>(level - 1), 0.38f) * 227.f;
    return eng::ClampToInt(static_cast<int64_t>(profit.initialPower) + eng::SaturateToInt(grow));
}

int ProfitItem::CurPower() const {
    const float b = static_cast<float>(BasePower());
    // Transmigration and achievements scale the base, while the saved extra is a flat sum. Base
    // 300, transPower 2, extra 50 and an achievement share of 0.5 give 600 + 50 + 150 = 800.
    float sum = TransmigrationPanel::transPower * b;
    sum += static_cast<float>(ExtraPower());
    sum += AchievementBonus::Power(profit.id) * b;
    return eng::SaturateToInt(sum);
}

// ---- purchase and pricing ----

void ProfitItem::OnUpLvClick(bool isCost) {
    // Level and count are read up front: SetGold below may broadcast UpdateGold, which reaches
    // this item's UpdateStateHandler and can change lerpLv and curUpLvPrice in the Next and Max
    // modes.
    const int level = CurLv();
    int n = lerpLv;
    if (!isOpen) {
        // The unlock purchase: one level, and the first payout lands together with the previous item's.
        isOpen = true;
        const size_t id = static_cast<size_t>(profit.id);
        timer = (profit.id == 0 || id > owner_.profitList.size()) ? CurProductTime()
                                                                  : owner_.profitList[id - 1]->timer;
        noteTotalTime = CurProductTime();
        n = 1;
    }
    // Moves the saved cost on to the last level being bought: cost 100, levelUp 2 and three levels
    // store 800. An unlock starts from a saved cost of zero, so the product is zero and the unlock
    // price is stored instead.
    BigNum::Value cost = BigNum::Multiply(
        UpLvCost(),
        BigNum::DoubleToArr(std::pow(static_cast<double>(profit.levelUp), static_cast<double>(lerpLv))));
    if (IsZero(cost)) cost = profit.unlock;
    SetUpLvCost(cost);
    // The cached price still belongs to the old level here; SetCurLv replaces it, so payment has
    // to come first. Without isCost the levels are granted free.
    if (isCost) owner_.SetGold(BigNum::Subtract(owner_.Gold(), curUpLvPrice));
    // The free first level of item 0 is counted with its first purchase.
    const int counted = (profit.id == 0 && level == 1) ? eng::ClampToInt(static_cast<int64_t>(n) + 1) : n;
    EventCenter::Broadcast(EventName::ProfitLevelUp, profit.id, counted);
    // Comes after SetUpLvCost because its redraw computes the next price from the saved cost.
    SetCurLv(eng::ClampToInt(static_cast<int64_t>(level) + n));
    // The wallet may have skipped its rate-limited broadcast, so the button is checked directly
    // against the new balance.
    UpdateStateHandler(owner_.Gold());
    if (lvText) Tool::instance().ScaleWarn(lvText->node(), 1.3f, 0.15f);
}

// Returns the price of n levels and also caches it and refreshes the button, so calling it is not
// a pure query. A locked item costs its unlock price whatever n and the discount are.
BigNum::Value ProfitItem::UpLvPrice(int n) {
    if (CurLv() <= 0) {
        SetCurUpLvPrice(profit.unlock);
        return profit.unlock;
    }
    const float r = profit.levelUp;
    const float rMinus1 = r - 1.f;  // single precision, as the tables were balanced with
    // Closed form of the sum r + r^2 + ... + r^n. With a saved cost of 100, r = 2 and n = 3 it is
    // (8 - 1) x 2 / 1 = 14, so the price is 1400, the same as 200 + 400 + 800. It requires levelUp
    // to differ from 1.
    const double f = (std::pow(static_cast<double>(r), static_cast<double>(n)) - 1.0) * r / rMinus1;
    BigNum::Value price = BigNum::Multiply(UpLvCost(), BigNum::DoubleToArr(f));
    SetCurUpLvPrice(price);
    // The discounted value must be cached too, as the click charges curUpLvPrice: 1400 at 0.5
    // becomes 700. The saved cost stays undiscounted, so prices return to normal when the buff
    // ends.
    if (tempDiscount != 1) {
        price = BigNum::Multiply(price, tempDiscount);
        SetCurUpLvPrice(price);
    }
    return price;
}

// Solves UpLvPrice's formula for n. With 1400 gold, a saved cost of 100 and levelUp 2, the ratio
// 14 times the share 0.5 plus 1 is 8, and the base-2 logarithm of 8 is 3 levels.
int ProfitItem::MaxLerpLv(const BigNum::Value& g) const {
    if (CurLv() <= 0) return 0;
    const float r = profit.levelUp;
    const float share = (r - 1.f) / r;
    const BigNum::Value x = BigNum::Add(BigNum::Multiply(BigNum::Divide(g, UpLvCost()), share), 1.f);
    // The second part of a value counts powers of 1000, so from 103 on the double overflows to
    // infinity and the cap is returned in place of a logarithm.
    const double v = static_cast<double>(x[0]) * std::pow(1000.0, static_cast<double>(x[1]));
    if (std::isinf(v)) return kMaxLerpLv;
    const int n = eng::SaturateToInt(std::log(v) / std::log(static_cast<double>(r)));
    return std::clamp(n, 0, kMaxLerpLv);
}

void ProfitItem::ChangeLerpLvHandler(GamePanel::UpLvType mode) {
    switch (mode) {
        case GamePanel::UpLvType::One:
            lerpLv = 1;
            break;
        case GamePanel::UpLvType::Ten:
            lerpLv = 10;
            break;
        case GamePanel::UpLvType::Hundred:
            lerpLv = 100;
            break;
        // With a target of 25 and level 18 this buys 7 levels; a targetLv of 0 means there is no
        // target to aim for.
        case GamePanel::UpLvType::Next:
            // At least one level: a target at or below the level would otherwise price zero or negative
            // levels.
            lerpLv =
                targetLv != 0 ? std::max(1, eng::ClampToInt(static_cast<int64_t>(targetLv) - CurLv())) : 1;
            break;
        case GamePanel::UpLvType::Max:
            // The floor of 1 keeps a real price on the button when the wallet cannot pay for a
            // single level.
            lerpLv = std::max(1, MaxLerpLv(WalletGold()));
            break;
    }
    // A new count is useless without its price, so the cached price, labels and button are all
    // renewed here.
    UpdatePriceShow();
}

void ProfitItem::UpdateStateHandler(const BigNum::Value& g) {
    // While a panel is open the gold events are dropped, so the button keeps its look until a
    // later update.
    if (View::instance && View::instance->AnyPanelOpen()) return;
    const GamePanel::UpLvType mode = owner_.upLvType;
    // In these two modes the count follows the gold or the target, so it is recomputed before the
    // button is judged; fixed counts keep their price.
    if (mode == GamePanel::UpLvType::Max || mode == GamePanel::UpLvType::Next) ChangeLerpLvHandler(mode);
    UpdateBtnState(g, curUpLvPrice);
}

void ProfitItem::UpdateBtnState(const BigNum::Value& g, const BigNum::Value& price) {
    if (!upLvBtn) return;
    const bool affordable = BigNum::CompareTo(g, price) >= 0;
    // The event is tied to the moment the price becomes unaffordable, not to each update that
    // finds it so.
    if (glow_.Update(affordable, *upLvBtn, upLvBtnLight.get()) == AffordGlow::Change::BecameUnaffordable)
        EventCenter::Broadcast(EventName::UserShowFlyBox);
}

// ---- multipliers ----

void ProfitItem::AddIncome(float goldRate, float powerRate) {
    // Income bonuses compound while power bonuses add up: rates of 2 applied twice make income
    // fourfold, but a power rate of 0.5 on base 300 adds 150 each time the base is 300.
    AddProduct(goldRate);
    AddPower(powerRate);
}

void ProfitItem::AddProduct(float goldRate) {
    SetExtraProduct(BigNum::Multiply(ExtraProduct(), goldRate));
}

void ProfitItem::AddPower(float powerRate) {
    const float extra = static_cast<float>(BasePower()) * powerRate;
    // Summed in 64 bits and then clamped, so a large saved extra cannot wrap to a negative number.
    SetExtraPower(eng::ClampToInt(static_cast<int64_t>(ExtraPower()) + eng::SaturateToInt(extra)));
}

void ProfitItem::Accel(float parm) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(parm > 0) || !std::isfinite(parm)) {
        eng::log::Error("ProfitItem::Accel: the speed factor must be above 0 (got " + std::to_string(parm) +
                        ")");
        return;
    }
    // Takes a share of the running cycle off the clock: 60 s with a factor of 4 loses 15 s. If the
    // timer falls to zero or below, the next Tick pays.
    timer -= noteTotalTime / parm;
}

void ProfitItem::OnSale(float discount) {
    const BigNum::Value cost = UpLvCost();
    if (IsZero(cost)) {
        // Never bought: the unlock purchase starts from the unlock price, which a discount must not replace.
        eng::log::Info("ProfitItem::OnSale: item " + std::to_string(profit.id) +
                       " is still locked; the discount does not reach it");
        return;
    }
    // Unlike tempDiscount this lowers the saved cost itself, so all later prices that grow from it
    // are lower as well.
    BigNum::Value cut = BigNum::Multiply(cost, discount);
    // A floor of 1 stops repeated sales from shrinking the cost to zero, which would read as never
    // bought and bring back the unlock price.
    if (cut[1] == 0 && cut[0] < 1) cut[0] = 1;
    SetUpLvCost(cut);
    UpdatePriceShow();
}

// ---- redraws ----

void ProfitItem::UpdateShow() {
    const int level = CurLv();
    if (lvText) lvText->text = eng::Format("{0}{1}", Model::Text(kLvTextId), level);
    if (lvSlider) {
        float fill = 1;
        // The bar covers the stretch between two targets: level 15 between 10 and 25 fills 5/15, a
        // third. Reaching the target exactly shows an empty bar for the next stretch, while no
        // target at all shows a full one.
        if (targetLv != 0) {
            const float span = static_cast<float>(targetLv - lastTargetLv);
            fill = span > 0 ? static_cast<float>(level - lastTargetLv) / span : 1.f;
            if (fill == 1) fill = 0;
        }
        lvSlider->SetFillAmount(fill);
    }
    UpdateProductShow();
    UpdatePriceShow();
    UpdatePowerShow();
}

void ProfitItem::UpdateProductShow() {
    if (!productText) return;
    // Uses the same limit as Tick's full bar, so an item whose bar no longer moves shows a rate
    // per second.
    if (CurProductTime() > Model::limitTime)
        productText->text = BigNum::Show(CurProduct());
    else
        productText->text = eng::Format("{0}/s", BigNum::Show(IncomePerSec()));
}

void ProfitItem::UpdatePriceShow() {
    // UpLvPrice also stores the price and updates the button, which is why level, mode and
    // discount changes all end here.
    const BigNum::Value price = UpLvPrice(lerpLv);
    if (upLvPriceText) upLvPriceText->text = BigNum::Show(price);
    if (upLvBtnText) upLvBtnText->text = eng::Format("x{0}", lerpLv);
}

void ProfitItem::UpdatePowerShow() {
    if (powerText) powerText->text = std::to_string(CurPower());
}

void ProfitItem::UpdateBuffShow(int propIndex, int time) {
    // A positive time adds or refreshes a buff, zero or less ends it. The card is looked up first
    // because its type decides both the badge and the factor.
    const Propbar* card = nullptr;
    if (const Model* model = Model::instance) {
        const auto found = model->treasureChestPropDic.find(propIndex);
        if (found != model->treasureChestPropDic.end()) card = &found->second;
    }
    if (!card) {
        eng::log::Error("ProfitItem::UpdateBuffShow: no card " + std::to_string(propIndex) + " in Data/item");
        return;
    }
    const Propbar& prop = *card;
    const auto badge = std::find_if(buffItemList.begin(), buffItemList.end(),
                                    [&prop](const auto& b) { return b->prop.type == prop.type; });
    if (time > 0) {
        // One badge per type: a second card of the same type renews the time without applying the
        // factor again.
        if (badge != buffItemList.end()) {
            (*badge)->RushShow(time);
            return;
        }
        eng::Node* r = eng::Templates::Instantiate(ProfitBuffItem::kTemplate, root.get());
        r->SetSiblingIndex(1);
        buffItemList.push_back(std::make_unique<ProfitBuffItem>(r, prop));
        // Type 3 halves the price and sits on the right; other types double the income and sit on
        // the left. Two different income types together give a factor of 4.
        if (prop.type == 3) {
            tempDiscount *= 0.5f;
            r->anchoredPosition = {455, -27.5f};
        } else {
            tempProduct = BigNum::Multiply(tempProduct, 2.f);
            r->anchoredPosition = {-455, -27.5f};
        }
        UpdateShow();
        return;
    }
    if (badge == buffItemList.end()) return;
    // Undoes exactly what adding the badge did. Halving and doubling are exact in floating point,
    // so tempDiscount returns to precisely 1, the value UpLvPrice tests for.
    if (prop.type == 3)
        tempDiscount *= 2;
    else
        tempProduct = BigNum::Multiply(tempProduct, 0.5f);
    buffItemList.erase(badge);  // the badge destroys its object
    UpdateShow();
}

// ---- targets and pips ----

void ProfitItem::UpdateTargetLv() {
    // Fills the current target, the previous one and the row index, which the level bar, the Next
    // mode and the pips all read.
    TargetPanel::Target(profit.id, targetLv, lastTargetLv, targetIndex);
    UpdatePointShow();
}

void ProfitItem::UpdatePointShow() {
    if (!Model::instance || !targetPoint) return;
    const auto list = Model::instance->targetDic.find(profit.id);
    static const std::vector<std::vector<float>> kNoRows;
    const auto& rows = list != Model::instance->targetDic.end() ? list->second : kNoRows;
    const int i = targetIndex;
    // Once every row is finished the query reports index 0: the row of pips goes, rather than showing row 0's
    // group empty.
    if (i < 0 || static_cast<size_t>(i) >= rows.size() || TargetPanel::AllFinished(profit.id)) {
        targetPoint->localScale = {0, 0, 0};
        return;
    }
    // The pips describe the row before the current index: index 3 looks at row 2, and indexes 0
    // and 1 both look at row 0.
    const size_t k = static_cast<size_t>(std::max(i - 1, 0));
    const std::vector<float>& row = rows[k];
    if (row.size() < 6) {
        eng::log::Error("ProfitItem: target row " + std::to_string(k) + " of item " +
                        std::to_string(profit.id) +
                        " needs at least 6 numbers (pip slots at [4], counting at [5])");
        return;
    }
    const int slots = eng::SaturateToInt(row[4]);
    // Shows as many slots as the group needs; the remaining pips are switched off.
    for (size_t j = 0; j < targetPointArr.size(); ++j)
        if (eng::Node* pip = targetPointArr[j].get()) pip->SetActive(static_cast<int>(j) < slots);

    int filled = 0;
    if (i > 0) {
        const std::string countKey = Key("profitTargetPoint_");
        const std::string rowKey = countKey + "_" + std::to_string(k);
        // The saved flag per row makes this method repeatable: it runs at every start-up and would
        // otherwise count the same row again. Rows whose [5] reads 0, 1, 1 leave the count at 0, 1
        // and 2 in turn.
        if (!LocalData::GetBool(rowKey)) {
            // Each row is counted once: a [5] of 1 adds a pip, anything else starts a new group.
            if (row[5] == 1)
                LocalData::AddInt(countKey, 1);
            else
                LocalData::SetInt(countKey, 0);
            LocalData::SetBool(rowKey, true);
        }
        filled = LocalData::GetInt(countKey, 0, LocalData::kCountLimit);
    }
    for (size_t j = 0; j < targetPointArr.size(); ++j) {
        eng::Node* pip = targetPointArr[j].get();
        if (!pip || pip->childCount() == 0) continue;
        eng::Node* fill = pip->child(0);
        if (static_cast<int>(j) < filled) {
            // A pip already lit is left alone, so the pop plays just for newly filled ones.
            if (!fill->activeSelf()) {
                fill->localScale = {1.2f, 1.2f, 1};
                fill->SetActive(true);
                eng::tw::DOScale(fill, 1.f, 0.15f).SetEase(eng::Ease::InExpo);
            }
        } else {
            fill->SetActive(false);
        }
    }
}

void ProfitItem::TargetAnim() {
    if (!white) return;
    // Rewound first so that a flash still running does not fight the new one; the starting alpha
    // is set afterwards.
    eng::tw::Rewind(white.get());
    white->color = {1, 1, 1, 0.8f};
    eng::tw::DOFade(white.get(), 0.f, 0.5f).SetEase(eng::Ease::Linear);
}

// ---- the character ----

void ProfitItem::PlayOn(const char* animation, bool loop, std::function<void()> onComplete) {
    if (!skeleton) return;
    // Clearing the track and pose keeps the previous animation from leaking into this one. Without
    // a skeleton the method returns and onComplete is not called.
    skeleton->ClearTrack(0);
    skeleton->SetToSetupPose();
    eng::TrackEntryPtr entry = skeleton->SetAnimation(0, animation, loop);
    if (onComplete && entry) {
        auto alive = alive_.Token();
        entry->OnComplete([alive, fn = std::move(onComplete)] {
            if (alive) fn();
        });
    }
}

void ProfitItem::Turn(bool flip) {
    if (!skeleton) return;
    skeleton->initialFlipX = flip;
    // The flip takes effect by rebuilding the figure, so each caller starts an animation straight
    // afterwards.
    skeleton->Initialize(true);
}

void ProfitItem::ArmWalk(bool right) {
    // A rest of 1.5 to 3 s, counted down by Tick, which then starts the walk in the armed
    // direction.
    const float wait = eng::Random::Range(1.5f, 3.f);
    if (right) {
        moveRight = true;
        wait_right = wait;
    } else {
        moveLeft = true;
        wait_left = wait;
    }
}

void ProfitItem::WalkRight() {
    Walk(true);
}
void ProfitItem::WalkLeft() {
    Walk(false);
}

// Walks to its end of the item (right: +350, left: -350); three walks in ten stop once on the way to work.
void ProfitItem::Walk(bool right) {
    (right ? moveRight : moveLeft) = false;
    // The flag is already lowered at this point, so Tick does not start the same walk twice.
    if (!skeleton) return;
    eng::Node* figure = skeleton->node();
    PlayOn("walk", true);
    const float end = right ? kWalkEnd : -kWalkEnd;
    float stop = end;
    if (eng::Random::Value() < 0.3f) stop = static_cast<float>(eng::Random::Range(-150, 150));
    // Duration follows distance, so the walking speed is the same for a full crossing and a short
    // stretch.
    const float seconds = std::fabs(stop - figure->anchoredPosition.x) / kWalkSpeed;
    auto alive = alive_.Token();
    eng::tw::DOAnchorPosX(figure, stop, seconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, alive, right, stop, end] {
            if (!alive) return;
            // The exact comparison is sound: stop is either a copy of end or lies within 150 of
            // the centre, while the ends are at 350.
            const bool atEnd = stop == end;
            if (atEnd) Turn(right);
            // After working at the end it rests and arms the opposite walk; after a stop on the
            // way it continues through ArriveAtEnd. Both paths arm the next walk, which keeps the
            // character moving.
            PlayOn("do", false, [this, right, atEnd] {
                if (atEnd) {
                    PlayOn("huxi", true);
                    ArmWalk(!right);
                } else {
                    ArriveAtEnd(right);
                }
            });
        });
}

// After working on the way: on to the end, turn there and rest.
void ProfitItem::ArriveAtEnd(bool right) {
    if (!skeleton) return;
    eng::Node* figure = skeleton->node();
    PlayOn("walk", true);
    // Measured from where the figure stopped, so the remaining stretch is walked at the usual
    // speed.
    const float end = right ? kWalkEnd : -kWalkEnd;
    const float seconds = std::fabs(end - figure->anchoredPosition.x) / kWalkSpeed;
    auto alive = alive_.Token();
    eng::tw::DOAnchorPosX(figure, end, seconds).SetEase(eng::Ease::Linear).OnComplete([this, alive, right] {
        if (!alive) return;
        Turn(right);
        PlayOn("huxi", true);
        ArmWalk(!right);
    });
}

void ProfitItem::UnlockAnim() {
    if (!skeleton) return;
    eng::Node* figure = skeleton->node();
    // The first appearance of a bought character: it plays "down" at the centre, walks to the
    // right end, turns, rests and arms the walk left, where the ordinary cycle takes over.
    skeleton->ClearTrack(0);
    skeleton->SetToSetupPose();
    figure->anchoredPosition.x = 0;
    // Shown one frame later, once the first pose of "down" is in place.
    if (Controller::instance) {
        eng::Ref<eng::Node> shown = figure;
        bool waited = false;
        // The step function runs twice: the first call sets waited and asks for the next frame,
        // the second restores the scale. It holds a reference to the node rather than this, so it
        // does not depend on the item living on.
        Controller::instance->StartCoroutine([shown, waited]() mutable -> eng::Wait {
            if (!waited) {
                waited = true;
                return eng::Wait::NextFrame();
            }
            if (eng::Node* n = shown.get()) n->localScale = {1, 1, 1};
            return eng::Wait::Done();
        });
    } else {
        figure->localScale = {1, 1, 1};
    }
    eng::TrackEntryPtr entry = skeleton->SetAnimation(0, "down", false);
    if (!entry) return;
    auto alive = alive_.Token();
    entry->OnComplete([this, alive] {
        if (!alive || !skeleton) return;
        eng::Node* f = skeleton->node();
        f->anchoredPosition.x = 0;
        PlayOn("walk", true);
        // This first walk takes a random 2.5 to 3.5 s instead of a time derived from kWalkSpeed.
        eng::tw::DOAnchorPosX(f, kWalkEnd, eng::Random::Range(2.5f, 3.5f))
            .SetEase(eng::Ease::Linear)
            .OnComplete([this, alive] {
                if (!alive) return;
                Turn(true);
                PlayOn("huxi", true);
                ArmWalk(false);
            });
    });
}

void ProfitItem::Sparkle(eng::Image* image, float time) {
    if (!image) return;
    eng::Ref<eng::Image> img = image;
    auto alive = alive_.Token();
    // Fade and shrink run for the same time, and the end of the scale tween drives the next phase.
    eng::tw::DOFade(image, 0.f, time).SetEase(eng::Ease::Linear);
    eng::tw::DOScale(image->node(), 0.f, time)
        .SetEase(eng::Ease::Linear)
        .OnComplete([this, alive, img, time] {
            // The loop has no other exit: it ends when the item, the image or the skeleton is
            // gone.
            if (!alive || !img || !skeleton) return;
            eng::Image* i = img.get();
            // The star is moved while it is invisible, to a spot up to 30 beside and 150 above the
            // character's current position.
            const eng::Vec2 at = skeleton->node()->anchoredPosition;
            i->node()->anchoredPosition = {at.x + static_cast<float>(eng::Random::Range(-30, 30)),
                                           at.y + static_cast<float>(eng::Random::Range(0, 150))};
            eng::tw::DOFade(i, 1.f, time).SetEase(eng::Ease::Linear);
            eng::tw::DOScale(i->node(), eng::Random::Range(0.5f, 1.f), time)
                .SetEase(eng::Ease::Linear)
                .OnComplete([this, alive, img, time] {
                    // Starts the next round with the same period, so one full blink of the first
                    // star lasts 2 x 0.4 = 0.8 s.
                    if (alive && img) Sparkle(img.get(), time);
                });
        });
}
