// The prize wheel played as a player does: the free spin of the day, video spins, the cool-down and its
// countdown, time away, and a tab switch in the middle of a spin.
#include <limits>
#include <map>
#include <vector>

#include "ChestsGame.h"

namespace {

using PrizeWheel = ChestsGame;

// Builds a rate table keyed 0, 1, 2 and so on, in the order of the weights. The award {1, 10} is
// the same in each entry, so a draw from it depends on the weights alone.
std::map<int, IncomeRate> Weights(const std::vector<int>& probs) {
    std::map<int, IncomeRate> rates;
    for (int k = 0; k < static_cast<int>(probs.size()); ++k)
        rates[k] = IncomeRate{k, {1, 10}, probs[static_cast<size_t>(k)]};
    return rates;
}

TEST(WheelDraw, PicksTheSlotWhoseWindowHoldsTheNumber) {
    const auto even = Weights({10, 10, 10, 10, 10, 10});
    // Windows start at 1 and include their upper end: with six weights of 10, slot 0 holds 1..10,
    // slot 1 holds 11..20 and slot 5 starts at 51. The total is 60, so 59 is the highest number
    // tried.
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {10, 0}, {11, 1}, {50, 4}, {51, 5}, {59, 5}};
    for (const auto& [a, slot] : cases) EXPECT_EQ(LotteryPanel::PickSlot(even, a), slot) << "a = " << a;
    // A last slot of weight 1 is never drawn: a stops one short of the total.
    const auto light = Weights({10, 10, 10, 10, 10, 1});
    // The weights add up to 51, so a runs to 50, and 50 still falls in slot 4's window of 41..50.
    for (int a = 1; a <= 50; ++a) EXPECT_NE(LotteryPanel::PickSlot(light, a), 5) << "a = " << a;
    // The turn is whole rounds plus the slot's share of a circle: 2 * 360 = 720 for slot 0, and 5
    // * 360 / 6 = 300 more for slot 5.
    EXPECT_FLOAT_EQ(LotteryPanel::TurnFor(0, 6, 2), 720);
    EXPECT_FLOAT_EQ(LotteryPanel::TurnFor(5, 6, 2), 1020);
}

