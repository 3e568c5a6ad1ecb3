// The transmigration played through its tab: the offer, the choice window, the multipliers it applies, the
// count, the cool-down and its removal.
#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/economy/prestige/PrestigeGame.h"

namespace {

// Plays a transmigration through its tab and checks what it pays, saves and blocks. The offer is
// worked out from saved values: the lifetime gold, the threshold, the honour held and the count.
// Choosing a button in the window applies the multiplier, raises the threshold and the count, and
// starts an animation followed by a cool-down of 1800 seconds. Tests that need another starting
// point write the save first and then restart, since the game loads it at start-up. RunAnimation
// has to finish before the tab can be used again.
class Transmigration : public PrestigeGame {
  protected:
    void SetUp() override {
        PrestigeGame::SetUp();
        UnlockFeatures();
        HoldProduction();
    }

    // Lifetime gold of 4 x 10^12: the honour on offer is 2 x (count + 1).
    static void SaveLifetimeGold(const BigNum::Value& total = {4, 4}) {
        // {4, 4} means 4 x 1000^4. The value is saved without any announcement, so a panel that is
        // already open takes it into account when UpdateGoldHandler is next called.
        LocalData::SetBigNum("totalGold", total);
    }

    // The wait between the taps gives the choice window time to open. The offer must be available
    // already, or the first tap leads nowhere.
    void OpenAndTransmigrate(const char* button = "ordinaryBtn") {
        OpenTab("transmigration");
        game->TapOrFail(std::string(kTsg) + "/view/down/downCanvasGroup/btn");
        game->RunSeconds(0.6);
        game->TapOrFail(std::string(kTsg) + "/view/chooseWindow/" + button);
    }

    // The whole animation and the panel's return.
    void RunAnimation() {
        // Waits for the flag in steps of 0.1 seconds, at most 10 seconds in all, so an animation
        // that never ends fails the check below and does not hang the run.
        for (int i = 0; i < 100 && TransmigrationPanel::isInTransmigrationAnim; ++i) game->RunSeconds(0.1);
        // In a helper this assertion leaves only the helper. The calling test is marked as failed
        // but goes on.
        ASSERT_FALSE(TransmigrationPanel::isInTransmigrationAnim);
        game->RunSeconds(1);
    }
};

TEST_F(Transmigration, TheFirstOneAppliesRowZerosCapAndStartsTheCoolDown) {
    SaveLifetimeGold();
    const BigNum::Value product = Item(0).ExtraProduct();
    EventLog<int> finished(EventName::FinishTransmigration);
    OpenAndTransmigrate();

    EXPECT_EQ(
        game->Text(std::string(kTsg) + "/view/down/downCanvasGroup/canTransmigrationgGroup/incomeAddText"),
        "x2.000")
        << "no honour held yet: the rate is row 0's cap, not 0 / 0";
    EXPECT_TRUE(SameBig(Item(0).ExtraProduct(), BigNum::Multiply(product, 2.f)));
    // The offer is 2 x (0 + 1) = 2, made with the count from before the update.
    EXPECT_TRUE(SameBig(game->SavedBigNum("honor"), {2, 0}));
    EXPECT_TRUE(SameBig(game->SavedBigNum("transmigrationTotalRate"), {3, 0})) << "1 + 2: a sum";
    // 4 x {4, 4} = {16, 4}: the next threshold grows from the lifetime gold, not from the old
    // threshold.
    EXPECT_TRUE(SameBig(game->SavedBigNum("transmigrationGold"), {16, 4})) << "4 x the lifetime gold";
    EXPECT_EQ(game->SavedInt("transmigrationCount"), 2) << "0 -> 2 with ten price entries";
    EXPECT_EQ(game->SavedInt("transmigrationCountDay"), 1);
    EXPECT_EQ(finished.calls.size(), 1u);
    ASSERT_EQ(game->analytics().Count("Track", "Transmigration"), 1);
    EXPECT_EQ(game->analytics().Find("Track", "Transmigration")[0].properties["Type"], "normal");
    // The power factor is the total rate to the power 0.03, here 3^0.03, about 1.034.
    EXPECT_NEAR(TransmigrationPanel::transPower, std::pow(3.0, 0.03), 1e-6);

    // The tab bar stays on the transmigration while the animation runs.
    ASSERT_TRUE(TransmigrationPanel::isInTransmigrationAnim);
    // A tap on another tab during the animation must change nothing: the toggle stays and the gift
    // panel does not open.
    game->TapOrFail(std::string(kRoot) + "/bottom/gift");
    EXPECT_TRUE(Panel().transmigrationTg->isOn());
    EXPECT_FALSE(View::instance->IsOpen(Gift().root.get()));

    RunAnimation();
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 1) << "the cool-down shows";
    EXPECT_FALSE(Tsg().btn->interactable);
    // The cool-down already runs while the animation plays, which takes about 7 of the 1800
    // seconds.
    EXPECT_NEAR(Tsg().coolingTimer, 1800 - 7, 3);
}

