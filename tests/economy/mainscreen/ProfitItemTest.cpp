// Profit items played on the real main screen: production cycles, purchases, prices, levels per click.
#include <algorithm>
#include <cmath>
#include <limits>

#include "EconomyGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using ProfitItems = EconomyGame;

TEST_F(ProfitItems, ANewGameOpensItemZeroAtLevelOneAndPaysItsFirstCycleAtOnce) {
    const Model& model = *Model::instance;
    ProfitItem& first = Item(0);
    EXPECT_TRUE(first.isOpen);
    EXPECT_EQ(game->SavedInt("profitItemLv_0"), 1);
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_0"), Record(0).unlock));
    // The first frames of the game scene paid exactly one cycle (a cycle is a second or more).
    const BigNum::Value expected = BigNum::Add(model.GlobalBigNum("initialGold"), first.CurProduct());
    EXPECT_TRUE(SameBig(game->SavedBigNum("gold"), expected)) << BigNum::Show(game->SavedBigNum("gold"));
    EXPECT_TRUE(SameBig(game->SavedBigNum("totalGold"), expected));
    EXPECT_EQ(game->Text(ItemPath(0) + "/lv/lvText"), model.GetLanguage(121) + "1");

    // Every other item is locked: its level is 0 and both of its price labels show the unlock
    // price, not a level-up price.
    for (int id = 1; id < ItemCount(); ++id) {
        SCOPED_TRACE("item " + std::to_string(id));
        ProfitItem& item = Item(id);
        EXPECT_FALSE(item.isOpen);
        EXPECT_EQ(item.CurLv(), 0);
        EXPECT_TRUE(SameBig(item.CurUpLvPrice(), Record(id).unlock));
        EXPECT_EQ(game->Text(ItemPath(id) + "/upLvBtn/upLvPriceText"), BigNum::Show(Record(id).unlock));
        EXPECT_EQ(game->Text(OverlayPath(id) + "/content/priceText"), BigNum::Show(Record(id).unlock));
        EXPECT_EQ(item.skeleton->node()->localScale.x, 0) << "a locked item's character is hidden";
        // Only the next item in line can be bought.
        EXPECT_EQ(game->Find(OverlayPath(id) + "/content")->activeSelf(), id == 1);
    }
    ASSERT_NE(game->Find(kCard), nullptr) << "the character card waits while items are locked";
    EXPECT_EQ(game->Find(kCard)->localScale.x, 0);
}

TEST_F(ProfitItems, TheFirstPurchaseOfItemZeroCountsItsFreeLevelToo) {
    EventLog<int, int> levelUps(EventName::ProfitLevelUp);
    // {1, 10} is 1000 to the tenth power, far more than ten levels cost. Announcing it also
    // refreshes the buttons, which a tap needs in order to buy.
    SetGoldAnnounced({1, 10});
    game->TapOrFail(kModeButton);
    EXPECT_EQ(game->Text(std::string(kModeButton) + "/lv"), "X10");

    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    ASSERT_EQ(levelUps.calls.size(), 1u);
    // The event reports 11 for the ten levels bought plus the free one the item started with. The
    // next purchase reports a plain 10, while the level itself goes 1, 11, 21.
    EXPECT_EQ(levelUps.calls[0], std::make_tuple(0, 11));
    EXPECT_EQ(Item(0).CurLv(), 11);

    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    ASSERT_EQ(levelUps.calls.size(), 2u);
    EXPECT_EQ(levelUps.calls[1], std::make_tuple(0, 10));
    EXPECT_EQ(Item(0).CurLv(), 21);
}

