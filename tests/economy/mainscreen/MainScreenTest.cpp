// The main screen played as a player: the wallet, the level-up mode, the tabs and lock covers, the sky.
#include "EconomyGame.h"
#include "economy/GiftPanel.h"
#include "economy/ShopPanel.h"
#include "economy/TransmigrationPanel.h"
#include "engine/base/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace {

using MainScreen = EconomyGame;

TEST_F(MainScreen, GoldGainsGrowTheLifetimeTotalAndSpendingLeavesIt) {
    HoldProduction();
    GamePanel& panel = Panel();
    const BigNum::Value start = panel.Gold();
    const BigNum::Value total = game->SavedBigNum("totalGold");
    // Setting the amount already held is a difference of zero, so the lifetime total must stay
    // put.
    panel.SetGold(start);
    EXPECT_TRUE(SameBig(game->SavedBigNum("totalGold"), total)) << "the same gold adds nothing";
    panel.SetGold(BigNum::Subtract(start, {50, 0}));
    EXPECT_TRUE(SameBig(game->SavedBigNum("totalGold"), total)) << "spending adds nothing";
    panel.SetGold(BigNum::Add(start, {2, 1}));
    // {2, 1} means 2 x 1000 = 2000. The wallet stands at start - 50 after the spending above, so
    // the rise to start + 2000 is 2050, and that is what the total gains, not 2000.
    EXPECT_TRUE(SameBig(game->SavedBigNum("totalGold"), BigNum::Add(total, {2050, 0})))
        << "a rise adds exactly the difference: " << BigNum::Show(game->SavedBigNum("totalGold"));
    EXPECT_TRUE(SameBig(game->SavedBigNum("gold"), BigNum::Add(start, {2, 1})));
    EXPECT_EQ(game->Text("Canvas/gamePanel(Clone)/top/goldText"), BigNum::Show(panel.Gold()));
}

TEST_F(MainScreen, GoldIsAnnouncedAtMostOncePerFifthOfASecond) {
    EventLog<BigNum::Value> announced(EventName::UpdateGold);
    HoldProduction();
    // Waiting longer than a fifth of a second means the next change can be announced at once.
    // Clearing afterwards drops anything recorded during the wait, so the counts below start from
    // zero.
    game->RunSeconds(0.3);
    announced.calls.clear();
    GamePanel& panel = Panel();
    panel.SetGold({1000, 0});
    game->RunSeconds(0.1);
    // Only 0.1 s after the announced 1000, so this change reaches the label but no listener. It is
    // not queued either: the next call recorded is the 3000.
    panel.SetGold({2000, 0});
    EXPECT_EQ(game->Text("Canvas/gamePanel(Clone)/top/goldText"), "2000") << "the label always follows";
    game->RunSeconds(0.3);
    panel.SetGold({3000, 0});
    ASSERT_EQ(announced.calls.size(), 2u) << "the change inside the window is never announced";
    EXPECT_TRUE(SameBig(std::get<0>(announced.calls[0]), {1000, 0}));
    EXPECT_TRUE(SameBig(std::get<0>(announced.calls[1]), {3000, 0}));
}

TEST_F(MainScreen, DiamondsCountGainsAndAnnounceWhatIsSpent) {
    EventLog<int> consumed(EventName::ConsumeDiamond);
    GamePanel& panel = Panel();
    panel.SetDiamond(panel.Diamond());
    EXPECT_EQ(game->SavedInt("totalDiamond"), 0);
    EXPECT_TRUE(consumed.calls.empty());
    panel.SetDiamond(100);
    EXPECT_EQ(game->SavedInt("totalDiamond"), 100);
    // Going from 100 to 70 sends the amount spent, a positive 30, and leaves the lifetime total at
    // 100.
    panel.SetDiamond(70);
    ASSERT_EQ(consumed.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(consumed.calls[0]), 30);
    EXPECT_EQ(game->SavedInt("totalDiamond"), 100);
    EXPECT_EQ(game->SavedInt("diamond"), 70);
    EXPECT_EQ(panel.Diamond(), 70);
    EXPECT_EQ(game->Text("Canvas/gamePanel(Clone)/top/diamondText"), "70");
}