TEST_F(Transmigration, TheOfferTakesTheCountBeforeTheUpdateAndIsCappedByItsRow) {
    struct Case {
        int count;
        float honor;
        float rate;  // shown and applied
        int countAfter;
    } cases[] = {
        {3, 1, 3, 5},    // 2 x 4 = 8 on offer, (8 + 1) / 1 = 9, row 3 caps at 3
        {12, 1, 6, 10},  // above 10: the last row (6); the count stays at n = 10
        {0, 100, 1.02f, 2},
    };
    // The rate is (offer + honour) / honour, cut at the cap of the count's row. The third case
    // stays below its cap of 2: 2 x 1 = 2 on offer, (2 + 100) / 100 = 1.02.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LocalData::SetInt("transmigrationCount", c.count);
        // An hour is longer than the 1800 seconds of the cool-down.
        LocalData::SetTime("transmigrationTime", game->Now().AddSeconds(-3600));  // no cool-down left
        LocalData::SetBigNum("honor", {c.honor, 0});
        SaveLifetimeGold();
        // 5 x 1000^3 lies below the lifetime gold of 4 x 1000^4, so the button is enabled in each
        // case.
        LocalData::SetBigNum("transmigrationGold", {5, 3});
        // The restart comes after all the writes, so that the game starts from them. Production
        // has to be held again afterwards.
        Restart();
        HoldProduction();
        const BigNum::Value product = Item(1).ExtraProduct();
        OpenAndTransmigrate();
        // The offer uses the count as saved, even above the last row: for 12 it is 2 x 13 = 26,
        // while the cap is taken from the last row.
        EXPECT_TRUE(SameBig(Tsg().getHonor, {2.f * static_cast<float>(c.count + 1), 0}));
        EXPECT_NEAR(AsDouble(Tsg().incomeRate), c.rate, 1e-4);
        EXPECT_NEAR(AsDouble(Item(1).ExtraProduct()), AsDouble(product) * c.rate, 1e-3);
        EXPECT_EQ(game->SavedInt("transmigrationCount"), c.countAfter);
        // The animation flag is static and would carry over into the next case if it were still
        // set.
        RunAnimation();
    }
}

