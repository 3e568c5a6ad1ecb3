// The shop's chest page played as a player does: the free and video common chests with their cool-downs, the
// luxury chest bought with diamonds, and the draws behind both.
#include <limits>
#include <memory>
#include <vector>

#include "ChestsGame.h"
#include "engine/prefs/PrefStore.h"
#include "engine/res/Resources.h"

namespace {

using Chest = ChestsGame;

// The free function can use kChests because ChestsGame declares its paths public, unlike its
// helpers.
std::string CommonBtn() {
    return std::string(ChestsGame::kChests) + "/commonBtn";
}
std::string LuxuryBtn() {
    return std::string(ChestsGame::kChests) + "/luxuryBtn";
}

// Checks the draw against the real card data without starting a game, which is why it sets up the
// store and the model itself. Cards take windows in key order: weights of 10, 0 and 5 would give
// the first card 1 to 10, the second nothing and the third 11 to 15, while 0 and 16 would fall to
// the highest key.
TEST(ChestDraws, TakeTheCardWhoseWindowHoldsTheNumber) {
    eng::Resources::SetRoot(IDLE_ASSETS_DIR);
    std::unique_ptr<eng::PrefStore> store = eng::PrefStore::InMemory();
    eng::PrefStore::SetCurrent(store.get());
    const Model& model = Model::Build();
    const auto& cards = model.treasureChestPropDic;
    const int highest = cards.rbegin()->first;
    // The pointer to member runs the same checks over both weight columns, each with its own
    // running total.
    for (int Propbar::*weight : {&Propbar::normal, &Propbar::gorgeous}) {
        int total = 0;
        for (const auto& [id, card] : cards) {
            if (card.*weight == 0) continue;  // an empty window holds nothing
            // The window (total, total + weight]: both edges, and just past the lower one.
            EXPECT_EQ(TreasureChestPanel::DrawCard(weight, total + 1), id);
            EXPECT_EQ(TreasureChestPanel::DrawCard(weight, total + card.*weight), id);
            total += card.*weight;
        }
        EXPECT_EQ(TreasureChestPanel::DrawCard(weight, 0), highest) << "r = 0 draws the highest key";
        EXPECT_EQ(TreasureChestPanel::DrawCard(weight, total + 1), highest) << "beyond the total too";
    }
    // The current store is a raw pointer to the local one, so it has to be cleared before store
    // goes out of scope.
    Model::Release();
    eng::PrefStore::SetCurrent(nullptr);
}

TEST_F(Chest, TheFirstCommonChestIsFreeLaterOnesNeedAVideoAndEachCoolsDownByTheList) {
    // The logs have to exist before the first tap, or its events would be missed.
    EventLog<int> tasks(EventName::TaskOpenTreasureChest);
    EventLog<int> commons(EventName::OpenCommonTreasureChest);
    TreasureChestPanel& chests = Chests();
    // A short known list makes the expected times exact. An index past its end keeps the last
    // entry, so the fourth chest cools down for 600 like the third.
    chests.commonCoolingTime = {60, 300, 600};
    EXPECT_EQ(std::vector<int>({chests.CoolingTimeAfter(0), chests.CoolingTimeAfter(1),
                                chests.CoolingTimeAfter(2), chests.CoolingTimeAfter(3)}),
              std::vector<int>({60, 300, 600, 600}));
    EXPECT_TRUE(Panel().shopRed->activeSelf()) << "a chest is ready in the unlocked shop";
    const int firstCard = std::stoi(Model::instance->GetGlobal("firstCardItem"));
    const int ownedFirst = Owned(firstCard);
    const int before = OwnedTotal();

    OpenShop();
    EXPECT_EQ(game->Text(CommonBtn() + "/commonBtnText"), "免费领取");
    game->TapOrFail(CommonBtn());
    EXPECT_EQ(game->ads().Count("ShowRewarded"), 0) << "the first chest of the day is free";
    EXPECT_EQ(OwnedTotal(), before + 2) << "the very first chest adds the welcome card";
    // At least one more, not exactly one: the drawn card can be the same as the welcome card,
    // which then rises by two.
    EXPECT_GE(Owned(firstCard), ownedFirst + 1);
    EXPECT_TRUE(game->SavedBool("commonTCGuide"));
    EXPECT_EQ(PopupCards(), 2) << "one popup shows the welcome card and the drawn one";
    EXPECT_EQ(game->SavedInt("commonTCCount"), 1);
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), 60);
    EXPECT_EQ(tasks.calls.size(), 1u);
    EXPECT_EQ(commons.calls.size(), 1u);
    EXPECT_FALSE(Panel().shopRed->activeSelf());
    EXPECT_FALSE(chests.commonBtn->interactable);
    // The tip shows the chests left out of the day's number, so one opened chest gives total - 1.
    const int total = chests.maxCommonCount;
    EXPECT_EQ(
        game->Text(std::string(kChests) + "/commonTipText"),
        Model::instance->GetLanguage(149) + ":" + std::to_string(total - 1) + "/" + std::to_string(total));
    // Just over a second lets a single tick pass, from 60 to 59.
    game->RunSeconds(1.05);
    EXPECT_EQ(game->Text(CommonBtn() + "/commonBtnText"), "00:00:59");
    Confirm();

    // Back after 100 s: the cool-down is over, never below 0; the next chest needs a video.
    game->Away(100);
    // The absence itself lowers the saved value. The button and the red dot are looked at only
    // after a further second of play.
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), 0);
    game->RunSeconds(1.1);
    EXPECT_TRUE(chests.commonBtn->interactable);
    EXPECT_TRUE(Panel().shopRed->activeSelf());
    // With no video ready the tap must change nothing but show the banner, so the count stays at
    // 1.
    game->ads().rewardedReady = false;
    game->TapOrFail(CommonBtn());
    game->RunSeconds(0.3);
    EXPECT_EQ(game->SavedInt("commonTCCount"), 1) << "no video, no chest";
    EXPECT_EQ(game->Text("Canvas/promptBanner(Clone)/des"), Model::instance->GetLanguage(344));

    game->ads().rewardedReady = true;
    const int owned = OwnedTotal();
    game->TapOrFail(CommonBtn());
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "NormalBox");
    EXPECT_EQ(game->SavedInt("commonTCCount"), 1) << "nothing before the reward";
    // The tap only starts the video; the chest opens when the reward arrives. Checking the count
    // on both sides of this call tells the two apart.
    game->ads().FireReward();
    game->Step();
    EXPECT_EQ(game->SavedInt("commonTCCount"), 2);
    // Only the drawn card this time, as the welcome card came with the first chest. The cool-down
    // is now the list's second entry, 300.
    EXPECT_EQ(OwnedTotal(), owned + 1);
    EXPECT_EQ(PopupCards(), 1);
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), 300);
    ASSERT_NE(game->analytics().Last("Track", "WatchAds"), nullptr);
    EXPECT_EQ(game->analytics().Last("Track", "WatchAds")->properties["Pos"], "NormalBox");
    EXPECT_EQ(game->analytics().Count("Track", "WatchAds"), 1) << "only the video chest counts";
}