TEST_F(MainScreen, IncomeIsEveryItemsRateTimesTheSeconds) {
    GamePanel& panel = Panel();
    const BigNum::Value perSecond = Item(0).IncomePerSec();
    // Only item 0 is open in a new game, so the panel's sum over all items equals this one rate
    // times 3600.
    EXPECT_TRUE(SameBig(panel.Income(3600), BigNum::Multiply(perSecond, 3600.f)));
    EXPECT_EQ(panel.GetAllProfitMinLevel(), 0) << "items are still locked";
    // Levels become 3, 4, 5 and so on, written straight to the saved data. The minimum is
    // therefore item 0's 3, and the panel sees it without a restart.
    for (int id = 0; id < ItemCount(); ++id) LocalData::SetInt("profitItemLv_" + std::to_string(id), 3 + id);
    EXPECT_EQ(panel.GetAllProfitMinLevel(), 3);
    // The levels were changed behind the panel's back, so the event is sent to have the power
    // label redrawn before it is compared.
    EventCenter::Broadcast(EventName::UpdatePower);
    EXPECT_EQ(game->Text("Canvas/gamePanel(Clone)/top/powerText"), std::to_string(panel.Power()));
}

TEST_F(MainScreen, TheModeCyclesSkipTheHighModesUntilAnItemReachesLevel500) {
    EventLog<GamePanel::UpLvType> modes(EventName::ChangeLerpLv);
    const std::string label = std::string(kModeButton) + "/lv";
    EXPECT_EQ(game->Text(label), "X1");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        game->TapOrFail(kModeButton);
        seen.push_back(game->Text(label));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"X10", "MAX", "X1"}));

    // One item at the threshold is enough to bring X100 and Next into the cycle. The previous loop
    // ended on X1, so this one starts from the same place.
    LocalData::SetInt("profitItemLv_0", GamePanel::kHighModesLevel);
    seen.clear();
    for (int i = 0; i < 5; ++i) {
        game->TapOrFail(kModeButton);
        seen.push_back(game->Text(label));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"X10", "X100", "Next", "MAX", "X1"}));
    ASSERT_EQ(modes.calls.size(), 8u);
    // Three taps in the first round and five in the second make eight events. Index 4 is the
    // second tap of the second round, the one that showed X100.
    EXPECT_EQ(std::get<0>(modes.calls[4]), GamePanel::UpLvType::Hundred);
}

TEST_F(MainScreen, LockedTabsTellWhenTheyOpenAndTheOthersOnlyBlock) {
    const Model& model = *Model::instance;
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/btnLock_shop");
    game->RunSeconds(0.3);
    eng::Node* banner = game->Find("Canvas/promptBanner(Clone)");
    ASSERT_NE(banner, nullptr) << "a prompt banner comes up";
    EXPECT_EQ(game->Text("Canvas/promptBanner(Clone)/des"),
              model.GetLanguage(model.funcUnlockDic.at(3).desc));
    // The gift cover has no prompt and keeps the tab shut.
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/btnLock_gift");
    EXPECT_FALSE(Panel().giftTg->isOn());
    EXPECT_FALSE(View::instance->AnyPanelOpen());
    // These buttons are hidden by a scale of zero while their nodes stay in the tree, so the scale
    // is checked rather than whether the node can be found.
    EXPECT_EQ(Panel().propBtnRT->localScale.x, 0);
    EXPECT_EQ(Panel().lotteryBtn->localScale.x, 0);
}

TEST_F(MainScreen, UnlockedFeaturesLoseTheirCoversAtStartUp) {
    // The flags go into the store that Restart boots from. They are written first because the
    // covers are removed during start-up.
    for (int id : {0, 3, 4, 100, 101}) LocalData::SetInt("funcUnlock_" + std::to_string(id), 1);
    Restart();
    for (const char* cover : {"btnLock_shop", "btnLock_gift", "btnLock_level", "btnLock_transmigration"})
        EXPECT_EQ(game->Find(std::string("Canvas/gamePanel(Clone)/bottom/") + cover), nullptr) << cover;
    EXPECT_EQ(Panel().propBtnRT->localScale.x, 1);
    EXPECT_EQ(Panel().lotteryBtn->localScale.x, 1);
}