TEST_F(PrizeWheel, TheFreeSpinOfTheDayPaysThenCoolsDownAndLaterSpinsNeedAVideo) {
    EventLog<int> started(EventName::LotteryStarted);
    LotteryPanel& wheel = Wheel();
    // Set before the spin because the payment stores this value as the cool-down; 60 lets the test
    // play the countdown to its end.
    wheel.drawCD = 60;
    // The wallet is compared exactly after the spin, so no other income may reach it in between.
    HoldProduction();
    EXPECT_TRUE(game->SavedBool("lotteryFree")) << "a new day gives a free spin";
    game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
    game->RunSeconds(0.4);
    EXPECT_TRUE(View::instance->IsOpen(wheel.transform.get()));
    EXPECT_EQ(wheel.btnText->text, "领取");
    // Gold prizes show the income of their seconds.
    for (int k = 0; k < LotteryPanel::kSlots; ++k) {
        const IncomeRate& rate = Model::instance->incomeRateDic.at(k);
        // award[0] == 2 marks a gold prize, whose award[1] is seconds of income; the other prizes
        // are paid as award[1] diamonds.
        if (rate.award[0] == 2) {
            EXPECT_EQ(wheel.rewardTexts[static_cast<size_t>(k)]->text,
                      BigNum::Show(Panel().Income(rate.award[1])));
        }
    }

    // Both balances are noted before the tap because the slot is not known until the wheel has
    // drawn it.
    const BigNum::Value gold = Panel().Gold();
    const int diamonds = Panel().Diamond();
    game->TapOrFail(std::string(kWheel) + "/adBtn");
    EXPECT_EQ(game->ads().Count("ShowRewarded"), 0) << "the free spin plays no video";
    EXPECT_TRUE(wheel.isRunning);
    ASSERT_EQ(started.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(started.calls[0]), 1);
    game->RunSeconds(1);
    game->Tap(std::string(kWheel) + "/adBtn");
    EXPECT_EQ(started.calls.size(), 1u) << "a tap while spinning is ignored";
    // Together with the second above this makes 3.1 seconds, enough for the spin to end and pay,
    // but too short for the new cool-down to lose its first second.
    game->RunSeconds(2.1);
    EXPECT_FALSE(wheel.isRunning);
    EXPECT_FLOAT_EQ(wheel.plate->localRotation, wheel.angle) << "the plate stops on the drawn slot";
    EXPECT_FLOAT_EQ(wheel.angle, LotteryPanel::TurnFor(wheel.rewardIndex, 6, 2));
    // The draw is left random, so the expected payment is looked up from the slot the wheel
    // reports.
    const IncomeRate& won = Model::instance->incomeRateDic.at(wheel.rewardIndex);
    if (won.award[0] == 2) {
        EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, Panel().Income(won.award[1]))))
            << "gold by income";
    } else {
        EXPECT_EQ(Panel().Diamond(), diamonds + won.award[1]);
    }
    EXPECT_FALSE(game->SavedBool("lotteryFree"));
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 60);
    EXPECT_FALSE(wheel.btn->interactable);
    EXPECT_EQ(game->analytics().Count("Track", "WatchAds"), 0);
    EXPECT_TRUE(View::instance->rewardPanel->IsOpen()) << "paid through the reward popup";
    Confirm();

    // The countdown: 00:00:59 after the first tick, 00:00:02 also in the last second, then ready for a video.
    game->RunSeconds(1.02);
    EXPECT_EQ(wheel.coolingTimeText->text, "00:00:59");
    // The extra 0.02 of the wait before keeps each later check just behind a tick: 60 falls to 59,
    // 57 more seconds leave 2, then 1, then 0.
    game->RunSeconds(57);
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 2);
    EXPECT_EQ(wheel.coolingTimeText->text, "00:00:02");
    game->RunSeconds(1);
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 1);
    EXPECT_EQ(wheel.coolingTimeText->text, "00:00:02");
    game->Tap(std::string(kWheel) + "/adBtn");
    EXPECT_EQ(started.calls.size(), 1u) << "a tap while cooling is ignored";
    game->RunSeconds(1);
    EXPECT_TRUE(wheel.btn->interactable);
    // The label differs from the free spin's, and the ad image at full scale goes with it: from
    // here on a spin needs a video.
    EXPECT_EQ(wheel.btnText->text, "免费领取");
    EXPECT_EQ(wheel.adImg->localScale.x, 1);

    // With no video ready the tap must end in the banner alone and leave the button usable, since
    // the next tap has to work without another wait.
    game->ads().rewardedReady = false;
    game->TapOrFail(std::string(kWheel) + "/adBtn");
    game->RunSeconds(0.3);
    EXPECT_FALSE(wheel.isRunning) << "no video, no spin";
    EXPECT_EQ(game->Text("Canvas/promptBanner(Clone)/des"), Model::instance->GetLanguage(344));
    game->ads().rewardedReady = true;
    game->TapOrFail(std::string(kWheel) + "/adBtn");
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "Wheel");
    // The tap only starts the video. The spin waits for its reward, which the test fires by hand
    // before it steps the game.
    game->ads().FireReward();
    game->Step();
    EXPECT_TRUE(wheel.isRunning);
    ASSERT_NE(game->analytics().Last("Track", "WatchAds"), nullptr);
    EXPECT_EQ(game->analytics().Last("Track", "WatchAds")->properties["Pos"], "Wheel");
}