// Opens chests by calling AdReward directly, so neither the button nor a video plays a part in the
// cool-down being tested.
TEST_F(Chest, AwayTimeLowersTheCoolDownOnceAndOneCountdownRunsAtATime) {
    TreasureChestPanel& chests = Chests();
    chests.AdReward();
    const int first = game->SavedInt("commonTCCoolingTime");
    // The checks below need a cool-down that is running; at 0 an unchanged value would prove
    // nothing.
    ASSERT_GT(first, 0);
    // A clock set back leaves it alone.
    EventCenter::Broadcast<int>(EventName::OffLineTime, -500);
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), first);
    // Seconds away zero it at once; the chest opened right after counts down at one second per second.
    EventCenter::Broadcast<int>(EventName::OffLineTime, 10800);
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), 0);
    chests.AdReward(true);
    const int second = game->SavedInt("commonTCCoolingTime");
    EXPECT_EQ(second, chests.CoolingTimeAfter(1));
    game->RunSeconds(3.05);
    // One countdown takes 3 off in 3.05 s. If the one from the first chest were still running
    // beside it, the value would fall twice as fast.
    EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), second - 3);
}

// Feeds extreme values to the away-time handling. In plain int arithmetic -5 minus the largest int
// would overflow, as would the smallest int minus 10. In the last case 100000 is first cut to 600,
// the longest of the list, and 10 s away leave 590.
TEST_F(Chest, TheCoolDownStaysWithinZeroAndTheLongestOfTheListAfterAnyTimeAway) {
    TreasureChestPanel& chests = Chests();
    chests.commonCoolingTime = {60, 300, 600};
    struct Case {
        const char* what;
        int coolDown;
        int away;
        int left;
    };
    const Case cases[] = {
        {"the longest absence", 200, std::numeric_limits<int>::max(), 0},
        {"a negative cool-down and the longest absence", -5, std::numeric_limits<int>::max(), 0},
        {"the lowest cool-down", std::numeric_limits<int>::min(), 10, 0},
        {"a cool-down past the list reads as the longest", 100000, 10, 590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own cool-down, so none depends on what the previous one left.
        LocalData::SetInt("commonTCCoolingTime", c.coolDown);
        EventCenter::Broadcast<int>(EventName::OffLineTime, c.away);
        EXPECT_EQ(game->SavedInt("commonTCCoolingTime"), c.left);
    }
}

TEST_F(Chest, TheLastChestOfTheDayLeavesTheButtonSpent) {
    // Starts one chest short of the day's number. The restart makes the page load that count, and
    // the page is fetched only afterwards.
    LocalData::SetInt("commonTCCount", Chests().maxCommonCount - 1);
    Restart();
    TreasureChestPanel& chests = Chests();
    chests.AdReward(true);
    EXPECT_EQ(game->SavedInt("commonTCCount"), chests.maxCommonCount);
    // An absence this long ends any cool-down, so a button that is still disabled is disabled
    // because the chests are used up.
    game->Away(100000);
    game->RunSeconds(1.1);
    EXPECT_FALSE(chests.commonBtn->interactable);
    EXPECT_FALSE(Panel().shopRed->activeSelf());
    EXPECT_EQ(chests.commonBtnText->text, TreasureChestPanel::kUsedUp);
    // The direct call goes past the disabled button and shows that AdReward checks the limit
    // itself.
    chests.AdReward(true);
    EXPECT_EQ(game->SavedInt("commonTCCount"), chests.maxCommonCount) << "no chest beyond the day's number";
}

// From 2000 diamonds and prices of 100, 200 and 300, the tap leaves 1900 and the three calls after
// it leave 1700, 1400 and 1100.
TEST_F(Chest, LuxuryPricesClimbThroughTheDayAndStartAgainTheNextDay) {
    EventLog<int> tasks(EventName::TaskOpenTreasureChest);
    EventLog<int> luxuries(EventName::OpenLuxuryTreasureChest);
    TreasureChestPanel& chests = Chests();
    chests.diamondCount = {100, 200, 300};
    Panel().SetDiamond(2000);
    OpenShop();
    const int owned = OwnedTotal();
    game->TapOrFail(LuxuryBtn());
    EXPECT_EQ(Panel().Diamond(), 1900);
    // The cards are counted straight after the tap, with no time run for the reveal. The reveal
    // must therefore only show them.
    EXPECT_EQ(OwnedTotal(), owned + chests.luxuryTCReward[0]) << "the cards are owned before the reveal";
    EXPECT_EQ(Reveal().showProps.size(), static_cast<size_t>(chests.luxuryTCReward[0]));
    EXPECT_TRUE(Reveal().treasureChestImg->activeSelf()) << "the chest entry of the reveal";
    EXPECT_EQ(game->Text(LuxuryBtn() + "/diamondSpendCountText"), "200");
    // The last price is listed twice because it repeats once the list is used up; the saved count
    // stops at 2, the index of that price.
    for (int spent : {200, 300, 300}) {
        const int diamonds = Panel().Diamond();
        chests.ClickLuxuryBtn();
        EXPECT_EQ(Panel().Diamond(), diamonds - spent);
    }
    EXPECT_EQ(game->SavedInt("luxuryTCCount"), 2) << "kept at the last price";
    // One tap and three direct calls make four openings, each announced once by both events.
    EXPECT_EQ(tasks.calls.size(), 4u);
    EXPECT_EQ(luxuries.calls.size(), 4u);
    EXPECT_EQ(game->Text(std::string(kChests) + "/diamondCountText"), std::to_string(Panel().Diamond()));

    // Too few diamonds: a banner, nothing spent or announced.
    Panel().SetDiamond(50);
    // 50 is below every price in the list, so the purchase is refused whichever one applies.
    chests.ClickLuxuryBtn();
    game->RunSeconds(0.3);
    EXPECT_EQ(Panel().Diamond(), 50);
    EXPECT_EQ(tasks.calls.size(), 4u);
    EXPECT_EQ(game->Text("Canvas/promptBanner(Clone)/des"), TreasureChestPanel::kNoDiamonds);

    // The next day starts again at the first price.
    game->SetClock(game->Now().AddSeconds(86400));
    Restart();
    EXPECT_EQ(game->SavedInt("luxuryTCCount"), 0);
    EXPECT_EQ(game->SavedInt("commonTCCount"), 0);
    // The expected price comes from the restarted page, as the short list above was set on the
    // page before the restart.
    EXPECT_EQ(game->Text(LuxuryBtn() + "/diamondSpendCountText"), std::to_string(Chests().Price(0)));
}

// The fixture unlocks the shop, so the test locks it again and restarts to have the flag read at
// start-up.
TEST_F(Chest, TheShopRedDotWaitsForTheShopToUnlock) {
    LocalData::SetInt("funcUnlock_3", 0);
    Restart();
    EXPECT_FALSE(Panel().shopRed->activeSelf());
}

}  // namespace