TEST_F(MainScreen, TabsOpenTheirPanelsOneAtATime) {
    for (int id : {3, 100}) LocalData::SetInt("funcUnlock_" + std::to_string(id), 1);
    // The tutorial's reward already claimed: its pop-up would come up over the shop when the gift tab closes.
    LocalData::SetBool("guideReward", true);
    Restart();
    // References to panels and nodes are taken after Restart, since it builds the screen again and
    // older ones would dangle.
    GamePanel& panel = Panel();
    eng::Node* gift = View::instance->giftPanel->root.get();
    eng::Node* shop = View::instance->shopPanel->root.get();

    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/gift");
    EXPECT_TRUE(View::instance->IsOpen(gift));
    EXPECT_EQ(panel.icon_gift->localScale.x, 0);
    EXPECT_EQ(panel.icon_giftSelected->localScale.x, 1);

    // The shop replaces the gift tab and opens on the chests.
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/shop");
    EXPECT_FALSE(View::instance->IsOpen(gift));
    EXPECT_TRUE(View::instance->IsOpen(shop));
    EXPECT_EQ(panel.icon_gift->localScale.x, 1);
    EXPECT_TRUE(View::instance->shopPanel->treasureChestTg->isOn());
    EXPECT_EQ(View::instance->shopPanel->treasureChestMaskImg->localScale.x, 0);

    game->RunSeconds(0.5);
    game->TapOrFail("Canvas/gamePanel(Clone)/shopPanel(Clone)/closeBtn");
    // Closing through the panel's own button must also switch the tab off, or the bar would show
    // an open shop with no panel behind it.
    EXPECT_FALSE(panel.shopTg->isOn());
    EXPECT_FALSE(View::instance->AnyPanelOpen());
}

TEST_F(MainScreen, DuringTheTransmigrationAnimationTheTabBarStaysOnTransmigration) {
    LocalData::SetInt("funcUnlock_100", 1);
    Restart();
    GamePanel& panel = Panel();
    // Selects the tab without running its change handler, so the test gets the tab state alone and
    // does not depend on the panel opening.
    panel.transmigrationTg->SetIsOnWithoutNotify(true);
    TransmigrationPanel::isInTransmigrationAnim = true;
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/gift");
    // The flag is static and outlives this game, so it is cleared right after the tap, before any
    // check, and cannot leak into the next test.
    TransmigrationPanel::isInTransmigrationAnim = false;
    EXPECT_TRUE(panel.transmigrationTg->isOn());
    EXPECT_FALSE(panel.giftTg->isOn());
    EXPECT_FALSE(View::instance->IsOpen(View::instance->giftPanel->root.get()));
}

TEST_F(MainScreen, TheDeveloperGrantIsHiddenUnlessItsSettingIsOn) {
    EXPECT_EQ(Panel().giveMoneyBtn->localScale.x, 0);
    eng::Settings::Set(GamePanel::kGiveMoneySetting, "1");
    Restart();
    // The setting is global, so it is turned back off for later tests. The tap below still works,
    // which shows that the value at start-up is what decides.
    eng::Settings::Set(GamePanel::kGiveMoneySetting, "0");
    HoldProduction();
    const BigNum::Value before = Panel().Gold();
    const int diamonds = Panel().Diamond();
    game->TapOrFail("Canvas/gamePanel(Clone)/giveMoney");
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(before, GamePanel::kGiveMoneyGold)));
    EXPECT_EQ(Panel().Diamond(), diamonds + GamePanel::kGiveMoneyDiamonds);
}

class MainScreenSky : public EconomyGame {
  protected:
    // The clock is part of the options the game is created with, so it must be set before Boot;
    // the inherited SetUp would boot with the defaults.
    void SetUp() override {
        GameHarnessOptions options;
        options.engine.clockStart = {2026, 1, 1, 5, 59, 0};
        Boot(options);
    }
    // An image with no sprite yet gives an empty name, so a comparison fails with a message
    // instead of reading through a null pointer.
    static std::string SkySprite() { return Panel().skyImg->sprite ? Panel().skyImg->sprite->name : ""; }
};

TEST_F(MainScreenSky, NightAt0559TurnsToDayAtTheFirstSkyUpdateFrom0600) {
    EXPECT_EQ(SkySprite(), GamePanel::kNightSky);
    ASSERT_FALSE(Panel().skyArr.empty());
    EXPECT_EQ(Panel().skyArr[0]->sprite->name, GamePanel::kStar);
    // Moving the clock past six is not enough by itself: the sky changes only when its own timer
    // runs out, so one frame later it is still night.
    game->SetClock({2026, 1, 1, 6, 0, 0});
    game->Step();
    EXPECT_EQ(SkySprite(), GamePanel::kNightSky) << "the sky is checked every 600 s only";
    // Puts the timer a hundredth of a second short of its limit, so two frames carry it over
    // without simulating ten minutes.
    Panel().bgTimer = GamePanel::kSkySeconds - 0.01f;
    game->Step(2);
    EXPECT_EQ(SkySprite(), GamePanel::kDaySky);
    EXPECT_EQ(Panel().skyArr[0]->sprite->name, GamePanel::kCloud);
    // The timer has started again from near zero, so the next check is a full period away.
    EXPECT_LT(Panel().bgTimer, 1);
}

}  // namespace
