// Daily tasks: the draw, counting, row states and order, the red dot and the claim.
#include <algorithm>
#include <set>

#include "tests/goals/panels/GoalsGame.h"

namespace {

// Checks the daily task panel against days written to the save. Most tests store slots, restart
// the game so that the panel reads them back, then look at the saved counters, the row states and
// the order on screen. SaveDay therefore has to come before Restart. A slot number and a task id
// are different things: the save keys go by slot, and the id stored there says which task the slot
// holds. RowOrder turns what is on screen back into slot numbers, so expected orders are written
// as slots too.
class DailyTasks : public GoalsGame {
  protected:
    // A saved day: slot k holds task ids[k] with the given progress, target and claim.
    struct Slot {
        int id, molecule, denominator;
        bool rewarded;
    };
    void SaveDay(const std::vector<Slot>& slots) {
        // Marks the day as drawn, so the restart restores these slots instead of drawing new ones.
        game->SetSavedBool("isInitDailyTask", true);
        for (int k = 0; k < DailyTaskPanel::kSlots; ++k) {
            // Slots past the end of the list get task k at 0 of 99, unclaimed, so they are far
            // from reached and leave the dot off.
            const Slot s =
                k < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(k)] : Slot{k, 0, 99, false};
            game->SetSavedInt(DailyTaskItem::IdKey(k), s.id);
            game->SetSavedInt(DailyTaskItem::MoleculeKey(k), s.molecule);
            game->SetSavedInt(DailyTaskItem::DenominatorKey(k), s.denominator);
            game->SetSavedBool(DailyTaskItem::RewardKey(k), s.rewarded);
        }
    }
    // Slots in the order the rows stand in the list.
    static std::vector<int> RowOrder() {
        std::vector<const DailyTaskItem*> rows;
        for (const auto& item : Daily().ItemList) rows.push_back(item.get());
        // Sorts a separate list of pointers. ItemList itself stays in slot order, which SlotRow
        // depends on.
        std::sort(rows.begin(), rows.end(), [](const DailyTaskItem* a, const DailyTaskItem* b) {
            return a->transform->GetSiblingIndex() < b->transform->GetSiblingIndex();
        });
        std::vector<int> order;
        for (const DailyTaskItem* r : rows) order.push_back(r->index);
        return order;
    }
    static DailyTaskItem& SlotRow(int k) { return *Daily().ItemList.at(static_cast<size_t>(k)); }
};

TEST_F(DailyTasks, TheDrawPutsTheFixedTasksFirstAndNeverRepeats) {
    game.reset();  // one engine at a time
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        AdsController::instance().Reset();
        GameHarnessOptions options;
        options.engine.seed = seed;
        // Built inside the loop, so each game is destroyed before the next seed starts one.
        GameHarness run(options);
        ASSERT_TRUE(run.RunToGameScene());
        std::set<int> fixed, free;
        // Sets ignore order and drop repeats: nine slots can only fill the nine-id set below if
        // each fixed task was drawn exactly once.
        for (int k = 0; k < 9; ++k) fixed.insert(run.SavedInt(DailyTaskItem::IdKey(k)));
        for (int k = 9; k < 12; ++k) free.insert(run.SavedInt(DailyTaskItem::IdKey(k)));
        EXPECT_EQ(fixed, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(free.size(), 3u);
        for (int id : free) EXPECT_TRUE(id >= 9 && id <= 19) << id;
        for (int k = 0; k < 12; ++k) {
            const DailyTask& task = Model::instance->dailyTaskDic.at(run.SavedInt(DailyTaskItem::IdKey(k)));
            const int target = run.SavedInt(DailyTaskItem::DenominatorKey(k));
            // The start of the range is included and the end is not: bounds of 50 and 101 allow
            // targets 50 to 100.
            EXPECT_TRUE(target >= task.parm[0] && target < task.parm[1])
                << "slot " << k << " target " << target;
            EXPECT_EQ(run.SavedInt(DailyTaskItem::MoleculeKey(k)), 0);
            EXPECT_FALSE(run.SavedBool(DailyTaskItem::RewardKey(k)));
        }
    }
}

TEST_F(DailyTasks, EqualBoundsGiveThatTarget) {
    for (auto& [id, task] : Model::instance->dailyTaskDic) task.parm = {7, 7};
    game->SetSavedBool("isInitDailyTask", false);
    // Cleared before the refill, so each id is in the pool exactly once whatever the first draw
    // left there.
    Daily().allTask.clear();
    for (const auto& [id, task] : Model::instance->dailyTaskDic) Daily().allTask.push_back(id);
    Daily().InitTask();
    for (int k = 0; k < 12; ++k) EXPECT_EQ(game->SavedInt(DailyTaskItem::DenominatorKey(k)), 7) << k;
}

TEST_F(DailyTasks, TheDayIsRestoredAndTheNextDayDrawsAgain) {
    std::vector<int> ids;
    for (int k = 0; k < 12; ++k) ids.push_back(game->SavedInt(DailyTaskItem::IdKey(k)));
    // Progress 3 serves as the marker of the old day. A new draw may pick the same ids again, but
    // it starts every slot at 0.
    game->SetSavedInt(DailyTaskItem::MoleculeKey(0), 3);
    // The two clock settings are only ten hours apart. The date decides, not 24 hours passed:
    // 22:00 keeps the day, 08:00 on the next date draws again.
    game->SetClock({2026, 1, 1, 22, 0, 0});
    Restart();
    for (int k = 0; k < 12; ++k) EXPECT_EQ(Daily().chooseTask[k], ids[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(0)), 3);
    // 20 tasks (ids 0 to 19) less the 12 in the slots leaves 8.
    EXPECT_EQ(Daily().allTask.size(), 8u) << "the day's tasks are taken out of the pool";
    game->SetClock({2026, 1, 2, 8, 0, 0});
    Restart();
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(0)), 0);
    EXPECT_TRUE(game->SavedBool("isInitDailyTask"));
}

