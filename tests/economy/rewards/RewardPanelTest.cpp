// The reward popup played on the real game: what it credits when it opens, what its close plays and runs.
#include <string>
#include <vector>

#include "RewardsGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using RewardPopup = RewardsGame;

TEST_F(RewardPopup, DiamondsAreCreditedAtOpeningAndTheCloseFliesThemInThenRunsTheCallbackOnce) {
    RewardPanel& reward = Reward();
    // Both balances are compared with their values before the opening, so the test does not depend
    // on what the game starts with.
    const int diamonds = game->SavedInt("diamond"), total = game->SavedInt("totalDiamond");
    int called = 0;
    reward.OpenPanel(5, [&] {
        ++called;
        EXPECT_EQ(BurstsInFlight(), 1) << "the fly-in starts before the callback";
    });
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + 5);
    EXPECT_EQ(game->SavedInt("totalDiamond"), total + 5);
    EXPECT_EQ(Panel().diamondText->text, std::to_string(diamonds + 5));
    EXPECT_TRUE(reward.IsOpen());
    // Gives the popup time to open before its texts are read and its button is tapped.
    game->RunSeconds(0.3);
    EXPECT_EQ(game->Text(std::string(kReward) + "/reward_0/diamond/Text"), "+5");
    // A diamond reward uses the first currency slot, with the gold half and the second slot
    // hidden.
    EXPECT_FALSE(game->Find(std::string(kReward) + "/reward_0/gold")->activeSelf());
    EXPECT_FALSE(game->Find(std::string(kReward) + "/reward_1")->activeSelf());
    EXPECT_EQ(game->Text(std::string(kReward) + "/title"), Model::instance->GetLanguage(104));
    EXPECT_EQ(game->Text(std::string(kReward) + "/confrim/Text"), Model::instance->GetLanguage(105));

    game->TapOrFail(std::string(kReward) + "/confrim");
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(reward.IsOpen());
    EXPECT_EQ(game->SavedInt("diamond"), diamonds + 5) << "nothing is credited at the close";
    reward.ClosePanel();  // a second close finds nothing to run
    EXPECT_EQ(called, 1);
}

TEST_F(RewardPopup, TwoGoldRewardsBeforeACloseAreBothCreditedAndPlayTwoFlyInsBeforeTheCallback) {
    RewardPanel& reward = Reward();
    HoldProduction();
    // A value is an amount and a power of 1000, so {2.5, 1} is 2500 and the saved total must be
    // 100 + 250 + 2500 = 2850.
    Panel().SetGold({100, 0});
    int first = 0, second = 0;
    reward.OpenPanel(BigNum::Value{250, 0}, [&] { ++first; });
    reward.OpenPanel(BigNum::Value{2.5f, 1}, [&] {
        ++second;
        // Each opening queues its own burst, though only the latest callback survives to see them.
        EXPECT_EQ(BurstsInFlight(), 2);
    });
    EXPECT_TRUE(SameBig(game->SavedBigNum("gold"), {2850, 0})) << BigNum::Show(game->SavedBigNum("gold"));
    game->RunSeconds(0.3);
    // The text shows the latest reward alone, not the sum of the two.
    EXPECT_EQ(game->Text(std::string(kReward) + "/reward_0/gold/Text"), "+" + BigNum::Show({2.5f, 1}));
    EXPECT_FALSE(game->Find(std::string(kReward) + "/reward_0/diamond")->activeSelf());
    EXPECT_EQ(game->Find(kReward)->GetSiblingIndex(), View::instance->transform->childCount() - 1)
        << "a currency reward is drawn above the other panels";

    game->TapOrFail(std::string(kReward) + "/confrim");
    EXPECT_EQ(first, 0) << "the second reward's callback took the first one's place";
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(SameBig(game->SavedBigNum("gold"), {2850, 0}));
}

