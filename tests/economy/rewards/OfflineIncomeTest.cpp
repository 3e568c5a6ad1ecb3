// Offline income played on the real game: leaving, coming back, collecting or doubling by video.
#include <string>

#include "RewardsGame.h"
#include "economy/rewards/OfflinePanel.h"

namespace {

// Sends the running game away for a number of seconds, then checks the window, the event and the
// gold that the return leaves behind. Each test reads its expected amounts from the live panel and
// the config, so retuned prices do not break it. Gold is compared exactly, which is why production
// is held before it is read and held again after a restart.
class OfflineIncome : public RewardsGame {
  protected:
    void SetUp() override {
        RewardsGame::SetUp();
        StartWithOpenItems(5);
        // Must come last: StartWithOpenItems restarts the game, and the quit test below likewise
        // holds production anew after a restart.
        HoldProduction();
    }
    // Overwrites one config value in the live model as text, the way the table holds it. The key
    // must already exist, because the result of the lookup is used directly.
    void SetGlobal(const std::string& key, const std::string& value) {
        Model::instance->globalDic.find(key)->second.param1 = value;
    }
    // Looked up afresh on each call, so it gives null once the window has gone.
    eng::Node* Window() const { return game->Find(kWindow); }
    static constexpr const char* kWindow = "Canvas/offlinePanel(Clone)";
};

TEST_F(OfflineIncome, NothingIsPaidUntilTheTutorialHasPassedStep18) {
    // Lowers the step 20 set by the fixture to the last one that still blocks the offer; two hours
    // away would otherwise open the window.
    game->SetSavedInt("guide", 18);
    EventLog<int> away(EventName::OffLineTime);
    game->Away(7200);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(away.calls.empty());
}

TEST_F(OfflineIncome, ShortAbsencesOpenNoWindowButStillReportTheirSeconds) {
    const int min = Model::instance->GlobalInt("offlineIncomeMin");
    EventLog<int> away(EventName::OffLineTime);
    // One second under the configured minimum is the longest absence that must stay silent.
    game->Away(min - 1);
    EXPECT_EQ(Window(), nullptr);
    ASSERT_EQ(away.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(away.calls[0]), min - 1);
}

TEST_F(OfflineIncome, TwoHoursAwayShowUncappedAndPayTheCappedHour) {
    SetGlobal("offlineIncomeMax", "3600");
    // The expected pay is worked out for 3600 s although the absence is 7200 s: the time line
    // shows 02:00:00, while the gold line and the payment stop at the cap.
    const BigNum::Value hour = Panel().Income(3600);
    game->Away(7200);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(View::instance->offlinePanel->offlineTime, 7200);
    EXPECT_EQ(game->Text(std::string(kWindow) + "/des"),
              Model::instance->GetLanguage(169) + "\n<color=red>02:00:00</color>");
    EXPECT_EQ(game->Text(std::string(kWindow) + "/gold"), "+" + BigNum::Show(hour));
    EXPECT_EQ(game->Text(std::string(kWindow) + "/title"), Model::instance->GetLanguage(167));
    // Read with the window already open, so the difference after the tap is the payment of the
    // close button alone.
    const BigNum::Value gold = Panel().Gold();
    game->TapOrFail(std::string(kWindow) + "/closeBtn");
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, hour)));
    game->Step();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(View::instance->offlinePanel, nullptr);
}

TEST_F(OfflineIncome, TheVideoPaysExactlyTheFactorThroughTheRewardPopupAndNothingElse) {
    game->Away(3000);
    // Kept before the tap, because the panel is gone once the video has paid.
    const BigNum::Value offered = View::instance->offlinePanel->income;
    const BigNum::Value gold = Panel().Gold();
    game->TapOrFail(std::string(kWindow) + "/adBtn");
    EXPECT_EQ(game->ads().lastPlacement(eng::AdKind::Rewarded), "Offline");
    // The tap only starts the video; gold moves when the reward fires.
    EXPECT_TRUE(SameBig(Panel().Gold(), gold));
    game->ads().FireReward();
    game->Step();
    // The factor replaces the plain offer and is not added to it: with a factor of 3, an offer of
    // 100 would add 300, not 400.
    const BigNum::Value paid = BigNum::Multiply(offered, Model::instance->GlobalFloat("offlineIncomeAd"));
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, paid)));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(game->SavedInt("ads"), 1);
    game->RunSeconds(0.3);
    EXPECT_EQ(game->Text(std::string(kReward) + "/reward_0/gold/Text"), "+" + BigNum::Show(paid));
    game->TapOrFail(std::string(kReward) + "/confrim");
    // Confirming the popup must leave the gold as it was, since the amount was credited when the
    // popup opened.
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, paid)));
}