// Time away below 0 counts as 0, and the result never drops under 0. The stored cool-down is cut
// to drawCD before the subtraction: cd * 10 with 10 seconds away gives cd - 10, where cutting
// afterwards would give cd. The rows that start from 300 rely on drawCD being at least 300.
TEST_F(PrizeWheel, TimeAwayLowersTheCoolDownWithinZeroAndAWholeCoolDown) {
    LotteryPanel& wheel = Wheel();
    const int cd = wheel.drawCD;
    ASSERT_GT(cd, 0);
    struct Case {
        const char* what;
        int coolDown;
        int away;
        int left;
    };
    const Case cases[] = {
        {"a clock set back", 300, -1000, 300},
        {"a short absence", 300, 100, 200},
        {"an absence past the end", 300, 7200, 0},
        {"an older save's negative cool-down", -3600, 7200, 0},
        {"the longest absence", 300, std::numeric_limits<int>::max(), 0},
        {"the longest absence on a negative cool-down", -3600, std::numeric_limits<int>::max(), 0},
        {"a cool-down longer than a whole one reads as one", cd * 10, 10, cd - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wheel.SetCoolingTime(c.coolDown);
        // Broadcasting the event directly allows values a real absence can hardly give. The
        // largest int taken from -3600 would overflow a plain int subtraction.
        EventCenter::Broadcast<int>(EventName::OffLineTime, c.away);
        EXPECT_EQ(game->SavedInt("incomeCoolingTime"), c.left);
    }
    // The same rule once more through the game's own absence: 7200 seconds are far more than the
    // 300 left.
    wheel.SetCoolingTime(300);
    game->Away(7200);
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 0);
    game->TapOrFail("Canvas/offlinePanel(Clone)/closeBtn");  // the offline window comes first
    game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
    game->RunSeconds(0.4);
    EXPECT_TRUE(wheel.btn->interactable) << "a cool-down run out is ready";
}

// One start with the clock at 2100 must not lock the wheel or end the daily resets: back on today's date
// the wheel cools down as usual and the next date gives a free spin again, each date once.
TEST_F(PrizeWheel, AStartIn2100ThenBackToTodayKeepsTheWheelAndTheDailyResets) {
    // Closed, then started again at `when`: the time between is time away.
    const auto startAt = [this](const eng::DateTime& when) {
        // The pause has to come before the clock moves, so that the game is left at the old time
        // and the jump counts as time away.
        game->Pause();
        game->SetClock(when);
        Restart();
        // Not every start shows the offline window, for instance after a step back in time, so it
        // is closed only if found.
        if (game->Find("Canvas/offlinePanel(Clone)")) game->TapOrFail("Canvas/offlinePanel(Clone)/closeBtn");
    };
    const auto spin = [this] {
        game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
        game->RunSeconds(0.4);
        game->TapOrFail(std::string(kWheel) + "/adBtn");
        // Longer than the spin itself, so the reward popup is up when Confirm is called.
        game->RunSeconds(3.5);
        Confirm();
        game->TapOrFail(std::string(kWheel) + "/closeBtn");
        game->RunSeconds(0.5);
    };
    // The first start sets the date. The second comes an hour later with no cool-down running,
    // where an unchecked subtraction would store -3600.
    startAt({2027, 1, 10, 10, 0, 0});
    startAt({2027, 1, 10, 11, 0, 0});
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 0) << "an hour away ends no cool-down below 0";
    startAt({2100, 1, 1, 10, 0, 0});
    const int cd = Wheel().drawCD;
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 0);
    // The day is stored as year * 10000 + month * 100 + day.
    EXPECT_EQ(game->SavedInt("nowDayTime"), 21000101);
    EXPECT_TRUE(game->SavedBool("lotteryFree"));
    spin();
    EXPECT_FALSE(game->SavedBool("lotteryFree"));
    // The cool-down starts at the payment and already ticks during the closing waits of spin(),
    // hence the tolerance of 2 seconds.
    EXPECT_NEAR(game->SavedInt("incomeCoolingTime"), cd, 2) << "a whole cool-down, counting down";

    struct Step {
        const char* what;
        eng::DateTime start;
        int dayKey;
        bool freeSpin;
    };
    // The rows run in order on one save, each building on the one before. The stored day returns
    // from 21000101 to 20270110, yet stays at 20270111 when the clock goes back by a single day.
    // Only 20270111 is a date not yet paid, so only that row gives a free spin.
    const Step steps[] = {
        {"back to today: the clock error is mended, no new free spin",
         {2027, 1, 10, 12, 0, 0},
         20270110,
         false},
        {"2100 once more: that date was paid already", {2100, 1, 1, 11, 0, 0}, 21000101, false},
        {"today again", {2027, 1, 10, 13, 0, 0}, 20270110, false},
        {"the next date", {2027, 1, 11, 9, 0, 0}, 20270111, true},
        {"a day back", {2027, 1, 10, 14, 0, 0}, 20270111, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each start, so a true flag afterwards can only come from that start.
        game->SetSavedBool("lotteryFree", false);
        startAt(s.start);
        EXPECT_EQ(game->SavedInt("nowDayTime"), s.dayKey);
        EXPECT_EQ(game->SavedBool("lotteryFree"), s.freeSpin);
        const int left = game->SavedInt("incomeCoolingTime");
        EXPECT_GE(left, 0);
        // Going back from 2100 makes the time away hugely negative; it must not stretch the wait
        // beyond one whole cool-down.
        EXPECT_LE(left, cd);
    }
    // The cool-down runs out in play and the wheel takes a spin.
    game->RunSeconds(cd + 2);
    // The loop left at most cd seconds, so cd + 2 is enough whichever value the last row ended
    // with.
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), 0);
    game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
    game->RunSeconds(0.4);
    EXPECT_TRUE(Wheel().btn->interactable);
}

