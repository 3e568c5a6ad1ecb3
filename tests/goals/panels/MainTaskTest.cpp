// The main task chain: progress by type, the claim, the main screen's button and the end of the chain.
#include "tests/goals/panels/GoalsGame.h"

namespace {

// Plays the main task chain from a chosen point in the save. StartAtTask stores the index and
// restarts, so whatever else the task looks at, such as the level or the bounty count, must be
// saved before it is called. The tests then follow canReceive, the panel's texts and the button on
// the main screen. That button changes its width over time, so the width checks after a change
// first let 0.35 seconds pass.
class MainTasks : public GoalsGame {
  protected:
    void StartAtTask(int index) {
        game->SetSavedInt("mainTaskIndex", index);
        Restart();
    }
    // 154 when narrow, 400 when opened for a claimable task.
    static float ButtonWidth() { return MainTask().gamePanelMainTaskImg->node()->sizeDelta.x; }
    // 0 while the button is narrow, 230 when it is open.
    static float StripWidth() { return MainTask().gamePanelRewardImg->node()->sizeDelta.x; }
};

TEST_F(MainTasks, TheButtonStartsNarrowAndNamesTheTask) {
    EXPECT_EQ(ButtonWidth(), 154);
    EXPECT_EQ(StripWidth(), 0);
    EXPECT_EQ(MainTask().gamePanelMainTaskText->text, Model::instance->GetLanguage(600));
    EXPECT_FALSE(MainTask().canReceive);
}

TEST_F(MainTasks, ALevelTaskTurnsClaimableAtTheRefreshAfterTheLevelIsStored) {
    // Task 8: pass level id 4, so 5 levels cleared (the shop it unlocks is announced already).
    game->SetSavedInt("level", 4);
    game->SetSavedInt("funcUnlock_3", 1);
    StartAtTask(8);
    EXPECT_FALSE(MainTask().canReceive);
    EventCenter::Broadcast(EventName::FinishLevel, 1);  // sent before the new level is stored
    game->SetSavedInt("level", 5);
    // The event arrived while the stored level was still 4, and storing 5 does not make the panel
    // look again. The next UpdatePower does.
    EXPECT_FALSE(MainTask().canReceive);
    EventCenter::Broadcast(EventName::UpdatePower);
    EXPECT_TRUE(MainTask().canReceive);
    EXPECT_TRUE(Panel().mainTaskRed->activeSelf());
    game->RunSeconds(0.35);
    EXPECT_EQ(ButtonWidth(), 400);
    EXPECT_EQ(StripWidth(), 230);
    game->TapOrFail(kMainTaskBtn);
    game->Step();
    // Level ids start at 0, so id 4 reads as level 5 of chapter 1.
    EXPECT_EQ(MainTask().taskGoalText->text, "通关第1章第5关");
    EXPECT_EQ(MainTask().productText->text, "进度：5/5");
    EXPECT_EQ(MainTask().btnText->text, "领取");
}

TEST_F(MainTasks, ABountyTaskCountsFinishedBounties) {
    // Stored before the restart, so the task is already met when the game starts and no bounty
    // event is needed.
    game->SetSavedInt("wantedCompleteCount", 3);
    StartAtTask(16);  // three bounties
    game->TapOrFail(kMainTaskBtn);
    game->Step();
    EXPECT_EQ(MainTask().productText->text, "进度：3/3");
    EXPECT_TRUE(MainTask().canReceive);
    EXPECT_TRUE(MainTask().btn->interactable);
}

TEST_F(MainTasks, AClaimWhoseNextTaskIsMetEndsNarrowWithTheDotOn) {
    SaveOpenItems(3);  // tasks 0 (two items) and 1 (three items) are both met
    Restart();
    EXPECT_TRUE(MainTask().canReceive);
    // Lets the button open fully, so the narrow width checked at the end shows that the claim
    // closed it.
    game->RunSeconds(0.35);
    EXPECT_EQ(ButtonWidth(), 400);
    const int diamonds = Panel().Diamond();
    game->TapOrFail(kMainTaskBtn);
    game->Step();
    game->TapOrFail(std::string(kMainTask) + "/btn");
    game->RunSeconds(0.35);
    // Only task 0 is paid, and the index moves on by one. Task 1 is met as well but waits for a
    // claim of its own.
    EXPECT_EQ(Panel().Diamond(), diamonds + 20);
    EXPECT_EQ(game->SavedInt("mainTaskIndex"), 1);
    EXPECT_TRUE(MainTask().canReceive);
    EXPECT_TRUE(Panel().mainTaskRed->activeSelf());
    // The button stays narrow although task 1 can be claimed; the red dot alone shows it.
    EXPECT_EQ(ButtonWidth(), 154);
    EXPECT_EQ(StripWidth(), 0);
    EXPECT_EQ(MainTask().taskNameText->text, Model::instance->GetLanguage(601));
}

TEST_F(MainTasks, TheLastClaimFinishesTheChainForGood) {
    game->SetSavedInt("level", 100);
    StartAtTask(45);
    ASSERT_TRUE(MainTask().canReceive);
    const int diamonds = Panel().Diamond();
    MainTask().OpenPanel();
    MainTask().OnTaskBtn();
    EXPECT_EQ(Panel().Diamond(), diamonds + 500);
    // The first pass checks the state right after the claim, the second the same state rebuilt
    // from the save.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "after the claim" : "after a restart");
        EXPECT_TRUE(game->SavedBool("RewardAllTask"));
        // The index stays at the last task instead of moving to 46. Level 100 still meets that
        // task, so RewardAllTask is what tells a finished chain from one waiting for its last
        // claim.
        EXPECT_EQ(game->SavedInt("mainTaskIndex"), 45);
        EXPECT_FALSE(MainTask().canReceive);
        EXPECT_EQ(MainTask().btnText->text, "完成");
        EXPECT_FALSE(MainTask().btn->interactable);
        EXPECT_FALSE(Panel().mainTaskRed->activeSelf());
        game->RunSeconds(0.35);
        EXPECT_EQ(ButtonWidth(), 154);
        if (run == 0) Restart();
        MainTask().OpenPanel();
    }
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse a
    // second payment.
    MainTask().OnTaskBtn();
    EXPECT_EQ(Panel().Diamond(), diamonds + 500) << "nothing more to claim";
}

