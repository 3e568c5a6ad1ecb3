#pragma once
// The real game booted headless, with the goal panels at hand and the goal rewards recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goals/AchievementPanel.h"
#include "goals/AchievementPanelItem.h"
#include "goals/AchievementPanelItemInfoPanel.h"
#include "goals/DailyTaskItem.h"
#include "goals/DailyTaskPanel.h"
#include "goals/GoalRewards.h"
#include "goals/MainTaskPanel.h"
#include "goals/NewAchievementPanel.h"
#include "tests/economy/mainscreen/EconomyGame.h"

// What the goals paid through the reward popup and the card reveal while it lives.
struct PaidRewards {
    std::vector<int> diamonds;
    std::vector<BigNum::Value> gold;
    std::vector<std::vector<std::string>> popupCards, revealCards;

    void Install() {
        GoalRewards::diamonds = [this](int n) { diamonds.push_back(n); };
        GoalRewards::gold = [this](const BigNum::Value& g) { gold.push_back(g); };
        GoalRewards::cards = [this](const std::vector<std::string>& ids) { popupCards.push_back(ids); };
        GoalRewards::revealCards = [this](const std::vector<std::string>& ids) {
            revealCards.push_back(ids);
        };
    }
    ~PaidRewards() { GoalRewards::Clear(); }
};

class GoalsGame : public EconomyGame {
  protected:
    static AchievementPanel& Achievements() { return *View::instance->achievementPanel; }
    static AchievementPanelItem& Row(int i) { return *Achievements().itemList.at(static_cast<size_t>(i)); }
    static NewAchievementPanel& Popup() { return *View::instance->newAchievementPanel; }
    static AchievementPanelItemInfoPanel& Detail() { return *Achievements().achievementPanelItemInfoPanel; }
    static DailyTaskPanel& Daily() { return *View::instance->dailyTaskPanel; }
    static MainTaskPanel& MainTask() { return *View::instance->mainTaskPanel; }

    // Changes an achievement's record for this run (the model's row and the list's copy).
    template <class F>
    static void EditAchievement(int i, F&& edit) {
        edit(Model::instance->achDic.at(i));
        edit(Row(i).achievement);
    }

    // Waits for the watch to show the popup, then for its entrance, and taps it away.
    void TapPopupAway() {
        game->RunSeconds(0.7);
        game->TapOrFail(kPopup);
        game->Step();
    }

    // Closes the reward popup a payment opened.
    void ConfirmReward() {
        game->TapOrFail("Canvas/rewardPanel(Clone)/confrim");
        game->RunSeconds(0.3);
    }

    static constexpr const char* kAchTab = "Canvas/gamePanel(Clone)/bottom/achievement";
    static constexpr const char* kAchPanel = "Canvas/gamePanel(Clone)/achievementPanel(Clone)";
    static constexpr const char* kDetail =
        "Canvas/gamePanel(Clone)/achievementPanel(Clone)/achievementPanelItemInfoPanel(Clone)";
    static constexpr const char* kPopup = "Canvas/newAchievementPanel(Clone)";
    static constexpr const char* kDaily = "Canvas/dailyTaskPanel(Clone)";
    static constexpr const char* kMainTask = "Canvas/mainTaskPanel(Clone)";
    static constexpr const char* kMainTaskBtn = "Canvas/gamePanel(Clone)/top/mainTaskBtn";
    static constexpr const char* kDailyTaskBtn = "Canvas/gamePanel(Clone)/top/dailyTaskBtn";
};
