/*
 * Builds one list row per achievement, raises reached achievements to level 1 through a popup, and
 * turns saved levels into income and power factors. Rows count their own events and call
 * StartShowNewAch while a level-0 target is met; the watch then reads each row's schedule and
 * opens at most one popup per tick. Later levels are claimed in the detail window, which calls
 * HideGamePanelAchRed afterwards. The bonus getters are static and read the store directly, so
 * they need Model but no panel.
 */
#include "goals/AchievementPanel.h"

#include <algorithm>
#include <string>

#include "economy/GamePanel.h"
#include "engine/base/Format.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Templates.h"
#include "framework/foundations/LocalData.h"
#include "framework/foundations/Model.h"
#include "framework/shell/Controller.h"
#include "framework/shell/View.h"
#include "framework/tools/Tool.h"
#include "goals/AchievementPanelItem.h"
#include "goals/AchievementPanelItemInfoPanel.h"
#include "goals/NewAchievementPanel.h"

namespace {

// The saved level of an achievement (clamped to its targets), read from the store at every call. The bonuses
// are read inside the items' product and power getters, many times a frame, so the full store keys are built
// once (per save prefix) and the read allocates nothing.
int SavedLevel(const Achievement& ach) {
    // The place in keys is the achievement id: a first read of id 3 builds keys 0 to 3, and later
    // reads of those ids only look them up. The keys depend on LocalData::code, so a change of
    // code must empty the cache, or levels of the previous save would be read.
    static LocalData::ProjectCode keysCode = LocalData::code;
    static std::vector<std::string> keys;
    if (keysCode != LocalData::code) {
        keys.clear();
        keysCode = LocalData::code;
    }
    const size_t id = static_cast<size_t>(std::max(ach.id, 0));
    while (keys.size() <= id)
        keys.push_back(LocalData::StoreKey("achievement_level_" + std::to_string(keys.size())));
    if (!eng::PrefStore::HasCurrent()) return 0;
    return std::clamp(eng::PrefStore::Current().GetInt(keys[id], 0), 0, static_cast<int>(ach.goalUp.size()));
}

// awardUp of the level reached (entry level - 1), 0 below level 1.
float ReachedBonus(int row) {
    const Model* model = Model::instance;
    if (!model) return 0;
    const auto it = model->achDic.find(row);
    if (it == model->achDic.end()) return 0;
    const int level = SavedLevel(it->second);
    // The level is clamped to the size of goalUp, not of awardUp, so it is checked again here.
    // Level 2 returns awardUp[1].
    if (level < 1 || static_cast<size_t>(level) > it->second.awardUp.size()) return 0;
    return it->second.awardUp[static_cast<size_t>(level - 1)];
}

std::string PendingKey(int id) {
    return eng::Format(AchievementPanel::kPendingKey, id);
}

NewAchievementPanel* Popup() {
    return View::instance ? View::instance->newAchievementPanel : nullptr;
}

}  // namespace

AchievementPanel::AchievementPanel(eng::Node* root) : transform(root) {
    if (!root) throw std::invalid_argument("AchievementPanel needs the root of its template (got none)");
    // Behind the main screen's tab bar, which stays on top.
    root->SetSiblingIndex(root->GetSiblingIndex() - 1);
    root->localScale = {0, 0, 0};
    scrollRect = &eng::Bind<eng::ScrollRect>(root, "scrollView");
    scrollRect->SetEnabled(false);
    eng::Bind<eng::Button>(root, "closeBtn").onClick.AddListener([this] { OnCloseBtn(); }, root);
    achievementPanelItemInfoPanel = std::make_unique<AchievementPanelItemInfoPanel>(
        eng::Templates::Instantiate(AchievementPanelItemInfoPanel::kTemplate, root), *this);
}

AchievementPanel::~AchievementPanel() {
    // The watch's callback captures this, so it must not tick once the panel is gone.
    if (showNewAchHandle && Controller::instance) Controller::instance->StopCoroutine(showNewAchHandle);
}

void AchievementPanel::StartUp() {
    const Model* model = Model::instance;
    if (!model) return;
    eng::Node* list = eng::BindNode(transform.get(), "scrollView/viewport");
    const int count = static_cast<int>(model->achDic.size());
    // The keys must run from 0 without a gap, since at() throws on a missing one. A row's place in
    // itemList therefore equals its key, and the popup and the detail window are handed that
    // index.
    for (int key = 0; key < count; ++key) {
        eng::Node* row = eng::Templates::Instantiate(AchievementPanelItem::kTemplate, list);
        itemList.push_back(std::make_unique<AchievementPanelItem>(row, model->achDic.at(key), key, *this));
        itemList.back()->RushItemShow();
    }
    if (GamePanel* game = GamePanel::Main(); game && game->achievementRed) {
        const bool any =
            std::any_of(itemList.begin(), itemList.end(), [](const auto& i) { return i->schedule >= 1; });
        game->achievementRed->SetActive(any);
    }
    // A popup whose tap the last run never saw is shown again first (its level is raised already).
    for (const auto& item : itemList)
        if (pendingIndex_ < 0 && LocalData::GetInt(PendingKey(item->achievement.id)) != 0)
            pendingIndex_ = item->index;
    StartShowNewAch();
}

