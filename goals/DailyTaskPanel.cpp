/*
 * Chooses the day's tasks, builds a row for each and passes game events on to them. The
 * constructor lists the table's ids in allTask; InitTask takes the chosen ones out of it into
 * chooseTask and, for a new day, writes the slots that the rows then read. StartUp therefore has
 * to run InitTask before InsTaskItem, and both before the listeners start counting. From then on
 * an event adds to the saved progress of matching rows, and OpenPanel redraws them.
 */
#include "goals/DailyTaskPanel.h"

#include <algorithm>

#include "economy/GamePanel.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/EventCenter.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/CloseButton.h"
#include "framework/shell/View.h"
#include "goals/DailyTaskItem.h"

DailyTaskPanel::DailyTaskPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("DailyTaskPanel needs the root of its template (got none)");
    root->localScale = {0, 0, 0};
    scrollRect = &eng::Bind<eng::ScrollRect>(root, "scrollView");
    scrollRect->SetEnabled(false);
    eng::BindNode(root, "scrollView/content");
    eng::Bind<eng::Button>(root, "closeBtn").onClick.AddListener([this] { ClosePanel(); }, root);
    if (const Model* model = Model::instance) {
        for (const auto& [key, task] : model->dailyTaskDic) {
            allTask.push_back(key);
            // Counts the ids from 0 to kLastFixedId, so a table holding 0 to 8 gives 9.
            if (task.id <= kLastFixedId) ++fixedTaskCount;
        }
    }
}

DailyTaskPanel::~DailyTaskPanel() {
    // The listeners capture this panel, so an event broadcast after its destruction would reach a
    // dead object.
    EventCenter::RemoveAllOf(this);
}

void DailyTaskPanel::StartUp() {
    InitTask();
    InsTaskItem();
    for (EventName e : kCountedEvents)
        EventCenter::AddListener<int>(e, this, [this, e](int n) { ChangeDailyTaskData(e, n); });
    // Subscribed apart from kCountedEvents because it carries two numbers, the profit item and the
    // levels gained.
    EventCenter::AddListener<int, int>(EventName::ProfitLevelUp, this,
                                       [this](int id, int n) { ProfitLevelUpHandler(id, n); });
    // Each row already did this in its constructor, but a claimed row could then only move behind
    // the rows built so far. With all rows present the order comes out right.
    for (const auto& item : ItemList) item->RushItem();
}

void DailyTaskPanel::NewDay() {
    // Only the flag changes here: the slots, chooseTask and the rows on screen stay as they are.
    LocalData::SetBool("isInitDailyTask", false);
}

void DailyTaskPanel::Shutdown() {
    EventCenter::RemoveAllOf(this);
}

