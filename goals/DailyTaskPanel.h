#pragma once
// The daily tasks: twelve tasks a day (the nine fixed tasks in a random order, then three more at random),
// each counting one kind of game event towards a drawn target and paying its diamonds once claimed. The draw
// is made at start-up when "isInitDailyTask" is false (the daily reset clears it); a day that changes while
// the game runs draws nothing until the next start.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/ScrollRect.h"
#include "framework/foundations/EventName.h"

class DailyTaskItem;

class DailyTaskPanel {
  public:
    // root: an instance of kTemplate on the canvas.
    explicit DailyTaskPanel(eng::Node* root);
    ~DailyTaskPanel();
    DailyTaskPanel(const DailyTaskPanel&) = delete;
    DailyTaskPanel& operator=(const DailyTaskPanel&) = delete;

    // Draws or restores the tasks, builds the rows, subscribes to the counted events, works out every row's
    // state.
    void StartUp();
    // The daily reset: today's tasks are drawn again at the next start-up step.
    static void NewDay();
    // Unsubscribes.
    void Shutdown();
    void OpenPanel();
    void ClosePanel();

    // Today's tasks: restored from the saved slots, or drawn (and saved) when "isInitDailyTask" is false.
    void InitTask();
    void InsTaskItem();
    // Counts an event of amount n on every slot whose task counts it.
    void ChangeDailyTaskData(EventName type, int n);
    void ProfitLevelUpHandler(int profitId, int levels);
    // Turns the main screen's daily-task red dot off when no row is claimable.
    void HideGamePanelRed();

    eng::Ref<eng::Node> transform;
    std::vector<std::unique_ptr<DailyTaskItem>> ItemList;
    std::vector<int> allTask;
    std::array<int, 12> chooseTask{};
    int fixedTaskCount = 0;
    eng::Ref<eng::ScrollRect> scrollRect;

    static constexpr const char* kTemplate = "Prefab/Submodule/dailyTaskPanel";
    static constexpr int kSlots = 12;
    static constexpr int kLastFixedId = 8;
    // compId of a ProfitLevelUp task that counts every profit item.
    static constexpr int kAnyProfit = 10;
    // The events a task can count (any other type never counts).
    static constexpr EventName kCountedEvents[] = {EventName::TaskOpenTreasureChest,
                                                   EventName::FinishTarget,
                                                   EventName::StrengthenLevelUp,
                                                   EventName::FinishLevel,
                                                   EventName::LotteryStarted,
                                                   EventName::FinishTransmigration,
                                                   EventName::SignIn};
};