TEST_F(MainTasks, AnIndexPastTheTableIsTheLastTask) {
    StartAtTask(99);
    EXPECT_EQ(MainTask().index, 45);
    // The corrected index is also written back to the save.
    EXPECT_EQ(game->SavedInt("mainTaskIndex"), 45);
}

TEST_F(MainTasks, AStateZeroTaskCanOnlyBeClaimed) {
    // With state 0 an unmet task shows the claim text on a disabled button, where an open task
    // would offer to lead the player on.
    Model::instance->mainTaskDic.at(0).state = 0;
    MainTask().OpenPanel();
    EXPECT_FALSE(MainTask().btn->interactable);
    EXPECT_EQ(MainTask().btnText->text, "领取");
}

TEST_F(MainTasks, AnOpenTaskLeadsWhereItsGuideSays) {
    struct Case {
        int guide;
        bool levelTab, achievementTab;
    };
    // Guide 1 opens the level tab and guide 2 the achievement tab. Guide 0 only closes the panel,
    // and guide 7 leaves it open.
    const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guide);
        Model::instance->mainTaskDic.at(0).guide = c.guide;
        game->TapOrFail(kMainTaskBtn);
        game->Step();
        EXPECT_EQ(MainTask().btnText->text, "前往");
        game->TapOrFail(std::string(kMainTask) + "/btn");
        game->RunSeconds(0.3);
        EXPECT_EQ(View::instance->IsOpen(MainTask().transform.get()), c.guide == 7);
        EXPECT_EQ(Panel().levelTg->isOn(), c.levelTab);
        EXPECT_EQ(Panel().achievementTg->isOn(), c.achievementTab);
        // Guide 7 left the panel open, and the tabs keep their state. Both are put back here so
        // that the next case starts with everything closed.
        if (c.guide == 7) MainTask().ClosePanel();
        Panel().levelTg->SetIsOn(false);
        Panel().achievementTg->SetIsOn(false);
        game->RunSeconds(0.3);
    }
}

}  // namespace
