// Unlocking profit items through their overlays and the character card, as a player does.
#include "EconomyGame.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Unlocking = EconomyGame;

// Follows one purchase from the tap on the overlay to the character on its place. The tap starts
// the unlock and shows the card; the payment, the open flag, the level and the events come with
// the tap that closes the card.
TEST_F(Unlocking, TheCardIntroducesTheCharacterAndOnlyItsCloseBuysTheItem) {
    EventLog<int> unlocked(EventName::UnlockProfit);
    EventLog<int, int> levelUps(EventName::ProfitLevelUp);
    // The gold is compared exactly further down, so no payout may land in between.
    HoldProduction();
    const BigNum::Value gold = Panel().Gold();
    ASSERT_GE(BigNum::CompareTo(gold, Record(1).unlock), 0) << "the starting gold buys item 1";

    game->TapOrFail(OverlayPath(1) + "/content/openBtn");
    ProfilePanel& card = *View::instance->profilePanel;
    EXPECT_TRUE(View::instance->IsOpen(card.root.get()));
    EXPECT_EQ(game->analytics().Count("Track", "UnlockProfit"), 1) << "reported when the unlock starts";
    EXPECT_EQ(game->analytics().Find("Track", "UnlockProfit")[0].properties["ID"], 1);
    // The overlay's content, with its buy button, is hidden as soon as the card is up, so the same
    // item can't be tapped again from there.
    EXPECT_FALSE(game->Find(OverlayPath(1) + "/content")->activeSelf());
    game->RunSeconds(0.6);
    EXPECT_EQ(card.name->text, Model::instance->GetLanguage(Record(1).name));
    EXPECT_EQ(card.character->text, Model::instance->GetLanguage(Record(1).character));
    EXPECT_EQ(card.sg->skeletonDataName(), Record(1).debut);

    // Taps during the introduction change nothing.
    game->TapOrFail(kCard);
    EXPECT_TRUE(View::instance->IsOpen(card.root.get()));
    EXPECT_FALSE(Item(1).isOpen);
    EXPECT_TRUE(SameBig(Panel().Gold(), gold)) << "nothing is paid before the card closes";

    // The card has now been up for 0.6 + 1.5 = 2.1 s and accepts the closing tap. The other tests
    // wait 2 s for the same reason.
    game->RunSeconds(1.5);
    EXPECT_TRUE(card.CanClose());
    game->TapOrFail(kCard);
    EXPECT_FALSE(View::instance->IsOpen(card.root.get()));
    EXPECT_TRUE(Item(1).isOpen);
    EXPECT_EQ(Item(1).CurLv(), 1);
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Subtract(gold, Record(1).unlock)));
    // The stored cost of the item starts with its unlock price, not with 0.
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_1"), Record(1).unlock));
    ASSERT_EQ(unlocked.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(unlocked.calls[0]), 1);
    // Opening an item also counts as a level-up: one event that carries 1 and 1.
    EXPECT_EQ(levelUps.calls, (std::vector<std::tuple<int, int>>{{1, 1}}));
    // Items open in order: now item 2 can be bought, item 3 not yet.
    EXPECT_TRUE(game->Find(OverlayPath(2) + "/content")->activeSelf());
    EXPECT_FALSE(game->Find(OverlayPath(3) + "/content")->activeSelf());

    // The curtains open, then the overlay goes and the character comes down.
    game->RunSeconds(1.6);
    // The overlay is gone from the tree, not just hidden, so lookups by its path find nothing from
    // here on.
    EXPECT_EQ(game->Find(OverlayPath(1)), nullptr);
    EXPECT_EQ(game->Find(ItemPath(1) + "/mask")->localScale.x, 1);
    // The character is checked two frames later than the overlay's removal, at full scale and in
    // its "down" animation.
    game->Step(2);
    EXPECT_EQ(Item(1).skeleton->node()->localScale.x, 1);
    EXPECT_EQ(Item(1).skeleton->currentAnimationName(), "down");
}

// A new item takes over the running countdown of the item before it, so both pay together once.
// Production is not held here because the payout itself is under test.
TEST_F(Unlocking, ANewlyOpenedItemPaysItsFirstCycleWithThePreviousItem) {
    ProfitItem& first = Item(0);
    ProfitItem& second = Item(1);
    game->TapOrFail(OverlayPath(1) + "/content/openBtn");
    game->RunSeconds(2);
    first.timer = 0.5f;  // mid-cycle when the card closes
    game->TapOrFail(kCard);
    ASSERT_TRUE(second.isOpen);
    EXPECT_FLOAT_EQ(second.timer, first.timer);
    // The item's total time is already that of its own cycle, although the countdown was borrowed
    // from item 0.
    EXPECT_FLOAT_EQ(second.noteTotalTime, second.CurProductTime());
    // Run to item 0's next payout: item 1 pays in the same frame.
    for (int frame = 0; frame < 120 && first.timer > 0; ++frame) game->Step();
    // The loop stops once the countdown has reached 0 but before the payout, which comes with the
    // next frame. Reading the gold here makes the difference exactly one payout of both items.
    const BigNum::Value before = Panel().Gold();
    game->Step();
    const BigNum::Value both = BigNum::Add(first.CurProduct(), second.CurProduct());
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(before, both)));
    // After the shared payout each countdown restarts with the item's own cycle time.
    EXPECT_FLOAT_EQ(first.timer, first.CurProductTime());
    EXPECT_FLOAT_EQ(second.timer, second.CurProductTime());
}