TEST_F(ProfitItems, TenLevelsCostTheGeometricSumAndRaiseTheCostBaseByRToTheTen) {
    ProfitItem& item = Item(0);
    // Growth rate and cost base are fixed by hand, so the expected prices do not depend on the
    // game's tables: the next level costs 100 x 1.07 = 107.
    item.profit.levelUp = 1.07f;
    LocalData::SetBigNum("profitItemUpLvCost_0", {100, 0});

    EXPECT_NEAR(AsDouble(item.UpLvPrice(1)), 107, 1e-3);
    // Closed form of 100 x (1.07 + 1.07^2 + ... + 1.07^10), about 1478.4. The tolerance is
    // relative because prices are held as floats.
    const double ten = 100 * (std::pow(1.07, 11) - 1.07) / 0.07;
    EXPECT_NEAR(AsDouble(item.UpLvPrice(10)), ten, ten * 1e-5);

    SetGoldAnnounced({5, 1});
    game->TapOrFail(kModeButton);  // X10
    const BigNum::Value before = Panel().Gold();
    // The price is read before the tap, because buying moves the cost base and the mode would then
    // quote the following ten levels.
    const BigNum::Value price = item.CurUpLvPrice();
    EXPECT_NEAR(AsDouble(price), ten, ten * 1e-5);
    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    // The saved figure is the base from which the next price is worked out, not that price: after
    // ten levels it is about 196.7, and one more level costs 1.07 times that.
    EXPECT_NEAR(AsDouble(game->SavedBigNum("profitItemUpLvCost_0")), 100 * std::pow(1.07, 10), 1e-3);
    EXPECT_NEAR(AsDouble(Panel().Gold()), AsDouble(before) - AsDouble(price), 1e-2);
    EXPECT_EQ(item.CurLv(), 11);
}

TEST_F(ProfitItems, MaxLevelsAreWhatTheGoldAffordsUpTo5000) {
    ProfitItem& item = Item(0);
    const BigNum::Value oneLevel = item.UpLvPrice(1);
    // One percent short of a single level affords none, so the count is rounded down.
    EXPECT_EQ(item.MaxLerpLv(BigNum::Multiply(oneLevel, 0.99f)), 0);
    // The extra tenth of a percent keeps float rounding from putting the gold just under the price
    // of seven levels, which would give 6.
    EXPECT_EQ(item.MaxLerpLv(BigNum::Multiply(item.UpLvPrice(7), 1.001f)), 7);
    EXPECT_EQ(item.MaxLerpLv({1, 100}), ProfitItem::kMaxLerpLv);
    // 999 x 1000^150 is about 1e453, past the largest double of about 1.8e308, so the count cannot
    // come from turning the gold into a plain double.
    EXPECT_EQ(item.MaxLerpLv({999, 150}), ProfitItem::kMaxLerpLv) << "beyond double precision";
    EXPECT_EQ(Item(1).MaxLerpLv({1, 100}), 0) << "a locked item affords nothing";
}

TEST_F(ProfitItems, MaxModeWithTooLittleGoldOffersOneLevelThatTheButtonRefuses) {
    SetGoldAnnounced({1, 0});
    // Two taps reach MAX, because a new game has no item at the level that opens X100 and Next.
    game->TapOrFail(kModeButton);
    game->TapOrFail(kModeButton);
    ASSERT_EQ(Panel().upLvType, GamePanel::UpLvType::Max);
    ProfitItem& item = Item(0);
    // The gold affords 0 levels, but the offer is held at 1 so that the button still shows a
    // price. Refusing the purchase is left to the button being disabled.
    EXPECT_EQ(item.lerpLv, 1);
    EXPECT_EQ(game->Text(ItemPath(0) + "/upLvBtn/upLvBtnText"), "x1");
    EXPECT_FALSE(item.upLvBtn->interactable);
    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    EXPECT_EQ(item.CurLv(), 1);
    EXPECT_TRUE(SameBig(Panel().Gold(), {1, 0}));
}

TEST_F(ProfitItems, ACycleOfAtMostAFifthOfASecondRunsAtFullSpeed) {
    ProfitItem& item = Item(0);
    // The new speed waits for the next cycle, so the two seconds that follow must outlast the
    // current one before 0.1 s cycles begin.
    item.SetExtraProduceAccel(10);  // 0.1 s from the next cycle on
    game->RunSeconds(2);
    EXPECT_FLOAT_EQ(item.CurProductTime(), 0.1f);
    EXPECT_FALSE(item.full) << "the full-speed marker is shown once, then forgotten";
    EXPECT_EQ(item.productSlider->fillAmount, 1);
    const std::string perSecond = BigNum::Show(item.IncomePerSec()) + "/s";
    item.UpdateProductShow();
    // At full speed the label shows the rate per second, where slower cycles show the product of
    // one cycle.
    EXPECT_EQ(game->Text(ItemPath(0) + "/productText"), perSecond);
    // Steps through several frames, since a bar that still followed the cycle would show a partial
    // fill in some of them.
    game->Step(7);
    EXPECT_EQ(item.productSlider->fillAmount, 1) << "the bar stays full";
    EXPECT_EQ(game->Text(ItemPath(0) + "/timeText"), "");
}