TEST_F(RewardPopup, ACardRewardFillsOneSlotPerCardAndOwnsThemAllAtOpening) {
    RewardPanel& reward = Reward();
    // Stops here if the prefab has fewer slots, since the checks below index the cards up to 2.
    ASSERT_EQ(reward.SlotCount(), 3);
    int closed = 0;
    // Ids may come as text or as numbers; they fill the slots in the order given, 41 in slot 0 and
    // 12 in slot 1.
    reward.OpenPanel(std::vector<std::string>{"41", "12"}, [&] { ++closed; });
    EXPECT_EQ(Owned(41), 1);
    EXPECT_EQ(Owned(12), 1);
    EXPECT_EQ(Panel().propCountText->text, "2");
    game->RunSeconds(0.3);
    EXPECT_FALSE(game->Find(std::string(kReward) + "/reward_0")->activeSelf());

    struct Slot {
        int index;
        const char* frame;
        const char* head;
        const char* type;
        const char* caption;
        const char* amount;
    };
    // The number in the picture name is not the card id: card 41 shows card10 and card 12 shows
    // card2.
    const Slot slots[] = {{0, "紫色卡框", "card10", "propType_2", "收益加成", "效果数值：1800"},
                          {1, "卡框", "card2", "propType_2", "收益加成", "效果数值：300"}};
    for (const Slot& s : slots) {
        SCOPED_TRACE("slot " + std::to_string(s.index));
        const RewardPanel::Card& card = reward.cards[s.index];
        EXPECT_TRUE(card.card->activeSelf());
        // Ends the test on an empty sprite before its name is read.
        ASSERT_TRUE(card.frame->sprite);
        EXPECT_EQ(card.frame->sprite->name, s.frame);
        EXPECT_EQ(card.head->sprite->name, s.head);
        EXPECT_EQ(card.type->sprite->name, s.type);
        EXPECT_EQ(card.des->text, s.caption);
        EXPECT_EQ(card.amount->text, s.amount) << "the caption says what the card does, this line how much";
    }
    EXPECT_FALSE(reward.cards[2].card->activeSelf());

    // Captions of the other types.
    reward.OpenPanel(std::vector<int>{30, 20});
    EXPECT_EQ(reward.cards[0].des->text, "等级提升");
    EXPECT_EQ(reward.cards[0].amount->text, "效果数值：50");
    EXPECT_EQ(reward.cards[1].des->text, "升级折扣");
    // Opening over an unclosed card reward does not run the waiting callback. The second opening
    // passes none, yet it still takes the place of the first, so the count stays 0 after the tap
    // as well.
    EXPECT_EQ(closed, 0);
    game->RunSeconds(0.3);
    game->TapOrFail(std::string(kReward) + "/confrim");
    EXPECT_EQ(closed, 0) << "the second card reward replaced the first one's callback";
}

// Unlike two rewards of the same kind, a currency reward and a card reward keep separate
// callbacks, and one close runs both.
TEST_F(RewardPopup, ACardRewardAfterAnUnclosedCurrencyRewardDropsTheFlyInButKeepsItsCallback) {
    RewardPanel& reward = Reward();
    std::vector<std::string> order;
    reward.OpenPanel(10, [&] { order.push_back("diamonds"); });
    reward.OpenPanel(std::vector<int>{5}, [&] {
        order.push_back("cards");
        EXPECT_EQ(BurstsInFlight(), 0) << "the diamond fly-in was dropped";
    });
    game->RunSeconds(0.3);
    game->TapOrFail(std::string(kReward) + "/confrim");
    // The card callback runs first, although the diamonds were opened first.
    EXPECT_EQ(order, (std::vector<std::string>{"cards", "diamonds"}));
    EXPECT_EQ(BurstsInFlight(), 0);
}

TEST_F(RewardPopup, CardsBeyondTheSlotsAreAllOwnedAndIdsThatAreNoCardAreSkippedBeforeAnythingIsPaid) {
    RewardPanel& reward = Reward();
    // Announced before the opening that logs it, as are the two errors further down.
    game->ExpectErrors("cards for 3 slots");
    // Five cards for three slots: the slots show 1, 2 and 3, while both copies of card 4 are owned
    // without being shown.
    reward.OpenPanel(std::vector<int>{1, 2, 3, 4, 4});
    for (int id : {1, 2, 3}) EXPECT_EQ(Owned(id), 1) << id;
    EXPECT_EQ(Owned(4), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(reward.cards[i].head->sprite->name, "card" + std::to_string(i + 1));

    game->ExpectErrors("has no card 99");
    game->ExpectErrors("\"x\" is not a whole number");
    // Bad ids stand on both sides of the good one. Card 7 moves up to slot 0, so a skipped id
    // leaves no gap.
    reward.OpenPanel(std::vector<std::string>{"x", "7", "99"});
    EXPECT_EQ(Owned(7), 1);
    EXPECT_EQ(Owned(99), 0);
    EXPECT_TRUE(reward.cards[0].card->activeSelf());
    EXPECT_EQ(reward.cards[0].head->sprite->name, "card7");
    // Slots 1 and 2 still held cards 2 and 3 from the opening before, so a shorter reward has to
    // hide them.
    EXPECT_FALSE(reward.cards[1].card->activeSelf());
    EXPECT_FALSE(reward.cards[2].card->activeSelf());
}

}  // namespace
