// The flying box played on the real main screen.
#include <string>

#include "RewardsGame.h"
#include "economy/rewards/FlyBox.h"

namespace {

// Plays the flying box from launch to payment. A launch needs five open items and comes from a
// timer, from a broadcast or from a level button that turns unaffordable. It fixes the gold on
// offer, the box crosses the screen, and a tap or the end of the flight puts it into a wait of one
// minute. A normal box pays on the tap, an ad box after its video.
class FlyingBox : public RewardsGame {
  protected:
    // Looks the box up on each call, so after a restart it gives the one on the new screen.
    static FlyBox& Box() {
        FlyBox* box = FlyBox::Of(View::instance->mainScreen->Find("flyBox(Clone)"));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    static constexpr const char* kBox = "Canvas/gamePanel(Clone)/flyBox(Clone)";
};

TEST_F(FlyingBox, NeverFliesWithFourOpenItemsAndTheFifthPlusAButtonTurningUnaffordableLaunchesIt) {
    StartWithOpenItems(4);
    EXPECT_EQ(game->Find(kBox)->GetSiblingIndex(), FlyBox::kChildPosition);
    // Long enough for the first start at 5 seconds and another one a minute later.
    game->RunSeconds(70);
    EXPECT_FALSE(Box().isShowing);
    EventCenter::Broadcast(EventName::UserShowFlyBox);
    EXPECT_FALSE(Box().isShowing) << "four items are not enough for a broadcast start either";

    // Going from level 0 to 1 opens the fifth item.
    Item(4).SetCurLv(1);
    // Buying a level with exactly its price leaves the button unaffordable.
    SetGoldAnnounced(Item(0).CurUpLvPrice());
    // Gives the button time to notice that the level can be paid, so that buying it is a real
    // change to unaffordable.
    game->RunSeconds(0.25);
    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    EXPECT_TRUE(Box().isShowing);
    EXPECT_TRUE(game->SavedBool("AdFlyBox"));
    EXPECT_EQ(game->SavedInt("flyBoxTime"), 60);
}

TEST_F(FlyingBox, FirstFliesFiveSecondsAfterStartWithTheGoldOfThatMomentAndWaitsAMinuteAfterItsFlight) {
    StartWithOpenItems(5);
    game->RunSeconds(4.8);
    EXPECT_FALSE(Box().isShowing);
    const BigNum::Value minute = Panel().Income(60);
    // 4.8 + 0.3 seconds puts the two checks on either side of the 5 second mark.
    game->RunSeconds(0.3);
    ASSERT_TRUE(Box().isShowing);
    EXPECT_TRUE(SameBig(Box().income, minute));
    Item(0).SetCurLv(Item(0).CurLv() + 100);
    EXPECT_TRUE(SameBig(Box().income, minute)) << "levels bought in flight do not change it";

    // Right to left across the screen, then a minute's wait.
    const float startX = Box().initPos.x;
    game->RunSeconds(1);
    EXPECT_LT(game->Find(kBox)->anchoredPosition.x, startX);
    game->RunSeconds(12);
    EXPECT_FALSE(Box().isShowing);
    EXPECT_TRUE(Box().isCooling);
    game->RunSeconds(50);
    EXPECT_FALSE(Box().isShowing);
    // The flight ended before the wait of 50 seconds began, so with these 15 at least 65 seconds
    // have passed since then.
    game->RunSeconds(15);
    EXPECT_TRUE(Box().isShowing) << "60 s after the flight ended";
}

TEST_F(FlyingBox, ABroadcastStartCancelsThePendingTimer) {
    StartWithOpenItems(5);
    game->RunSeconds(2);
    EventCenter::Broadcast(EventName::UserShowFlyBox);
    ASSERT_TRUE(Box().isShowing);
    game->RunSeconds(3.5);  // past the first 5 s: that start was cancelled, the flight goes on
    // At least a step a frame for 3.5 s (the box is never put back at the edge).
    EXPECT_LT(game->Find(kBox)->anchoredPosition.x, Box().initPos.x - FlyBox::kSpeedX * 90);
}

TEST_F(FlyingBox, AfterThreeNormalBoxesNoAdBoxComesUntilARestart) {
    StartWithOpenItems(5);
    for (int i = 0; i < 60; ++i) {
        // Read before Play, because Play itself may raise the count to 3.
        const bool afterThree = Box().commonBoxCount >= 3;
        Box().Play();
        if (afterThree) {
            EXPECT_FALSE(Box().isAd) << i;
        }
    }
    EXPECT_EQ(Box().commonBoxCount, 3);
    Restart();
    // The count lives in the box and is not saved.
    EXPECT_EQ(Box().commonBoxCount, 0);
}

TEST_F(FlyingBox, ATapOnANormalBoxPaysAMinuteAndHidesItAtOnce) {
    StartWithOpenItems(5);
    HoldProduction();
    Box().commonBoxCount = 3;  // a normal box
    // The box starts at 5 seconds, and 2.5 seconds of flight bring it to where it can be tapped.
    game->RunSeconds(7.5);
    ASSERT_TRUE(Box().isShowing);
    const BigNum::Value gold = Panel().Gold();
    game->TapOrFail(kBox);
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, Box().income)));
    EXPECT_FALSE(Box().isShowing);
    EXPECT_TRUE(Box().isCooling);
    EXPECT_EQ(game->Find(kBox)->anchoredPosition, Box().initPos);
    EXPECT_EQ(game->SavedInt("flyBoxReceiveCount"), 1);
    EXPECT_EQ(game->analytics().Last("Track", "FlyBoxReward")->properties,
              (nlohmann::json{{"Type", "normal"}}));
}

TEST_F(FlyingBox, AnAdBoxPaysFiveMinutesOnlyWhenTheVideoRewards) {
    StartWithOpenItems(5);
    HoldProduction();
    game->RunSeconds(7.5);
    ASSERT_TRUE(Box().isShowing);
    // The kind is read at the tap, so it can still be changed in flight.
    Box().isAd = true;
    const BigNum::Value gold = Panel().Gold();
    game->TapOrFail(kBox);
    EXPECT_FALSE(Box().isShowing) << "hidden before the video plays";
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "FlyBox");
    // Tracked at the tap, whether or not the video is watched to the end.
    EXPECT_EQ(game->analytics().Last("Track", "FlyBoxReward")->properties, (nlohmann::json{{"Type", "ad"}}));
    EXPECT_TRUE(SameBig(Panel().Gold(), gold)) << "nothing before the reward";
    game->ads().FireReward();
    game->Step();
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, BigNum::Multiply(Box().income, 5.f))));
    EXPECT_EQ(game->SavedInt("ads"), 1);
    // The gold arrives in several pieces, but the box counts as received once.
    game->RunSeconds(1);  // the four later fly-ins
    EXPECT_EQ(game->SavedInt("flyBoxReceiveCount"), 1);
}

}  // namespace