TEST_F(ProfitItems, ACycleOfASecondOrLessShowsTheBarButNoCountdown) {
    ProfitItem& item = Item(0);
    item.SetExtraProduceAccel(2);  // 0.5 s from the next cycle on
    game->RunSeconds(1.5);
    // Low and high start at opposite ends, so they end as the true extremes of the frames seen.
    // The frames must cover most of a half-second cycle for the bar to pass both 0.2 and 0.8.
    float low = 1, high = 0;
    for (int frame = 0; frame < 40; ++frame) {
        game->Step();
        low = std::min(low, item.productSlider->fillAmount);
        high = std::max(high, item.productSlider->fillAmount);
        EXPECT_EQ(game->Text(ItemPath(0) + "/timeText"), "");
    }
    EXPECT_TRUE(item.full) << "not full speed";
    EXPECT_LT(low, 0.2f);
    EXPECT_GT(high, 0.8f);
    EXPECT_EQ(item.sandClock->localScale.x, 0);
    EXPECT_EQ(game->Text(ItemPath(0) + "/productText"), BigNum::Show(item.CurProduct()));
}

TEST_F(ProfitItems, ALongFrameStillPaysOnlyOnceAndDropsTheOvershoot) {
    ProfitItem& item = Item(0);
    // Traced: 0.5 s left and a frame of 5 s leave the timer at -4.5 with nothing paid. The next
    // frame pays one product and sets a full cycle, so the missed time is neither paid for nor
    // carried over.
    item.timer = 0.5f;
    const BigNum::Value before = Panel().Gold();
    game->engine().Step(5);  // counts the cycle down past zero
    EXPECT_TRUE(SameBig(Panel().Gold(), before));
    game->engine().Step(5);  // pays once
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(before, item.CurProduct())));
    EXPECT_FLOAT_EQ(item.timer, item.CurProductTime()) << "a fresh full cycle";
}

TEST_F(ProfitItems, TheCountdownShowsHoursMinutesAndSeconds) {
    ProfitItem& item = Item(0);
    const float dt = static_cast<float>(game->harness().options().dt);
    item.noteTotalTime = 7200;
    // 3725.5 s is 1 h, 2 min and 5.5 s. The step takes off the added dt, and the half second keeps
    // float error from tipping the shown seconds to 04 or 06.
    item.timer = 3725.5f + dt;
    game->Step();
    EXPECT_EQ(game->Text(ItemPath(0) + "/timeText"), "01:02:05");
    EXPECT_EQ(item.sandClock->localScale.x, 1);
}

TEST_F(ProfitItems, GoldChangesDoNotRefreshTheButtonsWhileAPanelIsOpen) {
    ProfitItem& item = Item(0);
    SetGoldAnnounced({1, 0});
    ASSERT_FALSE(item.upLvBtn->interactable);
    eng::Node* panel = game->Find("Canvas/gamePanel(Clone)/giftPanel(Clone)");
    ASSERT_NE(panel, nullptr);
    View::instance->OpenPanel(panel, PanelAnim::OpenType::Type_4);
    // This gold would pay for a level, so only the open panel can explain why the button stays
    // disabled.
    SetGoldAnnounced({1, 5});
    EXPECT_FALSE(item.upLvBtn->interactable);
    View::instance->ClosePanel(panel, PanelAnim::CloseType::Type_4);
    // A different amount is set after closing, so the button is refreshed by a real gold change
    // made with no panel open.
    SetGoldAnnounced({2, 5});
    EXPECT_TRUE(item.upLvBtn->interactable);
    EXPECT_EQ(item.upLvBtnLight->node()->localScale.x, 1) << "an affordable level glows";
}

