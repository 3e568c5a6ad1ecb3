#pragma once
// The achievement list (the main screen's achievement tab): thirty rows that count game events, the detail
// window, the watch that raises a reached achievement to level 1 (one per 0.5 s tick, only while no panel is
// open and no popup shows), and the two bonuses every profit item applies:
//     AchievementPanel::GetAchIncome()          1 + the income bonuses reached
//     AchievementPanel::GetAchPower(profitId)   1 + the item's own and shared power bonuses reached
// Both are read from the saved levels at every call, so a level counts at the next read.
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"

class AchievementPanelItem;
class AchievementPanelItemInfoPanel;

class AchievementPanel {
  public:
    // root: an instance of kTemplate under the main screen. Binds the parts and builds the detail window
    // under it.
    explicit AchievementPanel(eng::Node* root);
    ~AchievementPanel();
    AchievementPanel(const AchievementPanel&) = delete;
    AchievementPanel& operator=(const AchievementPanel&) = delete;

    // Builds the rows, sets the main screen's red dot, starts the watch.
    void StartUp();
    void OpenPanel();
    // Closes the detail window and the list and hides the main screen's red dot.
    void ClosePanel();

    static float GetAchIncome();
    static float GetAchPower(int profitId);

    // The new-achievement watch: a tick every 0.5 s until a tick finds nothing waiting.
    void StartShowNewAch();
    void WaitToShowNewAch();
    // Shows the main screen's red dot while a row has a claimable level, hides it otherwise.
    void HideGamePanelAchRed();
    // The popup's tap paid the level-1 reward of achievement `id`: its pending mark goes.
    static void ClearPending(int id);

    eng::Ref<eng::Node> transform;
    std::vector<std::unique_ptr<AchievementPanelItem>> itemList;
    eng::Ref<eng::ScrollRect> scrollRect;
    std::unique_ptr<AchievementPanelItemInfoPanel> achievementPanelItemInfoPanel;
    eng::RoutineHandle showNewAchHandle;
    int waitCount = 0;
    bool isFinding = false;

    static constexpr const char* kTemplate = "Prefab/Submodule/achievementPanel";
    static constexpr float kWatchSeconds = 0.5f;
    // The rows whose awardUp raises every item's income, and each item's own and shared power rows.
    static constexpr int kIncomeRows[] = {3, 4, 5, 9, 22, 27, 28, 29};
    static constexpr int kPowerRows[10][2] = {{24, 26}, {0, 2}, {12, 14}, {19, 20}, {6, 8},
                                              {25, 26}, {1, 2}, {13, 14}, {18, 20}, {7, 8}};
    // Saved while a level-1 popup waits for its tap (the reward is paid by the tap).
    static constexpr const char* kPendingKey = "achievement_pending_{0}";

  private:
    // A popup left unpaid by the last run (the game ended while it showed): shown again, without a second
    // raise.
    bool ShowPendingPopup();
    void OnCloseBtn();

    // The list index of a popup to show again, -1 for none.
    int pendingIndex_ = -1;
};