TEST_F(Unlocking, ThereIsNoBuyingWithTooLittleGold) {
    HoldProduction();
    SetGoldAnnounced({1, 0});
    game->TapOrFail(OverlayPath(1) + "/content/openBtn");
    EXPECT_FALSE(View::instance->AnyPanelOpen());
    EXPECT_TRUE(game->Find(OverlayPath(1) + "/content")->activeSelf());
    // The event belongs to the start of an unlock, so a refused tap must not be counted.
    EXPECT_EQ(game->analytics().Count("Track", "UnlockProfit"), 0);
}

// What closing one item's card is expected to do: feature is the number in the "funcUnlock_" key,
// guide the value stored under "guide", and cover the node that lies over the tab until then.
struct TabCard {
    int item;
    int feature;
    int guide;
    const char* cover;
};

// The fixture base already is a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class CardUnlocks : public EconomyGame, public ::testing::WithParamInterface<TabCard> {};

TEST_P(CardUnlocks, ClosingTheCardOpensItsTabAndStartsTheTutorialSegment) {
    const TabCard c = GetParam();
    // Saves the items before this one as open, so that it is the next to buy: for item 2 those are
    // items 0 and 1. The restart makes the game load that state.
    SaveOpenItems(c.item);
    Restart();
    const std::string cover = std::string("Canvas/gamePanel(Clone)/bottom/") + c.cover;
    // Proves that the path is right; otherwise the check for a missing cover at the end would pass
    // with a misspelt name.
    ASSERT_NE(game->Find(cover), nullptr);
    SetGoldAnnounced({1, 20});
    UnlockWithGold(c.item);
    EXPECT_TRUE(Item(c.item).isOpen);
    // For item 2 this reads funcUnlock_100 as 1, then guide as 16, and btnLock_gift is gone.
    EXPECT_EQ(game->SavedInt("funcUnlock_" + std::to_string(c.feature)), 1);
    EXPECT_EQ(game->SavedInt("guide"), c.guide);
    EXPECT_EQ(game->Find(cover), nullptr);
}

INSTANTIATE_TEST_SUITE_P(GiftAndLevelTabs, CardUnlocks,
                         ::testing::Values(TabCard{2, 100, 16, "btnLock_gift"},
                                           TabCard{4, 101, 20, "btnLock_level"}));

TEST_F(Unlocking, ItemsFourAndNineCanBeOpenedByARewardedVideo) {
    SaveOpenItems(4);
    Restart();
    // Item 9 has its video button already now, although item 4 is the next to open.
    for (int id = 0; id < ItemCount(); ++id) {
        const bool ad = game->Find(OverlayPath(id) + "/content/adBtn(Clone)") != nullptr;
        EXPECT_EQ(ad, id == 4 || id == 9) << "item " << id;
    }
    EXPECT_EQ(game->Text(OverlayPath(4) + "/content/adBtn(Clone)/Text"), Model::instance->GetLanguage(341));

    HoldProduction();
    const BigNum::Value gold = Panel().Gold();
    ShowItem(4);
    game->TapOrFail(OverlayPath(4) + "/content/adBtn(Clone)");
    ASSERT_EQ(game->ads().Count("ShowRewarded", "UnlockProfit"), 1);
    EXPECT_FALSE(View::instance->AnyPanelOpen()) << "nothing happens before the reward";
    // The tap has only requested the video. The reward is what opens the card, and from there the
    // unlock runs as after a purchase, except for the payment.
    game->ads().FireReward();
    game->Step();
    ASSERT_TRUE(View::instance->IsOpen(View::instance->profilePanel->root.get()));
    EXPECT_EQ(game->analytics().Count("Track", "WatchAds"), 1);
    EXPECT_EQ(game->analytics().Find("Track", "WatchAds")[0].properties["Pos"], "UnlockProfit");
    EXPECT_EQ(game->SavedInt("ads"), 1);
    game->RunSeconds(2);
    game->TapOrFail(kCard);
    EXPECT_TRUE(Item(4).isOpen);
    EXPECT_EQ(Item(4).CurLv(), 1);
    EXPECT_TRUE(SameBig(Panel().Gold(), gold)) << "an ad unlock spends no gold";
}

// The video is requested first, then the item is bought with gold, and the reward arrives while
// the card of that purchase is up. It must neither raise the level to 2 nor leave a second card
// open.
TEST_F(Unlocking, ALateRewardAfterABuyOpensNothingTwice) {
    SaveOpenItems(4);
    Restart();
    SetGoldAnnounced({1, 20});
    ShowItem(4);
    game->TapOrFail(OverlayPath(4) + "/content/adBtn(Clone)");
    game->TapOrFail(OverlayPath(4) + "/content/openBtn");
    game->ads().FireReward();
    game->RunSeconds(2);
    game->TapOrFail(kCard);
    EXPECT_EQ(Item(4).CurLv(), 1);
    EXPECT_FALSE(View::instance->AnyPanelOpen());
}

TEST_F(Unlocking, TheCardGoesOnceEveryItemIsOpenAndIsNotBuiltAgain) {
    // Leaves just the last item closed, so the next unlock is the final one.
    SaveOpenItems(ItemCount() - 1);
    Restart();
    ASSERT_NE(View::instance->profilePanel, nullptr);
    SetGoldAnnounced({1, 40});
    UnlockWithGold(ItemCount() - 1);
    EXPECT_TRUE(Item(ItemCount() - 1).isOpen);
    game->Step(2);
    EXPECT_EQ(game->Find(kCard), nullptr);
    // The pointer is cleared along with the node, so code that runs after the last unlock must
    // allow for a null profilePanel.
    EXPECT_EQ(View::instance->profilePanel, nullptr);
    Restart();
    EXPECT_EQ(game->Find(kCard), nullptr);
    EXPECT_EQ(View::instance->profilePanel, nullptr);
}

}  // namespace