TEST_F(Transmigration, TheCountMovesToTheNextRowAndStopsAtTheNumberOfPriceEntries) {
    // Every wanted value is the smaller of count + 2 and n: 2 of 10 gives 4, 9 of 10 gives 10 and
    // not 11, and 12 of 10 comes back to 10.
    struct Case {
        int count, n, want;
    } cases[] = {{0, 10, 2},   {1, 10, 3}, {2, 10, 4}, {9, 10, 10}, {10, 10, 10},
                 {12, 10, 10}, {0, 2, 2},  {2, 2, 2},  {0, 1, 1},   {1, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TransmigrationPanel::NextCount(c.count, c.n), c.want) << c.count << " of " << c.n;
}

TEST_F(Transmigration, TwoMultipliersAddUpAndThePowerFactorStaysFinite) {
    SaveLifetimeGold();
    OpenTab("transmigration");
    // Sets the rate by hand and calls the reward directly, which leaves out the taps, the offer
    // and the choice window.
    Tsg().incomeRate = {3, 0};
    Tsg().TsgReward(0);
    RunAnimation();
    Tsg().incomeRate = {5, 0};
    Tsg().TsgReward(0);
    // The saved total starts at 1 and each rate is added to it. Multiplying would give 15.
    EXPECT_TRUE(SameBig(game->SavedBigNum("transmigrationTotalRate"), {9, 0})) << "1 + 3 + 5";
    RunAnimation();

    // A rate far past a float's range still gives a finite factor: (2 x 1000^20)^0.03.
    LocalData::SetBigNum("transmigrationTotalRate", {2, 20});
    // The factor is worked out again from the saved total at start-up.
    Restart();
    // 2 x 1000^20 is 2 x 10^60, while a float ends near 3.4 x 10^38. The expected value therefore
    // goes through logarithms: 0.03 x (0.693 + 138.155) = 4.165, and e to that power is about
    // 64.4.
    EXPECT_NEAR(TransmigrationPanel::transPower, std::exp(0.03 * (std::log(2.0) + 60 * std::log(10.0))),
                1e-3);
    EXPECT_GT(Item(0).CurPower(), 0);
}

TEST_F(Transmigration, TheVideoVariantDoublesTheRateAndIsCountedAsAnAd) {
    SaveLifetimeGold();
    const BigNum::Value product = Item(0).ExtraProduct();
    OpenAndTransmigrate("advancedBtn");
    ASSERT_EQ(game->ads().Count("ShowRewarded", "Transmigration"), 1);
    EXPECT_EQ(game->SavedInt("transmigrationCount"), 0) << "nothing before the reward";
    game->ads().FireReward();
    // One frame lets the game act on the reward.
    game->Step();
    EXPECT_TRUE(SameBig(Item(0).ExtraProduct(), BigNum::Multiply(product, 4.f)))
        << "cap 2 x reincarnatedADs 2";
    // The doubled rate enters the sum: 1 + 2 x 2 = 5.
    EXPECT_TRUE(SameBig(game->SavedBigNum("transmigrationTotalRate"), {5, 0}));
    EXPECT_EQ(game->analytics().Find("Track", "Transmigration")[0].properties["Type"], "ad");
    EXPECT_EQ(game->analytics().Find("Track", "WatchAds")[0].properties["Pos"], "Transmigration");
    RunAnimation();
}

TEST_F(Transmigration, TheButtonNeedsTheThresholdAndNoCoolDown) {
    const BigNum::Value need = game->SavedBigNum("transmigrationGold");
    const std::string down = std::string(kTsg) + "/view/down/downCanvasGroup/";
    // At 90 percent of the threshold a tenth is missing, which is the amount the shortage text
    // must show.
    SaveLifetimeGold(BigNum::Multiply(need, 0.9f));
    OpenTab("transmigration");
    EXPECT_FALSE(Tsg().btn->interactable);
    EXPECT_FALSE(Tsg().princeGroup->activeSelf());
    EXPECT_EQ(Tsg().goldShortageGroup->localScale.x, 1);
    EXPECT_EQ(game->Text(down + "goldShortageGroup/needGoldText"),
              BigNum::Show(BigNum::Multiply(need, 0.1f)));
    EXPECT_FALSE(Panel().transmigrationRed->activeSelf());

    // Reaching the threshold exactly is enough.
    SaveLifetimeGold(need);
    // The gold in hand has not changed. The call makes the panel compare the saved lifetime gold
    // with the threshold again.
    Tsg().UpdateGoldHandler(Panel().Gold());
    EXPECT_TRUE(Tsg().btn->interactable);
    EXPECT_TRUE(Tsg().princeGroup->activeSelf());
    EXPECT_EQ(Tsg().canTransmigrationgGroup->localScale.x, 1);
    EXPECT_TRUE(Panel().transmigrationRed->activeSelf());

    game->TapOrFail(down + "btn");
    game->RunSeconds(0.6);
    game->TapOrFail(std::string(kTsg) + "/view/chooseWindow/ordinaryBtn");
    RunAnimation();
    // In the cool-down: disabled even with the new threshold met; with the panel closed the dot keeps its
    // scale.
    SaveLifetimeGold(BigNum::Multiply(need, 100.f));
    game->TapOrFail(std::string(kRoot) + "/bottom/transmigration");
    game->RunSeconds(1);
    // The new threshold is 4 x need, so 100 x need clears it and only the cool-down keeps the
    // button disabled. The scale is set to 0 first, so the 1 below must come from the handler.
    Panel().tsgRed->localScale = {0, 0, 0};
    Tsg().UpdateGoldHandler(Panel().Gold());
    EXPECT_FALSE(Tsg().btn->interactable);
    EXPECT_EQ(Panel().tsgRed->localScale.x, 1);
    // The two dots are hidden in different ways: this one by its active flag, tsgRed by its scale.
    EXPECT_FALSE(Panel().transmigrationRed->activeSelf());
}

TEST_F(Transmigration, DiamondsEndTheCoolDownPricedByStartedMinute) {
    SaveLifetimeGold();
    OpenAndTransmigrate();
    RunAnimation();
    const float entry = Model::instance->GlobalFloatList("cashCDperMinute").at(0);
    // The price is the number of started minutes times the entry: 3599 seconds count as 60
    // minutes, 59 seconds as one.
    Tsg().coolingTimer = 3599;
    EXPECT_EQ(Tsg().CoolingPrice(), static_cast<int>(60 * entry));
    Tsg().coolingTimer = 59;
    EXPECT_EQ(Tsg().CoolingPrice(), static_cast<int>(entry));
    game->RunSeconds(1.5);  // a tick shows the price on the button
    const std::string adBtn = std::string(kTsg) + "/view/up/coolingGroup/adBtn";
    EXPECT_EQ(game->Text(adBtn + "/adBtnText"), std::to_string(Tsg().CoolingPrice()));
    EXPECT_FALSE(Tsg().coolingTimeText->node()->activeSelf()) << "no clock while the count is not 1";

    Panel().SetDiamond(0);
    game->TapOrFail(adBtn);
    game->RunSeconds(0.5);
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 1) << "too few diamonds: nothing happens";

    Panel().SetDiamond(100);
    // Read right before the tap, since the price falls as the timer runs.
    const int price = Tsg().CoolingPrice();
    game->TapOrFail(adBtn);
    EXPECT_EQ(Panel().Diamond(), 100 - price);
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 0);
    EXPECT_EQ(game->SavedString("transmigrationAdAccelTime"), LocalData::ShortDateText(game->Now()));
    // Paying moves the saved start back by at least the full 1800 seconds, so a later restart
    // finds no cool-down to restore.
    EXPECT_GE(LocalData::SecondsSince("transmigrationTime", game->Now()), 1800);
    Tsg().UpdateGoldHandler(Panel().Gold());
    const bool ready =
        BigNum::CompareTo(game->SavedBigNum("totalGold"), game->SavedBigNum("transmigrationGold")) >= 0;
    EXPECT_EQ(Tsg().btn->interactable, ready) << "the button comes back with the next gold change";
}