TEST_F(DailyTasks, ALevelUpCountsForItsProfitAndForAnyProfit) {
    // Task 10 counts profit 3, task 0 any profit, task 11 profit 4; task 2 counts targets.
    SaveDay({{10, 0, 99, false}, {0, 0, 99, false}, {11, 0, 99, false}, {2, 0, 99, false}});
    Restart();
    // Profit 3 rises by 5 levels: slots 0 and 1 each gain 5, while slot 2 waits for profit 4 and
    // stays at 0.
    EventCenter::Broadcast(EventName::ProfitLevelUp, 3, 5);
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(0)), 5);
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(1)), 5);
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(2)), 0);
    EventCenter::Broadcast(EventName::FinishTarget, 2);
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(3)), 2);
    // A real purchase counts too (the free first level of item 0 counts with its first purchase).
    SetGoldAnnounced({1, 9});
    ShowItem(0);
    game->TapOrFail(ItemPath(0) + "/upLvBtn");
    // 5 from the broadcast plus 2 from the single tap, the free level and the bought one.
    EXPECT_EQ(game->SavedInt(DailyTaskItem::MoleculeKey(1)), 7);
}

TEST_F(DailyTasks, ReachedRowsLeadClaimedRowsCloseAndTheRestKeepTheirOrder) {
    struct Case {
        const char* what;
        std::vector<Slot> slots;
        // Claimable rows lead with the later slot first, and claimed rows go last in slot order.
        // With 2 and 5 claimable and 1 and 7 claimed, that gives 5, 2, then 0, 3, 4, 6, 8 to 11,
        // then 1, 7.
        std::vector<int> order;
    };
    const Case cases[] = {
        {"all in progress", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"claimable 2 and 5, claimed 1 and 7",
         {{0, 0, 9, false},
          {1, 9, 9, true},
          {2, 9, 9, false},
          {3, 0, 9, false},
          {4, 0, 9, false},
          {5, 12, 9, false},
          {6, 0, 9, false},
          {7, 9, 9, true}},
         {5, 2, 0, 3, 4, 6, 8, 9, 10, 11, 1, 7}},
        {"a target of 0 is claimable at once",
         {{0, 0, 9, false}, {1, 0, 0, false}},
         {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveDay(c.slots);
        Restart();
        game->TapOrFail(kDailyTaskBtn);
        game->Step();
        EXPECT_EQ(RowOrder(), c.order);
        // Only the listed slots need asking, as the filler slots are never claimable. An empty
        // list gives false, and 0 of 0 counts as reached.
        const bool anyClaimable = std::any_of(c.slots.begin(), c.slots.end(), [](const Slot& s) {
            return s.molecule >= s.denominator && !s.rewarded;
        });
        EXPECT_EQ(Panel().dailyTaskRed->activeSelf(), anyClaimable);
    }
}

TEST_F(DailyTasks, AClaimPaysOnceAndTurnsTheDotOffWhenNothingIsLeft) {
    // Slot 0 is the only claimable one, so it alone keeps the dot on and its row stands first.
    SaveDay({{0, 60, 50, false}, {1, 10, 20, false}});
    Restart();
    EXPECT_TRUE(Panel().dailyTaskRed->activeSelf());
    game->TapOrFail(kDailyTaskBtn);
    game->Step();
    // 60 / 50 would be 1.2, but the bar stops at 1.
    EXPECT_EQ(SlotRow(0).productSlider->value(), 1.f) << "progress past the target shows full";
    EXPECT_EQ(SlotRow(1).productSlider->value(), 0.5f);
    EXPECT_EQ(SlotRow(0).rewardCountText->text, "x10");
    const int diamonds = Panel().Diamond();
    const std::string btn = std::string(kDaily) + "/scrollView/content/dailyTaskItem(Clone)[0]/btn";
    game->TapOrFail(btn);
    game->Step();
    EXPECT_EQ(Panel().Diamond(), diamonds + 10);
    EXPECT_TRUE(game->SavedBool(DailyTaskItem::RewardKey(0)));
    EXPECT_EQ(SlotRow(0).status, DailyTaskItem::Claimed);
    EXPECT_TRUE(SlotRow(0).finishImg->activeSelf());
    EXPECT_FALSE(SlotRow(0).btn->node()->activeSelf());
    EXPECT_EQ(RowOrder().back(), 0);
    EXPECT_FALSE(Panel().dailyTaskRed->activeSelf());
    // The claimed row's button is gone; a second claim pays nothing.
    SlotRow(0).OnClaim();
    EXPECT_EQ(Panel().Diamond(), diamonds + 10);
    // A counted event updates the state at once; the bar catches up at the next opening.
    EventCenter::Broadcast(EventName::ProfitLevelUp, 0, 10);
    // Slot 1 holds task 1, which counts levels of profit 0: 10 + 10 reaches its target of 20.
    EXPECT_EQ(SlotRow(1).status, DailyTaskItem::Claimable);
    EXPECT_TRUE(Panel().dailyTaskRed->activeSelf());
    EXPECT_EQ(SlotRow(1).productSlider->value(), 0.5f);
}

}  // namespace
