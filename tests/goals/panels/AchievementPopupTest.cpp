// The new-achievement popup (level 1, paid by its tap) and the detail window (the next level, paid by its
// button).
#include <algorithm>

#include "engine/base/Format.h"
#include "tests/goals/panels/GoalsGame.h"

namespace {

// Fixture for both ways an achievement is paid. Tests either raise a row through its event and tap
// the popup, or write the saved level and value directly and claim in the detail window.
class AchievementPopups : public GoalsGame {
  protected:
    // Reaches row 15 (five common chests, 20 diamonds at level 1) and waits for its popup.
    void RaiseRow15() {
        // One event carrying 5 meets the first target of the row in a single step. The level does
        // not rise within the broadcast but when the watch next looks, hence the wait.
        EventCenter::Broadcast(EventName::OpenCommonTreasureChest, 5);
        game->RunSeconds(0.55);
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test would run on without a popup.
        ASSERT_TRUE(Popup().isShowing);
        ASSERT_EQ(Popup().achIndex, 15);
    }
    // An empty list also counts as all rare, so callers check the number of cards as well. An id
    // that is not a number or not in the table throws.
    static bool AllRare(const std::vector<std::string>& ids) {
        return std::all_of(ids.begin(), ids.end(), [](const std::string& id) {
            return Model::instance->treasureChestPropDic.at(std::stoi(id)).quality == 1;
        });
    }
};

TEST_F(AchievementPopups, TheTapPaysOnlyAfterTheEntranceAndOnce) {
    const int diamonds = Panel().Diamond();
    RaiseRow15();
    // The saved mark stands for a reward that is shown but not yet paid. It is written when the
    // popup rises and removed by the tap that pays.
    EXPECT_EQ(game->SavedInt("achievement_pending_15"), 1);
    game->RunSeconds(0.3);
    game->TapOrFail(kPopup);
    game->Step();
    EXPECT_TRUE(Popup().isShowing) << "no close during the entrance";
    EXPECT_EQ(Panel().Diamond(), diamonds);
    // The first tap came 0.3 s into the wait and was ignored. After another 0.4 s the entrance is
    // over and the same tap pays the 20 diamonds and closes the popup.
    game->RunSeconds(0.4);
    game->TapOrFail(kPopup);
    game->Step();
    EXPECT_FALSE(Popup().isShowing);
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
    EXPECT_FALSE(game->HasSaved("achievement_pending_15"));
    EXPECT_EQ(Popup().rewardText->text, "钻石x20");
    EXPECT_TRUE(Row(15).newImg->activeSelf()) << "the badge stays until the list's close button";
}

TEST_F(AchievementPopups, ARestartDuringThePopupShowsItAgainAndPaysOnce) {
    const int diamonds = Panel().Diamond();
    RaiseRow15();
    // The level was already saved as 1 but the reward was not paid, so the new run must bring the
    // popup back without raising the level to 2. After the payment a second restart shows nothing,
    // and the gain stays at 20.
    Restart();
    EXPECT_EQ(Row(15).Ach_level(), 1);
    game->RunSeconds(0.55);
    ASSERT_TRUE(Popup().isShowing);
    EXPECT_EQ(Popup().achIndex, 15);
    TapPopupAway();
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
    EXPECT_EQ(Row(15).Ach_level(), 1) << "shown again, not raised again";
    Restart();
    game->RunSeconds(1.5);
    EXPECT_FALSE(Popup().isShowing);
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
}

TEST_F(AchievementPopups, APassiveBonusShowsOnePlusItsValueAndPaysNothing) {
    // A bonus is stored as the part above one, so 0.5 is shown as x1.5 and also makes the income
    // factor 1.5.
    EditAchievement(5, [](Achievement& a) { a.awardUp[0] = 0.5f; });
    PaidRewards paid;
    paid.Install();
    EventCenter::Broadcast(EventName::StrengthenLevelUp, 10);
    game->RunSeconds(0.55);
    ASSERT_EQ(Popup().achIndex, 5);
    EXPECT_EQ(Popup().rewardText->text, "全体收益x1.5");
    EXPECT_FLOAT_EQ(AchievementPanel::GetAchIncome(), 1.5f) << "the level counts before the tap";
    TapPopupAway();
    // The recorder must stay empty for each kind of payout, since the tap on a passive bonus only
    // closes the popup.
    EXPECT_TRUE(paid.diamonds.empty() && paid.gold.empty() && paid.popupCards.empty() &&
                paid.revealCards.empty());
}

TEST_F(AchievementPopups, CardRewardsGoToThePopupUpToThreeAndToTheRevealBeyond) {
    PaidRewards paid;
    paid.Install();
    // Row 11 pays 1, 2, 3, 3, 5 rare cards; level 4 is made to pay 4.
    EditAchievement(11, [](Achievement& a) { a.awardUp[3] = 4; });
    // Starting at level 2 with a value of 100 makes the next two levels claimable one after the
    // other. The reward of level n is awardUp[n - 1], so the first press pays awardUp[2] = 3 and
    // the second awardUp[3] = 4.
    game->SetSavedInt("achievement_level_11", 2);
    game->SetSavedInt("achievement_value_11", 100);
    Detail().OpenPanel(11, Row(11).achievement);
    Detail().OnBtn();  // level 3: three cards
    Detail().OnBtn();  // level 4: four cards
    ASSERT_EQ(paid.popupCards.size(), 1u);
    EXPECT_EQ(paid.popupCards[0].size(), 3u);
    EXPECT_TRUE(AllRare(paid.popupCards[0]));
    ASSERT_EQ(paid.revealCards.size(), 1u);
    EXPECT_EQ(paid.revealCards[0].size(), 4u);
    EXPECT_TRUE(AllRare(paid.revealCards[0]));
}

TEST_F(AchievementPopups, ABundlePaysTwelveByTheLuxuryWeightsFromThePopupAndTenRareFromTheWindow) {
    PaidRewards paid;
    paid.Install();
    // Only the award type is changed, so row 15 is still reached by five chests but now pays a
    // bundle of cards.
    EditAchievement(15, [](Achievement& a) { a.awardType = 5; });
    RaiseRow15();
    TapPopupAway();
    ASSERT_EQ(paid.revealCards.size(), 1u);
    EXPECT_EQ(paid.revealCards[0].size(), 12u);
    // Far above the next target, so the second level can be claimed at once. The popup's twelve
    // cards are drawn by weight and only counted, while the ten from the window must all be rare.
    game->SetSavedInt("achievement_value_15", 1000);
    Detail().OpenPanel(15, Row(15).achievement);
    Detail().OnBtn();
    ASSERT_EQ(paid.revealCards.size(), 2u);
    EXPECT_EQ(paid.revealCards[1].size(), 10u);
    EXPECT_TRUE(AllRare(paid.revealCards[1]));
}

TEST_F(AchievementPopups, AGoldRewardPaysTheIncomeOfItsSeconds) {
    PaidRewards paid;
    paid.Install();
    HoldProduction();
    // The expected sum is worked out before the event, from the income at that moment, and
    // compared with what the tap hands over.
    const BigNum::Value expected = Panel().Income(1800);
    EventCenter::Broadcast(EventName::BuyHourIncome, 1);  // row 17: 1800 s of income
    game->RunSeconds(0.55);
    ASSERT_EQ(Popup().achIndex, 17);
    TapPopupAway();
    ASSERT_EQ(paid.gold.size(), 1u);
    EXPECT_TRUE(SameBig(paid.gold[0], expected));
}

TEST_F(AchievementPopups, TheDetailWindowShowsTheLevelsAndClaimsTheNext) {
    // Five different rewards make each text show which level it was read from. With equal values a
    // mix-up of the current and the next level would go unnoticed.
    EditAchievement(15, [](Achievement& a) { a.awardUp = {10, 20, 30, 40, 50}; });
    const std::string& goal = Model::instance->GetLanguage(Row(15).achievement.goal);
    struct Case {
        int level, value;
        const char* now;
        std::string nextTarget;
        const char* nextReward;
        const char* button;
        // The status is -1 while the target is not met, 0 when the next level can be claimed, and
        // 1 at the top level. At level 2 the target is 50, so a value of 50 gives 0 and 49 gives
        // -1.
        int btnStatus;
    };
    const Case cases[] = {
        {0, 0, "无", eng::Format(goal, 5), "钻石x10", "升级", -1},
        {2, 50, "钻石x20", eng::Format(goal, 50), "钻石x30", "升级", 0},
        {2, 49, "钻石x20", eng::Format(goal, 50), "钻石x30", "升级", -1},
        {5, 500, "钻石x50", "已满级", "已满级", "关闭", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        game->SetSavedInt("achievement_level_15", c.level);
        game->SetSavedInt("achievement_value_15", c.value);
        Detail().OpenPanel(15, Row(15).achievement);
        EXPECT_EQ(Detail().nowRewardInfoText->text, c.now);
        EXPECT_EQ(Detail().nextTargetInfoText->text, c.nextTarget);
        EXPECT_EQ(Detail().nextRewardInfoText->text, c.nextReward);
        EXPECT_EQ(Detail().btnText->text, c.button);
        EXPECT_EQ(Detail().btnStatus, c.btnStatus);
        EXPECT_EQ(Detail().nowInfoText->text, c.level == 0 ? "???" : Model::instance->GetLanguage(915));
        EXPECT_EQ(Detail().sliderText->text,
                  std::to_string(c.value) + "/" + std::to_string(Row(15).Ach_target()));
        Detail().ClosePanel();
    }
    // Level 2 of 10..50 claims 30 and shows level 3.
    game->SetSavedInt("achievement_level_15", 2);
    game->SetSavedInt("achievement_value_15", 50);
    const int diamonds = Panel().Diamond();
    Detail().OpenPanel(15, Row(15).achievement);
    Detail().OnBtn();
    EXPECT_EQ(Panel().Diamond(), diamonds + 30);
    EXPECT_EQ(game->SavedInt("achievement_level_15"), 3);
    EXPECT_EQ(Detail().nowRewardInfoText->text, "钻石x30");
    // At the top level the button closes the window.
    game->SetSavedInt("achievement_level_15", 5);
    // The saved level was changed behind the open window, so the window is refreshed before the
    // press. The button then closes it instead of claiming.
    Detail().RushPanel();
    Detail().OnBtn();
    EXPECT_FALSE(View::instance->IsOpen(Detail().transform.get()));
}

TEST_F(AchievementPopups, AGoldRowShowsTwoBigNumbers) {
    // The second number of the pair is a power of a thousand: {500, 2} is 500 million and the
    // target {1, 3} is a billion, which puts the slider at 0.5.
    LocalData::SetBigNum("totalGold", {500, 2});
    Detail().OpenPanel(3, Row(3).achievement);
    EXPECT_EQ(Detail().sliderText->text, BigNum::Show({500, 2}) + "/" + BigNum::Show({1, 3}));
    EXPECT_FLOAT_EQ(Detail().slider->value(), 0.5f);
    EXPECT_EQ(Detail().nextTargetInfoText->text,
              eng::Format(Model::instance->GetLanguage(Row(3).achievement.goal), BigNum::Show({1, 3})));
}

TEST_F(AchievementPopups, AReachedLevelZeroIsClaimedInTheWindowWithoutAPopup) {
    // Reached in an earlier run: no event since, so the watch does not know.
    game->SetSavedInt("achievement_value_15", 5);
    Restart();
    const int diamonds = Panel().Diamond();
    game->TapOrFail(kAchTab);
    game->Step();
    Detail().OpenPanel(15, Row(15).achievement);
    EXPECT_EQ(Detail().btnStatus, 0);
    // The claim moves the row from level 0 to 1 and pays the level 1 reward directly, a step that
    // otherwise belongs to the popup.
    Detail().OnBtn();
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
    EXPECT_EQ(Row(15).Ach_level(), 1);
    ConfirmReward();
    Detail().ClosePanel();
    game->TapOrFail(std::string(kAchPanel) + "/closeBtn");
    // With the panels closed the watch is free to raise rows again. The row is already at level 1,
    // so no popup may follow and the 20 diamonds must not be paid twice.
    game->RunSeconds(1.5);
    EXPECT_FALSE(Popup().isShowing);
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
}

}  // namespace