TEST_F(Transmigration, TheCoolDownSurvivesARestartAndAnAbsenceCountedOnceButNotANewDay) {
    LocalData::SetInt("guide", 19);  // past the tutorial: absences are paid and broadcast
    SaveLifetimeGold();
    OpenAndTransmigrate();
    RunAnimation();
    const eng::DateTime at = *LocalData::GetTime("transmigrationTime");
    // Works out the time left from the saved start and the game clock, so the expected value
    // follows every jump below.
    auto left = [&] { return 1800 - static_cast<int>(eng::SecondsBetween(at, game->Now())); };

    Restart();
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 1);
    EXPECT_NEAR(Tsg().coolingTimer, left(), 2);

    game->Away(600);
    // Taking the 600 seconds twice would miss the expected value by far more than the 2 seconds
    // allowed.
    EXPECT_NEAR(Tsg().coolingTimer, left(), 2) << "the absence is taken once";

    // Pausing before the clock jumps makes the five minutes an absence. Both the restored timer
    // and the return from the pause could subtract it.
    game->Pause();
    game->JumpClock(300);
    Restart();  // a cold start after five minutes away
    game->RunSeconds(0.5);
    EXPECT_NEAR(Tsg().coolingTimer, left(), 2) << "the restore counted it; the resume does not again";

    eng::DateTime tomorrow = game->Now().AddSeconds(24 * 3600);
    game->SetClock(tomorrow);
    Restart();
    // The day change also sets the count back to 0.
    EXPECT_EQ(game->SavedInt("transmigrationCount"), 0);
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 0) << "a new day restores no cool-down";
}

TEST_F(Transmigration, WithOnePriceEntryTheClockShowsAndAVideoEndsTheCoolDown) {
    SaveLifetimeGold();
    OpenAndTransmigrate();
    RunAnimation();
    // The count is 1 when the price list has a single entry.
    LocalData::SetInt("transmigrationCount", 1);
    // A little over one second lets the timer tick once, and that tick redraws the clock and the
    // button for the new count.
    game->RunSeconds(1.1);
    EXPECT_TRUE(Tsg().coolingTimeText->node()->activeSelf());
    EXPECT_EQ(Tsg().coolingTimeText->text,
              eng::Format("{0:D2}:{1:D2}:{2:D2}", Tsg().hour, Tsg().min, Tsg().sec));
    EXPECT_EQ(Tsg().adBtnText->text, "加速");
    // With a count of 1 the same button plays a video, where a higher count makes it charge
    // diamonds.
    game->TapOrFail(std::string(kTsg) + "/view/up/coolingGroup/adBtn");
    ASSERT_EQ(game->ads().Count("ShowRewarded", "Transmigration"), 1);
    game->ads().FireReward();
    game->Step();
    EXPECT_EQ(Tsg().coolingGroup->localScale.x, 0);
    // The placement has the same name as for the doubled reward. The position in the tracked event
    // is what keeps the two apart.
    EXPECT_EQ(game->analytics().Find("Track", "WatchAds")[0].properties["Pos"], "TransmigrationCD");
}

}  // namespace