TEST_F(OfflineIncome, WithoutAVideoTheWindowStaysAndNothingIsPaid) {
    game->Away(3000);
    game->ads().rewardedReady = false;
    const BigNum::Value gold = Panel().Gold();
    game->TapOrFail(std::string(kWindow) + "/adBtn");
    // A whole second is played, so that a late close or payment would show too.
    game->RunSeconds(1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(SameBig(Panel().Gold(), gold));
}

TEST_F(OfflineIncome, OnlyMoreThan600SecondsAwayStartTheInterstitialOffer) {
    // Both sides of the limit, the shorter first: 600 must leave no interstitial panel, and after
    // 601 one would still be there to spoil that check.
    for (const int seconds : {600, 601}) {
        SCOPED_TRACE(seconds);
        game->Away(seconds);
        ASSERT_NE(Window(), nullptr);
        game->TapOrFail(std::string(kWindow) + "/closeBtn");
        game->Step();
        EXPECT_EQ(game->Find("Canvas/intersPanel(Clone)") != nullptr, seconds > 600);
    }
}

// The offer stays until it is collected: a second return adds its time to the window still open.
TEST_F(OfflineIncome, ASecondReturnAddsItsTimeToTheOfferStillOpen) {
    EventLog<int> away(EventName::OffLineTime);
    game->Away(1000);
    eng::Node* first = Window();
    ASSERT_NE(first, nullptr);
    game->Away(2000);
    EXPECT_EQ(Window(), first) << "the same window";
    EXPECT_EQ(game->Text(std::string(kWindow) + "/des"),
              Model::instance->GetLanguage(169) + "\n<color=red>00:50:00</color>");
    // Income is worked out on the summed 1000 + 2000 = 3000 s, the 50 minutes shown above.
    EXPECT_TRUE(SameBig(View::instance->offlinePanel->income, Panel().Income(3000)));
    ASSERT_EQ(away.calls.size(), 2u);
    EXPECT_EQ(std::get<0>(away.calls[1]), 2000) << "the cool-downs hear each absence once";
}

// A game quit with the window open (no tap) offers it again at the next start, with the new absence added,
// and a collected offer never comes back.
TEST_F(OfflineIncome, AQuitWithTheWindowOpenOffersItAgainAtTheNextStartPaidOnce) {
    game->Away(7200);
    ASSERT_NE(Window(), nullptr);
    game->RunSeconds(25);  // the moment last seen moves on meanwhile: the play is no time away
    Restart();
    HoldProduction();
    ASSERT_NE(Window(), nullptr) << "the offer is back";
    const int offered = View::instance->offlinePanel->offlineTime;
    EXPECT_GE(offered, 7200);
    // If the 25 s of play had counted as absence, the offer would be at least 7225 s and fail this
    // limit of 7220.
    EXPECT_LT(offered, 7200 + 20) << "only the seconds of the restart were added";
    game->Pause();
    game->JumpClock(600);  // ten minutes closed
    Restart();
    HoldProduction();
    ASSERT_NE(Window(), nullptr);
    // Only a lower limit, because the restart may add seconds of its own to the 600.
    EXPECT_GE(View::instance->offlinePanel->offlineTime, offered + 600);
    const BigNum::Value gold = Panel().Gold();
    const BigNum::Value income = View::instance->offlinePanel->income;
    game->TapOrFail(std::string(kWindow) + "/closeBtn");
    EXPECT_TRUE(SameBig(Panel().Gold(), BigNum::Add(gold, income)));
    game->Step();
    Restart();
    EXPECT_EQ(Window(), nullptr) << "paid once";
    // With the stored time back at zero, a later start has nothing left to offer.
    EXPECT_EQ(game->SavedInt("offlinePendingTime"), 0);
}

}  // namespace