// The spin belongs to the wheel and not to its visible window: closing the window halfway must
// neither lose the prize, pay it twice nor leave isRunning set, which would block later spins.
TEST_F(PrizeWheel, ATabSwitchMidSpinHidesTheWheelWhichStillPaysOnceAndSpinsAgainLater) {
    EventLog<int> started(EventName::LotteryStarted);
    LotteryPanel& wheel = Wheel();
    game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
    game->RunSeconds(0.4);
    HoldProduction();
    const BigNum::Value gold = Panel().Gold();
    const int diamonds = Panel().Diamond();
    game->TapOrFail(std::string(kWheel) + "/adBtn");
    game->RunSeconds(1);
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/shop");
    game->RunSeconds(0.4);
    EXPECT_FALSE(View::instance->IsOpen(wheel.transform.get())) << "the tab closed the wheel";
    // The spin has now had 3.4 seconds in all, most of them hidden, which is enough for it to end.
    game->RunSeconds(2);
    EXPECT_FALSE(wheel.isRunning);
    const IncomeRate& won = Model::instance->incomeRateDic.at(wheel.rewardIndex);
    if (won.award[0] == 2)
        EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, Panel().Income(won.award[1]))));
    else
        EXPECT_EQ(Panel().Diamond(), diamonds + won.award[1]);
    // An exact match holds only while less than a second has passed since the payment; a longer
    // wait above would let the countdown tick.
    EXPECT_EQ(game->SavedInt("incomeCoolingTime"), wheel.drawCD);
    Confirm();

    // Once cooled down the wheel spins again.
    game->Away(wheel.drawCD + 10);
    game->TapOrFail("Canvas/offlinePanel(Clone)/closeBtn");  // the offline window comes first
    game->TapOrFail("Canvas/gamePanel(Clone)/bottom/shop");
    game->TapOrFail("Canvas/gamePanel(Clone)/top/lotteryBtn");
    game->RunSeconds(0.4);
    game->TapOrFail(std::string(kWheel) + "/adBtn");
    // The day's free spin is used up, so this one starts only after the video's reward. The log
    // then holds two starts, one for each spin.
    game->ads().FireReward();
    game->Step();
    EXPECT_TRUE(wheel.isRunning);
    EXPECT_EQ(started.calls.size(), 2u);
}

TEST_F(PrizeWheel, TheWheelButtonBeckonsEveryFifteenSecondsWhileTheWheelIsReady) {
    eng::Node* button = Panel().lotteryBtn.get();
    EXPECT_FLOAT_EQ(button->sizeDelta.x, 154);
    // A little past the 15 second mark, to catch the button while it is still growing from its
    // resting width of 154.
    game->RunSeconds(15.3);
    EXPECT_GT(button->sizeDelta.x, 160) << "it grows";
    // At 20.3 seconds the movement is over and the next one, due at 30, has not begun.
    game->RunSeconds(5);
    EXPECT_FLOAT_EQ(button->sizeDelta.x, 154) << "and settles";
    // 100 seconds outlast the wait that follows, so the wheel is still cooling when the width is
    // read.
    Wheel().SetCoolingTime(100);
    game->RunSeconds(15.3);
    EXPECT_FLOAT_EQ(button->sizeDelta.x, 154) << "not while cooling";
}

}  // namespace
