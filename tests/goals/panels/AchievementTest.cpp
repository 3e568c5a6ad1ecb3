// Achievements: the bonuses every profit item applies, the counting of each row and the watch that raises a
// reached achievement to level 1.
#include "tests/goals/panels/GoalsGame.h"

namespace {

class AchievementRows : public GoalsGame {};

TEST_F(AchievementRows, BonusesAreOneWithoutLevelsAndFollowTheSavedLevels) {
    EXPECT_EQ(AchievementPanel::GetAchIncome(), 1.f);
    for (int id = -1; id <= 10; ++id) EXPECT_EQ(AchievementPanel::GetAchPower(id), 1.f) << id;

    // Row 26 is shared by items 0 and 5; ids outside 0..9 never get a bonus.
    game->SetSavedInt("achievement_level_26", 2);
    for (int id = -1; id <= 10; ++id)
        EXPECT_FLOAT_EQ(AchievementPanel::GetAchPower(id), id == 0 || id == 5 ? 1.2f : 1.f) << id;
    game->SetSavedInt("achievement_level_24", 1);  // item 0's own row
    EXPECT_FLOAT_EQ(AchievementPanel::GetAchPower(0), 1.3f);
    EXPECT_FLOAT_EQ(AchievementPanel::GetAchPower(5), 1.2f);
}

TEST_F(AchievementRows, IncomeRowsAddTheBonusOfTheLevelReached) {
    struct Case {
        int row, level;
        float factor;
    };
    const Case cases[] = {
        {3, 1, 1.1f}, {4, 5, 2.f},   {29, 3, 1.3f},
        {9, 2, 1.2f}, {22, 4, 1.5f}, {3, 7, 2.f},  // a stored level above the top reads as the top
        {2, 5, 1.f},                               // a power row adds nothing to the income
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " level " << c.level);
        game->SetSavedInt("achievement_level_" + std::to_string(c.row), c.level);
        EXPECT_FLOAT_EQ(AchievementPanel::GetAchIncome(), c.factor);
        game->SetSavedInt("achievement_level_" + std::to_string(c.row), 0);
    }
    // Two rows add up, and the product of an item follows at once.
    const double before = AsDouble(Item(0).CurProduct());
    game->SetSavedInt("achievement_level_3", 1);
    game->SetSavedInt("achievement_level_4", 1);
    EXPECT_FLOAT_EQ(AchievementPanel::GetAchIncome(), 1.2f);
    EXPECT_NEAR(AsDouble(Item(0).CurProduct()), before * 1.2, before * 1e-4);
}

TEST_F(AchievementRows, RowsCountTheirOwnEvent) {
    // Row 6 counts the levels bought for profit 4 only.
    EventCenter::Broadcast(EventName::ProfitLevelUp, 4, 10);
    EventCenter::Broadcast(EventName::ProfitLevelUp, 3, 10);
    EXPECT_EQ(Row(6).Ach_value(), 10);
    EXPECT_EQ(game->SavedInt("achievement_value_6"), 10);
    EXPECT_EQ(Row(19).Ach_value(), 10) << "row 19 counts profit 3";
    EXPECT_EQ(Row(24).Ach_value(), 0);

    // A target of 0 gives no ratio (no division by zero) and the broadcast reaches the next row.
    EditAchievement(15, [](Achievement& a) { a.goalUp[0] = 0; });
    EventCenter::Broadcast(EventName::OpenCommonTreasureChest, 1);
    EXPECT_EQ(Row(15).schedule, 0.f);
    EXPECT_EQ(Row(26).Ach_value(), 1);

    // A stored level of 7 reads as 5 and the target stays the last one.
    game->SetSavedInt("achievement_level_2", 7);
    EXPECT_EQ(Row(2).Ach_level(), 5);
    EXPECT_EQ(Row(2).Ach_target(), 600000);
}

TEST_F(AchievementRows, TheGoldRowCountsTheLifetimeGoldNotTheWallet) {
    LocalData::SetBigNum("totalGold", {999, 2});
    Panel().SetGold({5, 5});  // far more in the wallet than was ever gained counts for nothing
    LocalData::SetBigNum("totalGold", {999, 2});
    EventCenter::Broadcast(EventName::UpdateGold, BigNum::Value{5, 5});
    EXPECT_LT(Row(3).schedule, 1);
    LocalData::SetBigNum("totalGold", {1, 3});
    Panel().gold = {0, 0};
    EventCenter::Broadcast(EventName::UpdateGold, BigNum::Value{0, 0});
    EXPECT_GE(Row(3).schedule, 1);
    game->RunSeconds(0.55);
    EXPECT_EQ(game->SavedInt("achievement_level_3"), 1);
    EXPECT_TRUE(Popup().isShowing);
    EXPECT_EQ(Popup().achIndex, 3);
}