TEST_F(ProfitItems, LevelsPerClickFollowTheModeForEveryItem) {
    struct Case {
        GamePanel::UpLvType mode;
        int lerp;
    };
    for (const Case c : {Case{GamePanel::UpLvType::Ten, 10}, Case{GamePanel::UpLvType::Hundred, 100},
                         Case{GamePanel::UpLvType::Next, -1}, Case{GamePanel::UpLvType::One, 1}}) {
        // Sent as the event the items listen to, so one broadcast must reach every item, locked
        // ones included.
        EventCenter::Broadcast(EventName::ChangeLerpLv, c.mode);
        // -1: up to the item's first target (a new game has every target ahead).
        auto want = [&c](int id) { return c.lerp >= 0 ? c.lerp : Item(id).targetLv - Item(id).CurLv(); };
        for (int id = 0; id < ItemCount(); ++id) EXPECT_EQ(Item(id).lerpLv, want(id)) << "item " << id;
        EXPECT_EQ(game->Text(ItemPath(0) + "/upLvBtn/upLvBtnText"), "x" + std::to_string(want(0)));
    }
    EXPECT_EQ(Item(0).targetLv, static_cast<int>(Model::instance->targetDic.at(0).at(0).at(0)));
    // Next aims at the item's next target, at least one level.
    ProfitItem& item = Item(0);
    item.targetLv = 25;
    item.ChangeLerpLvHandler(GamePanel::UpLvType::Next);
    // The item is at level 1, so 25 - 1 = 24 levels remain to its target.
    EXPECT_EQ(item.lerpLv, 24);
    item.targetLv = 1;
    item.ChangeLerpLvHandler(GamePanel::UpLvType::Next);
    // A target equal to the current level leaves 1 - 1 = 0 levels, which is raised to 1 so that a
    // click never buys nothing.
    EXPECT_EQ(item.lerpLv, 1);
}

TEST_F(ProfitItems, PowerFollowsTheLevelAndSaturatesInsteadOfOverflowing) {
    ProfitItem& item = Item(0);
    const Profit& p = Record(0);
    EXPECT_EQ(item.BasePower(), p.initialPower);
    EXPECT_EQ(item.CurPower(), 2 * p.initialPower) << "transmigration and achievement factors are 1";
    LocalData::SetInt("profitItemLv_0", 101);
    // Growth counts the levels above the first: 101 - 1 = 100, and 100^0.38 x 227 is about 1306.3,
    // cut to 1306 before the initial power is added.
    EXPECT_EQ(item.BasePower(), p.initialPower + static_cast<int>(std::pow(100.f, 0.38f) * 227.f));
    EXPECT_EQ(Item(1).BasePower(), 0);

    item.SetExtraPower(std::numeric_limits<int>::max());
    EXPECT_EQ(item.CurPower(), std::numeric_limits<int>::max());
    // Two items with extras at the int limit would overflow a plain int sum, so the panel's total
    // needs its own clamp besides the one in each item.
    Item(1).SetExtraPower(std::numeric_limits<int>::max());
    EXPECT_EQ(Panel().Power(), std::numeric_limits<int>::max()) << "the total saturates too";
    // Converting a float beyond the int range is undefined behaviour in C++, so the limit has to
    // be applied before the cast.
    item.AddPower(1e30f);
    EXPECT_EQ(item.ExtraPower(), std::numeric_limits<int>::max());
}

TEST_F(ProfitItems, MultipliersArePersistedAndTheDiscountKeepsACostOfAtLeastOne) {
    ProfitItem& item = Item(0);
    item.AddIncome(3, 0.5f);
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemExtraProduct_0"), {3, 0}));
    // Half of the base power is added as extra power, with the fraction cut off, and is saved as
    // an int.
    EXPECT_EQ(game->SavedInt("profitItemExtraPower_0"), static_cast<int>(item.BasePower() * 0.5f));
    EXPECT_TRUE(SameBig(item.CurProduct(), BigNum::Multiply(Record(0).outputUp, 3.f)));

    LocalData::SetBigNum("profitItemUpLvCost_0", {1.5f, 0});
    // The argument is the factor that remains, not the part taken off: 1.5 x 0.1 = 0.15, which is
    // raised to the minimum of 1.
    item.OnSale(0.1f);
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_0"), {1, 0}));

    item.noteTotalTime = 1;
    item.timer = 0.9f;
    item.Accel(2);
    // The cycle has already run 0.1 s. Halved to 0.5 s it has 0.4 s left, whereas halving the
    // timer alone would give 0.45.
    EXPECT_FLOAT_EQ(item.timer, 0.4f);
}