void DailyTaskPanel::InitTask() {
    if (LocalData::GetBool("isInitDailyTask")) {
        bool valid = true;
        for (int slot = 0; slot < kSlots; ++slot) {
            chooseTask[slot] = LocalData::GetInt(DailyTaskItem::IdKey(slot));
            // With no table loaded there is nothing to check against, so the saved ids are
            // accepted as they stand.
            valid = valid && (allTask.empty() ||
                              std::find(allTask.begin(), allTask.end(), chooseTask[slot]) != allTask.end());
        }
        // A saved task the table does not hold (an edited save) names nothing to do: the day is drawn anew.
        if (valid) {
            // Erased only after all slots are checked; erasing during the check would make an id
            // saved in two slots look unknown the second time.
            for (int slot = 0; slot < kSlots; ++slot) std::erase(allTask, chooseTask[slot]);
            return;
        }
        eng::log::Warning(
            "DailyTaskPanel: the saved daily tasks name one the table lacks; today's tasks are "
            "drawn again");
    }
    LocalData::SetBool("isInitDailyTask", true);
    // The undrawn fixed ids stay the first entries of allTask, so the fixed slots take them in a random
    // order.
    const int fixed = std::min(fixedTaskCount, kSlots);
    for (int i = 0; i < fixed; ++i) {
        // The upper bound is excluded. With nine fixed tasks the first draw picks from entries 0
        // to 8, and the ninth from entry 0 alone, since each chosen id is erased and the rest move
        // up.
        const int at = eng::Random::Range(0, fixed - i);
        chooseTask[i] = allTask[static_cast<size_t>(at)];
        allTask.erase(allTask.begin() + at);
    }
    for (int slot = fixed; slot < kSlots; ++slot) {
        if (allTask.empty()) {
            // The table is checked at load to hold twelve tasks; this only guards a broken build.
            eng::log::Error("DailyTaskPanel: fewer than 12 daily tasks; slot " + std::to_string(slot) +
                            " repeats");
            chooseTask[slot] = chooseTask[0];
            continue;
        }
        // Drawn from all that is left, and erased again so that no later slot repeats it.
        const int at = eng::Random::Range(0, static_cast<int>(allTask.size()));
        chooseTask[slot] = allTask[static_cast<size_t>(at)];
        allTask.erase(allTask.begin() + at);
    }
    const Model* model = Model::instance;
    for (int slot = 0; slot < kSlots; ++slot) {
        int target = 0;
        if (model) {
            const auto it = model->dailyTaskDic.find(chooseTask[slot]);
            // The upper bound is excluded here too: parm {3, 6} gives a target of 3, 4 or 5. A
            // task without two parameters keeps target 0, which a row counts as reached at once.
            if (it != model->dailyTaskDic.end() && it->second.parm.size() >= 2)
                target = eng::Random::Range(it->second.parm[0], it->second.parm[1]);
        }
        LocalData::SetInt(DailyTaskItem::IdKey(slot), chooseTask[slot]);
        // Progress and the claimed flag are cleared along with the id, or the new task would
        // inherit those of the slot's previous one.
        LocalData::SetInt(DailyTaskItem::MoleculeKey(slot), 0);
        LocalData::SetInt(DailyTaskItem::DenominatorKey(slot), target);
        LocalData::SetBool(DailyTaskItem::RewardKey(slot), false);
    }
}

void DailyTaskPanel::InsTaskItem() {
    const Model* model = Model::instance;
    if (!model) return;
    eng::Node* content = eng::BindNode(transform.get(), "scrollView/content");
    for (int slot = 0; slot < kSlots; ++slot) {
        const auto it = model->dailyTaskDic.find(chooseTask[slot]);
        if (it == model->dailyTaskDic.end()) {
            eng::log::Error("DailyTaskPanel: slot " + std::to_string(slot) + " holds task " +
                            std::to_string(chooseTask[slot]) + ", which the table lacks; no row");
            continue;
        }
        eng::Node* row = eng::Templates::Instantiate(DailyTaskItem::kTemplate, content);
        // The row gets its slot number, not its place in ItemList; the two differ once a slot has
        // been skipped, and the save keys go by slot.
        ItemList.push_back(std::make_unique<DailyTaskItem>(row, slot, it->second, *this));
    }
}

void DailyTaskPanel::OpenPanel() {
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_1);
    // Events only ran RushItem on the rows, so their bars, texts and buttons are brought up to
    // date here.
    for (const auto& item : ItemList) item->ChangeItem();
    scrollRect->SetEnabled(true);
}

void DailyTaskPanel::ClosePanel() {
    scrollRect->SetEnabled(false);
    CloseButton::Close(transform.get());
}

void DailyTaskPanel::ChangeDailyTaskData(EventName type, int n) {
    for (const auto& item : ItemList) {
        if (item->Record().type != type) continue;
        // Finished and claimed rows go on counting; RushItem then merely confirms their state and
        // place.
        item->AddMolecule(n);
        item->RushItem();
    }
}

void DailyTaskPanel::ProfitLevelUpHandler(int profitId, int levels) {
    for (const auto& item : ItemList) {
        const DailyTask& task = item->Record();
        // For example, 10 levels on profit item 3 add 10 to a task with compId 3 and to one with
        // compId 10, and nothing to one with compId 4.
        if (task.type != EventName::ProfitLevelUp || (task.compId != profitId && task.compId != kAnyProfit))
            continue;
        item->AddMolecule(levels);
        item->RushItem();
    }
}

void DailyTaskPanel::HideGamePanelRed() {
    // Goes by the status of each row, so a row has to refresh its own before calling this.
    if (std::any_of(ItemList.begin(), ItemList.end(),
                    [](const auto& item) { return item->status == DailyTaskItem::Claimable; }))
        return;
    if (View::instance && View::instance->gamePanel && View::instance->gamePanel->dailyTaskRed)
        View::instance->gamePanel->dailyTaskRed->SetActive(false);
}