TEST_F(AchievementRows, ALevelRowFinishesOnTheLevelAfterItsLastChapter) {
    // Row 8's target is chapter 1, which ends before level id 10 (chapter 2's first level).
    EXPECT_EQ(Row(8).GoalLevelId(), 10);
    game->RunSeconds(0.6);
    ASSERT_FALSE(Achievements().isFinding) << "the watch stopped: nothing waits";
    for (int k = 0; k < 10; ++k) EventCenter::Broadcast(EventName::FinishLevel, 1);
    EXPECT_EQ(Row(8).schedule, 1.f);
    game->RunSeconds(1.2);
    EXPECT_EQ(Row(8).Ach_level(), 0) << "a ratio of 1 alone does not finish it";
    EventCenter::Broadcast(EventName::FinishLevel, 1);
    game->RunSeconds(0.55);
    EXPECT_EQ(Row(8).Ach_level(), 1);
    EXPECT_EQ(Row(21).Ach_level(), 0) << "row 21 (also level 1) waits for the popup";
}

TEST_F(AchievementRows, TwoReachedRowsRiseOneAtATimeLowerIndexFirst) {
    // Rows 15 and 26 both count common chests.
    EventCenter::Broadcast(EventName::OpenCommonTreasureChest, 10);
    game->RunSeconds(0.55);
    EXPECT_EQ(Row(15).Ach_level(), 1);
    EXPECT_EQ(Row(26).Ach_level(), 0);
    game->RunSeconds(2);
    EXPECT_EQ(Row(26).Ach_level(), 0) << "nothing rises while the popup shows";
    TapPopupAway();
    EXPECT_FALSE(Popup().isShowing);
    game->RunSeconds(1);
    EXPECT_EQ(Row(26).Ach_level(), 0) << "nor while the reward popup of row 15 is open";
    ConfirmReward();
    game->RunSeconds(0.55);
    EXPECT_EQ(Row(26).Ach_level(), 1);
    EXPECT_EQ(Popup().achIndex, 26);
}

TEST_F(AchievementRows, NothingRisesWhileAPanelIsOpen) {
    game->TapOrFail(kAchTab);
    game->Step();
    ASSERT_TRUE(View::instance->IsOpen(Achievements().transform.get()));
    EventCenter::Broadcast(EventName::OpenCommonTreasureChest, 5);
    game->RunSeconds(2);
    EXPECT_EQ(Row(15).Ach_level(), 0);
    EXPECT_TRUE(Achievements().isFinding) << "the watch keeps ticking";
    game->TapOrFail(std::string(kAchPanel) + "/closeBtn");
    game->RunSeconds(0.55);
    EXPECT_EQ(Row(15).Ach_level(), 1);
}

TEST_F(AchievementRows, TheRedDotIsHiddenAtStartUpUntilTheEventComesAgain) {
    game->SetSavedInt("achievement_value_15", 300);
    game->SetSavedInt("achievement_level_15", 1);  // level 2 is claimable in the detail window
    Restart();
    EXPECT_FALSE(Panel().achievementRed->activeSelf());
    EventCenter::Broadcast(EventName::OpenCommonTreasureChest, 1);
    EXPECT_TRUE(Panel().achievementRed->activeSelf());
    // Claiming every reachable level turns it off again.
    Detail().OpenPanel(15, Row(15).achievement);
    for (int k = 0; k < 4; ++k) Detail().OnBtn();
    EXPECT_EQ(Row(15).Ach_level(), 5);
    EXPECT_FALSE(Panel().achievementRed->activeSelf());
}

TEST_F(AchievementRows, TheListDrawsReachedRowsAndGreysTheOthers) {
    game->SetSavedInt("achievement_level_1", 3);
    Restart();
    game->TapOrFail(kAchTab);
    game->Step();
    EXPECT_EQ(Row(1).nameText->text, Model::instance->GetLanguage(Row(1).achievement.name));
    EXPECT_EQ(Row(1).bgImg->material, nullptr);
    EXPECT_EQ(Row(0).nameText->text, "???");
    EXPECT_EQ(Row(0).bgImg->material, View::instance->gray);
    // Three stars at their places, the others hidden.
    const float xs[] = {0, -63, 63};
    for (int k = 0; k < 5; ++k) {
        eng::Node* star = Row(1).starImgArr[k]->node();
        if (k < 3) {
            EXPECT_EQ(star->localScale.x, 1) << k;
            EXPECT_EQ(star->anchoredPosition.x, xs[k]) << k;
            EXPECT_EQ(star->anchoredPosition.y, -80) << k;
        } else {
            EXPECT_EQ(star->localScale.x, 0) << k;
        }
    }
    // A tap on a row opens its detail window.
    game->TapOrFail(std::string(kAchPanel) + "/scrollView/viewport/achievementPanelItem(Clone)[1]/bgImg");
    game->Step();
    EXPECT_TRUE(View::instance->IsOpen(Detail().transform.get()));
    EXPECT_EQ(Detail().index, 1);
}

}  // namespace