TEST_F(ProfitItems, ADiscountBeforeTheUnlockIsDroppedSoTheItemStartsFromItsUnlockPrice) {
    ProfitItem& locked = Item(1);
    locked.OnSale(0.5f);
    // A locked item has no cost saved yet, so the discount leaves zero; the minimum of one is not
    // applied here.
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_1"), {0, 0}));
    UnlockWithGold(1);
    EXPECT_TRUE(locked.isOpen);
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_1"), Record(1).unlock));
    // The unlock price becomes the cost base, so the first level after the unlock already costs
    // one growth step more than the unlock did.
    EXPECT_NEAR(AsDouble(locked.UpLvPrice(1)), AsDouble(Record(1).unlock) * Record(1).levelUp, 1e-3);
}

TEST_F(ProfitItems, TheCharacterPacesItsBackgroundOnceOpen) {
    ProfitItem& item = Item(0);
    eng::Node* figure = item.skeleton->node();
    // Both extremes start at 0, so the checks below pass only if a sample really falls on each
    // side of the origin.
    float lowest = 0, highest = 0;
    for (int second = 0; second < 30; ++second) {
        game->RunSeconds(1);
        lowest = std::min(lowest, figure->anchoredPosition.x);
        highest = std::max(highest, figure->anchoredPosition.x);
    }
    EXPECT_FLOAT_EQ(highest, ProfitItem::kWalkEnd) << "it reaches the right end";
    EXPECT_GE(lowest, -ProfitItem::kWalkEnd);
    EXPECT_LT(lowest, 0) << "and walks back";
}

TEST_F(ProfitItems, PipsCountReachedRowsOncePerRowAndStartNewGroups) {
    // Rows: level, boosted item, kind, rate, pip slots, counting, power rate.
    Model::instance->targetDic[0] = {{25, 0, 2, 2, 4, 1, 0},
                                     {50, 0, 1, 2, 4, 1, 0},
                                     {75, 0, 1, 2, 3, 0, 0},
                                     {100, 0, 1, 2, 4, 1, 0},
                                     {125, 0, 1, 2, 4, 1, 0}};
    ProfitItem& item = Item(0);
    // A pip counts as filled only if it is active itself, so a mark left on inside a hidden pip is
    // ignored.
    auto filled = [&] {
        int n = 0;
        for (auto& pip : item.targetPointArr)
            if (pip->activeSelf() && pip->child(0)->activeSelf()) ++n;
        return n;
    };
    auto shown = [&] {
        int n = 0;
        for (auto& pip : item.targetPointArr) n += pip->activeSelf() ? 1 : 0;
        return n;
    };
    struct Step {
        int index, shown, filled;
    };
    // The figures follow the row last reached, index - 1. At index 3 that is row 2, with three
    // slots and no counting: three pips, none filled. At index 4 row 3 counts and fills one of
    // four. Index 1 comes twice because refreshing the same index must not fill a second pip.
    for (const Step s :
         {Step{0, 4, 0}, Step{1, 4, 1}, Step{1, 4, 1}, Step{2, 4, 2}, Step{3, 3, 0}, Step{4, 4, 1}}) {
        SCOPED_TRACE("target index " + std::to_string(s.index));
        item.targetIndex = s.index;
        item.UpdatePointShow();
        EXPECT_EQ(shown(), s.shown);
        EXPECT_EQ(filled(), s.filled);
        EXPECT_EQ(item.targetPoint->localScale.x, 1);
    }
    // Five rows have indices 0 to 4, so 5 means that every target is reached and there is no row
    // left to show.
    item.targetIndex = 5;
    item.UpdatePointShow();
    EXPECT_EQ(item.targetPoint->localScale.x, 0) << "past the last row the pips hide";
}

TEST_F(ProfitItems, TheTargetFlashFadesTheWhiteImage) {
    Panel().TargetEffectAnim();
    // By now the target effect has gone while the white image is still fading. The further 0.6 s
    // takes the fade to its end, where alpha must be exactly 0.
    game->RunSeconds(1.05);
    EXPECT_EQ(Panel().targetEff->localScale.x, 0);
    EXPECT_GT(Item(0).white->color.a, 0) << "every item flashes";
    game->RunSeconds(0.6);
    EXPECT_EQ(Item(0).white->color.a, 0);
}

}  // namespace
