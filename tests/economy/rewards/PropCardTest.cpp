// Prop cards played on the real game: the inventory, using cards, the timed buffs and their badges.
#include <string>
#include <vector>

#include "RewardsGame.h"
#include "economy/rewards/ProfitBuffItem.h"
#include "engine/ui/Text.h"

namespace {

using PropCards = RewardsGame;

// Cards keep the order they were given, so card 11 sits in slot 0 and card 0 in slot 1. The count
// on the main screen adds up copies, not slots: 1 + 3 = 4.
TEST_F(PropCards, UsingTheLastCopyDropsItsSlotAndUsingOneOfThreeLeavesTwo) {
    StartWithOpenItems(5);
    Give(11);    // item 1's income card, one copy
    Give(0, 3);  // item 0's level card, three copies
    EXPECT_EQ(Cards().GetPropTotalCount(), 4);
    EXPECT_EQ(Panel().propCountText->text, "4");
    EventLog<int> common(EventName::UseCommonCard);
    OpenCards();
    ASSERT_EQ(Cards().ItemList.size(), 2u);
    EXPECT_EQ(Cards().prop.id, 11) << "slot 0 is selected on opening";
    EXPECT_EQ(game->Text(std::string(kCards) + "/buffText"), Model::instance->GetLanguage(176));
    EXPECT_EQ(game->Find(Slot(1) + "/card/redImg")->localScale.x, 1) << "three copies show their count";
    EXPECT_EQ(game->Text(Slot(1) + "/card/redText"), "3");

    // Using card 11 empties slot 0, the list closes up and the selection falls on card 0. The next
    // UseSelected therefore acts on card 0 without a tap on any slot.
    UseSelected();
    EXPECT_EQ(common.calls.size(), 1u);
    ASSERT_EQ(Cards().ItemList.size(), 1u) << "the last copy took its slot with it";
    EXPECT_EQ(Cards().prop.id, 0) << "slot 0 is selected again";
    EXPECT_EQ(Owned(11), 0);

    // The level is read before the use because the card adds its param to whatever level the item
    // has. Two of three copies remain, so the slot stays and only its count changes.
    const int level = Item(0).CurLv();
    UseSelected();
    EXPECT_EQ(Item(0).CurLv(), level + Model::instance->treasureChestPropDic.at(0).param);
    EXPECT_EQ(Owned(0), 2);
    EXPECT_EQ(game->Text(std::string(kCards) + "/card/redImg/redText"), "2");
    EXPECT_EQ(Panel().propCountText->text, "2");
    EXPECT_EQ(common.calls.size(), 2u);
}

TEST_F(PropCards, ACastleLevelCardRaisesOnlyTheOpenItemsAndShowsTheLowestLevelBeforeAndAfter) {
    StartWithOpenItems(5);
    Give(40);  // every item: +param levels, a rare card
    const int param = Model::instance->treasureChestPropDic.at(40).param;
    // Read before the card is used. Item 2 is open and gains levels below, yet its saved cost base
    // must come out the same.
    const BigNum::Value costBase = game->SavedBigNum("profitItemUpLvCost_2");
    EventLog<int> luxury(EventName::UseLuxuryCard);
    EventLog<int, int> upLv(EventName::UpLv);
    EventLog<int, int> levelUps(EventName::ProfitLevelUp);
    OpenCards();
    // The tap is made directly instead of through UseSelected, which would close the popup before
    // its texts could be read.
    game->TapOrFail(std::string(kCards) + "/btn");
    game->RunSeconds(0.6);
    // The lowest level is taken over all items, so the locked ones make it 0 although the five
    // open items stand at 1. The second text is 0 + param, while the open items really reach 1 +
    // param.
    EXPECT_EQ(game->Text(std::string(kUseShow) + "/rewardLevel/rewardLevelText_0"), "lv.0");
    EXPECT_EQ(game->Text(std::string(kUseShow) + "/rewardLevel/rewardLevelText_1"),
              "lv." + std::to_string(param));
    EXPECT_EQ(game->Text(std::string(kUseShow) + "/titleImg/titleText"), Model::instance->GetLanguage(125));
    EXPECT_FALSE(game->Find(std::string(kUseShow) + "/rewardBuff")->activeSelf());
    for (int id = 0; id < ItemCount(); ++id) EXPECT_EQ(Item(id).CurLv(), id < 5 ? 1 + param : 0) << id;
    // UpLv fires once for each open item and not for the locked ones, whereas ProfitLevelUp stays
    // silent throughout.
    EXPECT_EQ(upLv.calls.size(), 5u);
    EXPECT_TRUE(levelUps.calls.empty()) << "a card is no purchase";
    EXPECT_TRUE(SameBig(game->SavedBigNum("profitItemUpLvCost_2"), costBase)) << "the cost base stays";
    EXPECT_EQ(luxury.calls.size(), 1u);
    game->TapOrFail(kUseShow);
    EXPECT_FALSE(View::instance->IsOpen(View::instance->usePropShowPanel->root.get()));
}

TEST_F(PropCards, ACardForALockedItemIsRefusedAndStaysOwned) {
    StartWithOpenItems(5);
    for (int card : {7, 17, 27}) {  // item 7's level, income and discount cards
        SCOPED_TRACE("card " + std::to_string(card));
        Give(card);
        // The logs are created anew in each pass, so every card is checked against empty ones.
        EventLog<int> common(EventName::UseCommonCard);
        EventLog<int, int> upLv(EventName::UpLv);
        OpenCards();
        game->TapOrFail(std::string(kCards) + "/btn");
        game->RunSeconds(0.3);
        EXPECT_EQ(game->Text("Canvas/promptBanner(Clone)/des"), Model::instance->GetLanguage(343));
        EXPECT_EQ(Owned(card), 1);
        EXPECT_TRUE(common.calls.empty());
        EXPECT_TRUE(upLv.calls.empty());
        EXPECT_TRUE(Cards().propBuffDataList.empty());
        EXPECT_FALSE(View::instance->IsOpen(View::instance->usePropShowPanel->root.get()));
        game->TapOrFail(std::string(kCards) + "/closeBtn");
        game->RunSeconds(2);
        // The refused card is still owned. Left in the list, it would stay ahead of the next card,
        // and the next pass would select it again.
        Model::instance->TCHavePropListRemove(0);
    }
}

TEST_F(PropCards, TheSameBuffStacksInTimeIntoOneEntryOneBadgeAndOneDoubling) {
    StartWithOpenItems(5);
    SetParam(10, 60);  // item 0's income card
    Give(10, 2);
    HoldProduction();
    const BigNum::Value income = Item(0).IncomePerSec();
    OpenCards();
    UseSelected();
    // UseSelected lets 0.6 s pass, less than one tick. The buff is already listed, but it has no
    // badge and no factor yet.
    EXPECT_TRUE(Item(0).buffItemList.empty()) << "the effect starts at the first tick";
    EXPECT_TRUE(SameBig(Item(0).tempProduct, {1, 0}));
    game->RunSeconds(1.05);
    ASSERT_EQ(Item(0).buffItemList.size(), 1u);
    EXPECT_TRUE(SameBig(Item(0).tempProduct, {2, 0}));
    EXPECT_TRUE(SameBig(Item(0).IncomePerSec(), BigNum::Multiply(income, 2.f)));
    // With the 0.6 s from UseSelected, 0.6 + 1.05 + 9 = 10.65 s have passed since the use. That
    // makes ten whole ticks, and 60 - 10 = 50.
    game->RunSeconds(9);  // ten ticks so far: 50 s left
    ASSERT_EQ(Cards().propBuffDataList.size(), 1u);
    EXPECT_EQ(Cards().propBuffDataList[0][2], 50);
    // Tapped directly so that the entry can be read before the next tick. The second copy adds its
    // full time to what is left: 50 + 60 = 110.
    game->TapOrFail(std::string(kCards) + "/btn");
    ASSERT_EQ(Cards().propBuffDataList.size(), 1u);
    EXPECT_EQ(Cards().propBuffDataList[0][2], 110);
    game->RunSeconds(0.6);
    game->TapOrFail(kUseShow);
    game->RunSeconds(1);
    EXPECT_EQ(Item(0).buffItemList.size(), 1u);
    EXPECT_TRUE(SameBig(Item(0).tempProduct, {2, 0})) << "stacked in time, not in strength";
    eng::Node* badge = Item(0).buffItemList[0]->root.get();
    EXPECT_EQ(badge->GetSiblingIndex(), 1);
    EXPECT_EQ(badge->anchoredPosition, (eng::Vec2{-455, -27.5f}));
    EXPECT_TRUE(Item(0).buffItemList[0]->spendRT->activeSelf());
    EXPECT_FALSE(Item(0).buffItemList[0]->powerRT->activeSelf());
    // The bar shows the seconds left as a share of 3600, not of the card's own duration.
    EXPECT_FLOAT_EQ(Item(0).buffItemList[0]->spendSlider->value(),
                    static_cast<float>(Cards().propBuffDataList[0][2]) / 3600);

    // About two ticks of the 110 s are already gone by now, so another 110 s takes the buff past
    // its end. With no buff left, the tick stops as well.
    game->RunSeconds(110);
    EXPECT_TRUE(Item(0).buffItemList.empty());
    EXPECT_TRUE(SameBig(Item(0).tempProduct, {1, 0}));
    EXPECT_FALSE(Cards().TickRunning());
}

TEST_F(PropCards, BuffsEndingInOneTickAndAOneSecondBuffLeaveEveryFactorAtExactlyOne) {
    StartWithOpenItems(5);
    SetParam(41, 5);  // every item's income
    SetParam(10, 5);  // item 0's income: shares the castle's badge on item 0
    SetParam(20, 5);  // item 0's discount
    SetParam(21, 1);  // item 1's discount, for one second
    for (int card : {41, 10, 20, 21}) Give(card);
    OpenCards();
    // All four within the same second (each use selects slot 0 again).
    for (int i = 0; i < 4; ++i) Cards().Use();
    // The list keeps one entry per card. Cards 41 and 10 both raise item 0's income, but they are
    // still counted apart here and only share a badge.
    EXPECT_EQ(Cards().propBuffDataList.size(), 4u);
    // The first tick takes the one-second discount from 1 to 0, so it ends before it can show a
    // badge or change the factor. The other three go from 5 to 4.
    game->RunSeconds(1.05);
    EXPECT_TRUE(Item(1).buffItemList.size() == 1 && Item(1).buffItemList[0]->prop.type == 2)
        << "the one-second discount made no badge";
    EXPECT_EQ(Item(1).tempDiscount, 1.f);
    EXPECT_EQ(Item(0).buffItemList.size(), 2u) << "one badge per type";
    // Two income cards act on item 0, but the factor follows the shared badge and is 2, not 4.
    EXPECT_TRUE(SameBig(Item(0).tempProduct, {2, 0}));
    EXPECT_EQ(Item(0).tempDiscount, 0.5f);
    EXPECT_TRUE(SameBig(Item(7).tempProduct, {2, 0})) << "the castle reaches locked items too";

    game->RunSeconds(5);
    for (int id = 0; id < ItemCount(); ++id) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Item(id).buffItemList.empty());
        // Compared exactly on purpose. Cards 41 and 10 end in the same tick and share one
        // doubling, so undoing it once per card would leave 0.5.
        EXPECT_EQ(Item(id).tempProduct, (BigNum::Value{1, 0}));
        EXPECT_EQ(Item(id).tempDiscount, 1.f);
    }
    EXPECT_TRUE(Cards().propBuffDataList.empty());
    EXPECT_FALSE(Cards().TickRunning());
}

}  // namespace