void AchievementPanel::OpenPanel() {
    if (View::instance) View::instance->OpenPanel(transform.get(), PanelAnim::OpenType::Type_4);
    scrollRect->SetEnabled(true);
    for (const auto& item : itemList) item->RushItemShow();
}

void AchievementPanel::ClosePanel() {
    View* view = View::instance;
    if (!view) return;
    if (achievementPanelItemInfoPanel && view->IsOpen(achievementPanelItemInfoPanel->transform.get()))
        achievementPanelItemInfoPanel->ClosePanel();
    scrollRect->SetEnabled(false);
    view->ClosePanel(transform.get(), PanelAnim::CloseType::Type_4);
    if (GamePanel* game = GamePanel::Main(); game && game->achievementRed)
        game->achievementRed->SetActive(false);
}

void AchievementPanel::OnCloseBtn() {
    // The main screen's achievement toggle closes the list (its handler calls ClosePanel).
    if (GamePanel* game = GamePanel::Main(); game && game->achievementTg) game->achievementTg->SetIsOn(false);
    for (const auto& item : itemList)
        if (item->newImg) item->newImg->SetActive(false);
}

// ---- bonuses ----

float AchievementPanel::GetAchIncome() {
    // The bonuses add up and do not multiply: two reached rows with 0.5 and 0.25 give 1.75.
    float factor = 1;
    for (int row : kIncomeRows) factor += ReachedBonus(row);
    return factor;
}

float AchievementPanel::GetAchPower(int profitId) {
    // An id outside kPowerRows gets the neutral factor 1. Id 0 adds the bonuses of rows 24 and 26,
    // id 5 those of 25 and 26, so row 26 lifts both.
    if (profitId < 0 || profitId > 9) return 1;
    return 1 + ReachedBonus(kPowerRows[profitId][0]) + ReachedBonus(kPowerRows[profitId][1]);
}

// ---- the new-achievement watch ----

void AchievementPanel::StartShowNewAch() {
    // Rows call this at every counted event while their first target is met, so isFinding keeps a
    // second watch from running beside the first. Without a Controller the flag stays false and a
    // later call can still start the watch.
    if (isFinding || !Controller::instance) return;
    isFinding = true;
    showNewAchHandle = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(
        -1, kWatchSeconds, [this] { WaitToShowNewAch(); }, nullptr, transform.get()));
}

void AchievementPanel::WaitToShowNewAch() {
    // Counted afresh at each tick, including rows that cannot be shown yet, so a busy tick keeps
    // the watch alive instead of ending it.
    waitCount = 0;
    NewAchievementPanel* popup = Popup();
    const bool busy = !View::instance || !View::instance->openPanelList.empty() || !popup || popup->isShowing;
    if (pendingIndex_ >= 0) {
        ++waitCount;
        if (!busy && ShowPendingPopup()) return;
    }
    for (const auto& item : itemList) {
        if (item->Ach_level() != 0 || item->schedule < 1) continue;
        ++waitCount;
        if (busy) continue;
        popup->isShowing = true;
        // The mark is saved before the level. In the other order, a game ending between the two
        // would leave level 1 without a mark, and StartUp would not bring the unpaid popup back.
        LocalData::SetInt(PendingKey(item->achievement.id), 1);
        // This also recomputes schedule against the second target: with goals 10 and 50 and a
        // counter of 10 it drops from 1 to 0.2.
        item->SetAch_level(1);
        popup->OpenPanel(item->index);
        return;
    }
    if (waitCount == 0) {
        isFinding = false;
        if (Controller::instance) Controller::instance->StopCoroutine(showNewAchHandle);
        showNewAchHandle = {};
    }
}

bool AchievementPanel::ShowPendingPopup() {
    const int at = pendingIndex_;
    // Cleared first, so one run tries it once. The saved mark stays until ClearPending, so leaving
    // again before the tap brings the popup back at the next start.
    pendingIndex_ = -1;
    NewAchievementPanel* popup = Popup();
    if (at < 0 || at >= static_cast<int>(itemList.size()) || !popup) return false;
    popup->isShowing = true;
    popup->OpenPanel(at);
    return true;
}

void AchievementPanel::ClearPending(int id) {
    const std::string key = LocalData::StoreKey(PendingKey(id));
    if (eng::PrefStore::HasCurrent()) eng::PrefStore::Current().DeleteKey(key);
}

void AchievementPanel::HideGamePanelAchRed() {
    GamePanel* game = GamePanel::Main();
    if (!game || !game->achievementRed) return;
    eng::Node* red = game->achievementRed.get();
    for (const auto& item : itemList) {
        // The first claimable row decides. Whole-number and fractional schedules both serve here,
        // as each is at least 1 once the target is reached.
        if (item->schedule >= 1 && item->Ach_level() < static_cast<int>(item->achievement.awardUp.size())) {
            if (!red->activeSelf()) red->SetActive(true);
            return;
        }
    }
    if (red->activeSelf()) red->SetActive(false);
}
